# Under Wine every test works on the one registry of the build's Wine prefix: tests that touch the
# plug-in's key (in any folder) take this lock so that they never run at the same time.
if(WIN32)
  set(TRELMOR_TEST_PROPERTIES RESOURCE_LOCK trelmor_user_registry)
endif()
