# window tests of src/estimator/ and src/common/
kestrane_window_test(form_test form_test.cpp)

# The main window on a virtual X display with a real window manager.
add_executable(x11_window_test x11_window_test.cpp)
target_link_libraries(x11_window_test PRIVATE kestrane_ui Qt6::Test)
add_test(NAME x11_window_test
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/under_openbox.sh $<TARGET_FILE:x11_window_test>)
set_tests_properties(x11_window_test PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8;QT_ENABLE_HIGHDPI_SCALING=0"
  SKIP_RETURN_CODE 77)

# The splash and main windows on X displays set to large fonts: by Qt's font
# DPI with its scaling off, and by the X resources with its scaling on.
add_executable(x11_large_fonts_test x11_large_fonts_test.cpp)
target_link_libraries(x11_large_fonts_test PRIVATE kestrane_ui kestrane_resources Qt6::Test)
add_test(NAME x11_large_fonts_test_qt_dpi
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/under_openbox.sh $<TARGET_FILE:x11_large_fonts_test>)
add_test(NAME x11_large_fonts_test_xft_dpi
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/under_openbox.sh --dpi 120 $<TARGET_FILE:x11_large_fonts_test>)
set_tests_properties(x11_large_fonts_test_qt_dpi PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8;QT_ENABLE_HIGHDPI_SCALING=0;QT_FONT_DPI=120"
  SKIP_RETURN_CODE 77)
set_tests_properties(x11_large_fonts_test_xft_dpi PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8;QT_ENABLE_HIGHDPI_SCALING=1"
  SKIP_RETURN_CODE 77)
kestrane_window_test(admission_form_test admission_form_test.cpp)
kestrane_window_test(printing_test printing_test.cpp)
kestrane_window_test(qt_platform_test qt_platform_test.cpp)

# Twips and captions at the usual 96 DPI and at the 120 DPI of large fonts.
kestrane_window_test(twips_test twips_test.cpp)
kestrane_window_test(captions_test captions_test.cpp)
foreach(name twips_test captions_test)
  add_test(NAME ${name}_120dpi COMMAND ${name})
  set_tests_properties(${name}_120dpi PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QT_ENABLE_HIGHDPI_SCALING=0;QT_FONT_DPI=120")
endforeach()
