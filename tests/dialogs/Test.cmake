# The dialog tests: headless natively (Headless*.cpp), the real dialogs under Wine (Win32*.cpp).
file(GLOB headless_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/dialogs/Headless*.cpp)
file(GLOB win32_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/dialogs/Win32*.cpp)
if(WIN32)
  set_source_files_properties(${headless_tests} PROPERTIES HEADER_FILE_ONLY ON)
  # The dialogs find their resources in the module that holds their code: here the test program.
  target_sources(${target} PRIVATE ${TRELMOR_DIALOG_SCRIPT})
  trelmor_dialog_resources(${target})
  # One dialog on the display at a time, so each screenshot of the root window shows the dialog under test.
  set(TRELMOR_TEST_PROPERTIES RESOURCE_LOCK trelmor_display)
else()
  set_source_files_properties(${win32_tests} PROPERTIES HEADER_FILE_ONLY ON)
  if(TARGET trelmor_dialog_picture)
    target_link_libraries(${target} PRIVATE trelmor_dialog_picture)
  else()
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/dialogs/HeadlessPictureTest.cpp PROPERTIES HEADER_FILE_ONLY ON)
  endif()
endif()
