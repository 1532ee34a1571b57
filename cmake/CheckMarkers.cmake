# No file of the tree holds the markers a merge leaves where it could not join two changes: such a file
# builds or reads on, half of each side in it. Run with cmake -DSOURCE=<tree> -P CheckMarkers.cmake.
cmake_policy(VERSION 3.25)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SOURCE}
     ${SOURCE}/*.h ${SOURCE}/*.cpp ${SOURCE}/*.md ${SOURCE}/*.sh ${SOURCE}/*.py ${SOURCE}/*.cmake
     ${SOURCE}/*.txt ${SOURCE}/*.rc ${SOURCE}/*.in ${SOURCE}/.ci/run)
set(marked "")
foreach(file IN LISTS files)
  if(file MATCHES "^build/")
    continue()
  endif()
  file(STRINGS ${SOURCE}/${file} lines REGEX "^(<<<<<<<|>>>>>>>)( |$)")
  if(lines)
    list(APPEND marked ${file})
  endif()
endforeach()
if(marked)
  list(JOIN marked "\n  " text)
  message(FATAL_ERROR "files that hold a merge's conflict markers:\n  ${text}")
endif()
message(STATUS "no file holds a merge's conflict markers")
