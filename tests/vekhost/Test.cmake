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
