# The tests' own tiny plug-in module, loaded by the host program's module path.
add_library(test_plugin_module SHARED ${CMAKE_CURRENT_SOURCE_DIR}/data/testmodule/TestModule.cpp)
target_include_directories(test_plugin_module PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(test_plugin_module PRIVATE ${TRELMOR_HOST_LINK})
set_target_properties(test_plugin_module PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden)
if(NOT WIN32)
  set_target_properties(test_plugin_module PROPERTIES BUILD_RPATH "$ORIGIN")
endif()
trelmor_warnings(test_plugin_module)
add_dependencies(${target} test_plugin_module)
target_compile_definitions(${target} PRIVATE
  TEST_PLUGIN_MODULE="$<TARGET_FILE_NAME:test_plugin_module>")
# The end-to-end tests run the host program itself.
add_dependencies(${target} vekhost)

# ezdxf (Debian's python3-ezdxf, for Debian's own python3) checks the drawing files both ways.
if(NOT WIN32)
  find_program(TRELMOR_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
  add_test(NAME ezdxf.FilesAgreeBothWays
           COMMAND ${TRELMOR_DEBIAN_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/vekhost/ezdxf_check.py
                   --vekhost $<TARGET_FILE:vekhost> --module $<TARGET_FILE:test_plugin_module>
                   --example ${CMAKE_SOURCE_DIR}/examples/dieplate.dxf --work ${CMAKE_BINARY_DIR}/tests-tmp/ezdxf)
  set_tests_properties(ezdxf.FilesAgreeBothWays PROPERTIES TIMEOUT 300)
endif()

# The installation layout, checked on an install of this build (native: the installed program runs).
if(NOT WIN32)
  add_test(NAME install.LayoutAndProgram
           COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/tests-tmp/install
                   -DEXAMPLE=${CMAKE_SOURCE_DIR}/examples/dieplate.dxf -DMODULE=$<TARGET_FILE:test_plugin_module>
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/vekhost/InstallCheck.cmake)
endif()
