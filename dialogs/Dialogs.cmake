# The dialogs' build: the line-type images, the resources of the headless module, the picture tool.
#
# The images are generated from settings/LineTypeRuns.h by our own tool; for the headless back end the
# resource script and the images are built into the module as data.

set(TRELMOR_DIALOG_SCRIPT ${CMAKE_SOURCE_DIR}/dialogs/Trelmor.rc)
set(TRELMOR_DIALOG_GENERATED ${CMAKE_BINARY_DIR}/dialogs)
file(MAKE_DIRECTORY ${TRELMOR_DIALOG_GENERATED})

# The tool runs on the build machine: in the cross build it is a project of its own for that machine.
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(TRELMOR_RESGEN ${CMAKE_BINARY_DIR}/host-tools/trelmor-resgen)
  ExternalProject_Add(trelmor_resgen_host
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/dialogs/tools/resgen
    BINARY_DIR ${CMAKE_BINARY_DIR}/host-tools
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DTRELMOR_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DTRELMOR_WERROR=${TRELMOR_WERROR}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${TRELMOR_RESGEN})
  set(TRELMOR_RESGEN_TARGET trelmor_resgen_host)
else()
  add_subdirectory(${CMAKE_SOURCE_DIR}/dialogs/tools/resgen ${CMAKE_BINARY_DIR}/dialogs/resgen)
  set(TRELMOR_RESGEN $<TARGET_FILE:trelmor-resgen>)
  set(TRELMOR_RESGEN_TARGET trelmor-resgen)
endif()

set(TRELMOR_LINETYPE_BITMAPS)
foreach(n 01 02 03 04 05 06 07 08 09 10)
  list(APPEND TRELMOR_LINETYPE_BITMAPS ${TRELMOR_DIALOG_GENERATED}/LINETYPE${n}.bmp)
endforeach()
add_custom_command(OUTPUT ${TRELMOR_LINETYPE_BITMAPS}
  COMMAND ${TRELMOR_RESGEN} bitmaps ${TRELMOR_DIALOG_GENERATED}
  DEPENDS ${TRELMOR_RESGEN_TARGET} ${CMAKE_SOURCE_DIR}/settings/LineTypeRuns.h
  COMMENT "Line-type images from the run table")
add_custom_target(trelmor_dialog_bitmaps DEPENDS ${TRELMOR_LINETYPE_BITMAPS})

# Sources the plug-in's objects get besides its globbed ones. The headless back end reads the script
# and the images as byte arrays, so the CP949 conversion of literals never touches their UTF-8 text.
set(TRELMOR_DIALOG_SOURCES)
if(NOT WIN32)
  set(embedded ${TRELMOR_DIALOG_GENERATED}/EmbeddedResources.cpp)
  add_custom_command(OUTPUT ${embedded}
    COMMAND ${TRELMOR_RESGEN} embed ${embedded} ${TRELMOR_DIALOG_SCRIPT} ${TRELMOR_LINETYPE_BITMAPS}
    DEPENDS ${TRELMOR_RESGEN_TARGET} ${TRELMOR_DIALOG_SCRIPT} ${TRELMOR_LINETYPE_BITMAPS}
    COMMENT "Building the resource script into the headless dialogs")
  list(APPEND TRELMOR_DIALOG_SOURCES ${embedded})
endif()

# A target that compiles the resource script with windres (the plug-in, and the Windows dialog tests,
# whose dialogs find their resources in the executable that holds their code).
function(trelmor_dialog_resources target)
  target_include_directories(${target} PRIVATE $<$<COMPILE_LANGUAGE:RC>:${TRELMOR_DIALOG_GENERATED}>)
  add_dependencies(${target} trelmor_dialog_bitmaps)
  set_property(SOURCE ${TRELMOR_DIALOG_SCRIPT} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS ${TRELMOR_LINETYPE_BITMAPS})
endfunction()

# A picture of each headless dialog, for looking at the layout without Windows (native builds with Cairo).
if(NOT WIN32)
  add_subdirectory(${CMAKE_SOURCE_DIR}/dialogs/tools/picture ${CMAKE_BINARY_DIR}/dialogs/picture)
endif()
