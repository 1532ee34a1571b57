# The end-to-end tests work on the plug-in's registry key, through the settings tests' store helper;
# under Wine they take the registry lock like every test that touches the key.
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/settings/Store.cpp)
if(WIN32)
  set(TRELMOR_TEST_PROPERTIES RESOURCE_LOCK trelmor_user_registry)
endif()
# The long figures' corner rows are checked against figures built by the corner tests' own geometry.
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/operations/CornerFigures.cpp)
