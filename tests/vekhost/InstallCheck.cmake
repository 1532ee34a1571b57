# Installs the build into a folder of its own and checks the layout: bin/ with the host program, VekLib
# and the plug-in, vek_ap/ beside bin/; and the installed host program runs on the example, finding its
# host library beside it. Run as: cmake -DBUILD=... -DPREFIX=... -DEXAMPLE=... -DMODULE=... -P InstallCheck.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE status OUTPUT_QUIET)
if(status)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(file bin/vekhost bin/libVekLib.so bin/libTrelmor.so)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "the installation has no ${file}")
  endif()
endforeach()
if(NOT IS_DIRECTORY ${PREFIX}/vek_ap)
  message(FATAL_ERROR "the installation has no vek_ap folder beside bin")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${PREFIX}/config
                        ${PREFIX}/bin/vekhost run ${EXAMPLE} --plugin ${MODULE} --layers 6 -o ${PREFIX}/out.dxf
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status OR NOT EXISTS ${PREFIX}/out.dxf)
  message(FATAL_ERROR "the installed vekhost failed (${status}):\n${output}")
endif()
message(STATUS "installed layout and program are fine:\n${output}")
