# The plug-in: one set of objects, linked as the static core (for the tests) and as the Trelmor module.

if(WIN32)
  set(TRELMOR_BACK_END platform/win32)
else()
  set(TRELMOR_BACK_END platform/portable)
endif()

# The settings and the system services (registry, executable path, editor): the plug-in's, and the host
# program's for "vekhost config", one set of objects for both.
file(GLOB TRELMOR_REGISTRY_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${TRELMOR_BACK_END}/Registry*.cpp)
set(TRELMOR_SETTINGS_SOURCES ${CMAKE_SOURCE_DIR}/${TRELMOR_BACK_END}/System.cpp ${TRELMOR_REGISTRY_SOURCES}
    ${CMAKE_SOURCE_DIR}/platform/FileOut.cpp)
trelmor_glob(found settings)
list(APPEND TRELMOR_SETTINGS_SOURCES ${found})
add_library(trelmor_settings_objects OBJECT ${TRELMOR_SETTINGS_SOURCES})
trelmor_include_root(trelmor_settings_objects PRIVATE settings hostapi platform settings)
set_target_properties(trelmor_settings_objects PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
trelmor_warnings(trelmor_settings_objects)
trelmor_cp949(trelmor_settings_objects)
add_library(trelmor_settings STATIC $<TARGET_OBJECTS:trelmor_settings_objects>)
if(WIN32)
  target_link_libraries(trelmor_settings PUBLIC advapi32 shell32)
endif()

trelmor_glob(TRELMOR_SOURCES frame geometry operations dialogs platform ${TRELMOR_BACK_END})
list(REMOVE_ITEM TRELMOR_SOURCES ${TRELMOR_SETTINGS_SOURCES})

include(${CMAKE_SOURCE_DIR}/dialogs/Dialogs.cmake)

# The plug-in's own folders are all its include path holds: it cannot include the stand-in host.
add_library(trelmor_objects OBJECT ${TRELMOR_SOURCES} ${TRELMOR_DIALOG_SOURCES})
trelmor_include_root(trelmor_objects PRIVATE plugin hostapi platform settings geometry operations dialogs frame)
set_target_properties(trelmor_objects PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
trelmor_warnings(trelmor_objects)
trelmor_cp949(trelmor_objects)

# The host functions are imported by name from VekLib: on Windows through an import library made from
# the .def file that lists them, so the same module binds to the real host library.
if(WIN32)
  set(VEKLIB_IMPORTS ${CMAKE_BINARY_DIR}/lib/libVekLibImports.a)
  add_custom_command(OUTPUT ${VEKLIB_IMPORTS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/lib
    COMMAND x86_64-w64-mingw32-dlltool -d ${CMAKE_SOURCE_DIR}/hostapi/VekLib.def -l ${VEKLIB_IMPORTS}
    DEPENDS ${CMAKE_SOURCE_DIR}/hostapi/VekLib.def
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

add_library(trelmor_core STATIC $<TARGET_OBJECTS:trelmor_objects> $<TARGET_OBJECTS:trelmor_settings_objects>)
target_link_libraries(trelmor_core PUBLIC ${TRELMOR_HOST_LINK} ${TRELMOR_SYSTEM_LIBS})

file(GLOB TRELMOR_RESOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/dialogs/*.rc)
add_library(Trelmor SHARED $<TARGET_OBJECTS:trelmor_objects> $<TARGET_OBJECTS:trelmor_settings_objects>
            ${TRELMOR_RESOURCES})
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
