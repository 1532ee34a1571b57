# The plug-in: one set of objects, linked as the static core (for the tests) and as the Trelmor module.

trelmor_glob(TRELMOR_SOURCES frame settings geometry operations dialogs platform)
if(WIN32)
  trelmor_glob(TRELMOR_PLATFORM_SOURCES platform/win32)
else()
  trelmor_glob(TRELMOR_PLATFORM_SOURCES platform/portable)
endif()

include(${CMAKE_SOURCE_DIR}/dialogs/Dialogs.cmake)

add_library(trelmor_objects OBJECT ${TRELMOR_SOURCES} ${TRELMOR_PLATFORM_SOURCES} ${TRELMOR_DIALOG_SOURCES})
target_include_directories(trelmor_objects PUBLIC ${CMAKE_SOURCE_DIR})
set_target_properties(trelmor_objects PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
trelmor_warnings(trelmor_objects)
trelmor_cp949(trelmor_objects)

# The host functions are imported by name from VekLib: on Windows through an import library made from
# the .def file that lists them, so the same module binds to the real host library.
if(WIN32)
  set(VEKLIB_IMPORTS ${CMAKE_BINARY_DIR}/lib/libVekLibImports.a)
  add_custom_command(OUTPUT ${VEKLIB_IMPORTS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/lib
    COMMAND x86_64-w64-mingw32-dlltool -d ${CMAKE_SOURCE_DIR}/frame/VekLib.def -l ${VEKLIB_IMPORTS}
    DEPENDS ${CMAKE_SOURCE_DIR}/frame/VekLib.def
    COMMENT "Import library for the host functions")
  add_custom_target(veklib_imports DEPENDS ${VEKLIB_IMPORTS})
  add_library(VekLibImports STATIC IMPORTED GLOBAL)
  set_target_properties(VekLibImports PROPERTIES IMPORTED_LOCATION ${VEKLIB_IMPORTS})
  add_dependencies(VekLibImports veklib_imports)
  set(TRELMOR_HOST_LINK VekLibImports)
  set(TRELMOR_SYSTEM_LIBS user32 gdi32 shell32 advapi32 comctl32)
else()
  set(TRELMOR_HOST_LINK VekLib)
  set(TRELMOR_SYSTEM_LIBS)
endif()

add_library(trelmor_core STATIC $<TARGET_OBJECTS:trelmor_objects>)
target_include_directories(trelmor_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(trelmor_core PUBLIC ${TRELMOR_HOST_LINK} ${TRELMOR_SYSTEM_LIBS})

file(GLOB TRELMOR_RESOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/dialogs/*.rc)
add_library(Trelmor SHARED $<TARGET_OBJECTS:trelmor_objects> ${TRELMOR_RESOURCES})
target_link_libraries(Trelmor PRIVATE ${TRELMOR_HOST_LINK} ${TRELMOR_SYSTEM_LIBS})
if(WIN32)
  trelmor_dialog_resources(Trelmor)
endif()
set_target_properties(Trelmor PROPERTIES PREFIX "lib" CXX_VISIBILITY_PRESET hidden)
if(WIN32)
  # Nothing but what is marked for export leaves the module, whatever the objects hold.
  set_target_properties(Trelmor PROPERTIES PREFIX "")
  target_link_options(Trelmor PRIVATE -Wl,--exclude-all-symbols)
else()
  # Only Startup leaves the module; the host library is found beside it.
  target_link_options(Trelmor PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/frame/Trelmor.map -Wl,--no-undefined)
  set_target_properties(Trelmor PROPERTIES BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
endif()
install(TARGETS Trelmor RUNTIME DESTINATION bin LIBRARY DESTINATION bin)
