# Helpers shared by every target: warnings, the Windows static runtime, sanitizers, source globs.

# Our own code compiles with every warning on in both compilers; the project's scripts and CI turn them
# into errors (TRELMOR_WERROR), while a plain build of any build type only reports them, so a newer
# compiler's new warning never stops a user's build.
function(trelmor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(TRELMOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The plug-in's user-visible texts are CP949 bytes: narrow literals are converted at compile time.
function(trelmor_cp949 target)
  target_compile_options(${target} PRIVATE -finput-charset=UTF-8 -fexec-charset=CP949)
endfunction()

if(WIN32)
  # -static alone keeps libgcc, libstdc++ and winpthread out of the import table.
  add_link_options(-static)
  add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX)
endif()

if(TRELMOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Gives a target an include root that holds only the named top-level folders of the tree (as links in
# the build folder), so a file of the target that includes another folder's header fails to compile:
# the layers of the house hold by the compiler, not by discipline. trelmor_include_root(target scope
# root-name folder...)
function(trelmor_include_root target scope name)
  set(dir ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${dir})
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS ${dir}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${dir}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${dir})
endfunction()

# Every source file of a folder is in the build: no hand-kept list can forget one.
function(trelmor_glob out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
