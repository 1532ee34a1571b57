# The house's layers, read from the includes: every folder may include only itself and the folders
# beneath it, so nothing includes upward and the plug-in never reaches the stand-in host or the host
# program. Run with cmake -DSOURCE=<tree> -P CheckIncludes.cmake; it names every include that breaks the
# rule and fails.
#
# The plug-in, from the ground up: the host interface and the system services; the settings and the
# geometry; the operations; the dialogs; the frame at the top. The stand-in host sees the host
# interface and itself; the host program also its settings and system services (for "vekhost config")
# and the stand-in's kernel primitives.
cmake_policy(VERSION 3.25)
set(allowed_hostapi    hostapi)
set(allowed_platform   platform hostapi)
set(allowed_settings   settings platform hostapi)
set(allowed_geometry   geometry platform hostapi)
set(allowed_operations operations geometry settings platform hostapi)
set(allowed_dialogs    dialogs operations geometry settings platform hostapi)
set(allowed_frame      frame dialogs operations geometry settings platform hostapi)
set(allowed_veklib     veklib hostapi)
set(allowed_vekhost    vekhost veklib settings platform hostapi)
set(folders hostapi platform settings geometry operations dialogs frame veklib vekhost)

set(broken "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE files ${SOURCE}/${folder}/*.h ${SOURCE}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
      file(RELATIVE_PATH where ${SOURCE} ${file})
      if(header MATCHES "\\.\\.")
        list(APPEND broken "${where}: ${header} (a path up the tree)")
      elseif(header MATCHES "^([A-Za-z0-9_]+)/")
        set(top ${CMAKE_MATCH_1})
        if(NOT top IN_LIST allowed_${folder})
          list(APPEND broken "${where}: ${header} (${folder}/ may include ${allowed_${folder}})")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(broken)
  list(JOIN broken "\n  " text)
  message(FATAL_ERROR "includes that run up the house:\n  ${text}")
endif()
message(STATUS "every include of ${folders} runs down the house")
