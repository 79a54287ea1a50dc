# window tests of src/guidance/
kestrane_window_test(help_forms_test help_forms_test.cpp)
kestrane_window_test(about_form_test about_form_test.cpp)
kestrane_window_test(guidance_messages_test guidance_messages_test.cpp)
kestrane_window_test(guidance_openers_test guidance_openers_test.cpp)

# Opening and closing on a real X display, where each window hands its icon
# to the window manager.
add_test(NAME guidance_openers_test_x11
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/under_openbox.sh $<TARGET_FILE:guidance_openers_test>
    opening_and_closing_keeps_no_memory)
set_tests_properties(guidance_openers_test_x11 PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8;QT_ENABLE_HIGHDPI_SCALING=0"
  SKIP_RETURN_CODE 77)
