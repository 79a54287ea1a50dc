# window tests of src/shell/
kestrane_window_test(startup_form_test startup_form_test.cpp)
kestrane_window_test(goodbye_test goodbye_test.cpp)
kestrane_window_test(resources_test resources_test.cpp)
kestrane_window_test(install_windows_test install_windows_test.cpp)

# Started where no display can be opened, the program says so plainly.
add_test(NAME kestrane_without_display
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/without_display.sh $<TARGET_FILE:kestrane>)

# The large-fonts test on real font measurement, at the usual 96 DPI and at
# the 120 DPI of large fonts.
kestrane_window_test(startup_fonts_test startup_fonts_test.cpp)
add_test(NAME startup_fonts_test_120dpi COMMAND startup_fonts_test)
set_tests_properties(startup_fonts_test_120dpi PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QT_ENABLE_HIGHDPI_SCALING=0;QT_FONT_DPI=120")

# The committed pictures are exactly what the generator draws.
add_test(NAME make_bitmaps_matches_resources
  COMMAND sh -c "\"$1\" splash_bitmap.bmp goodbye_bitmap.bmp kestrane.ico && cmp splash_bitmap.bmp \"$2\"/splash_bitmap.bmp && cmp goodbye_bitmap.bmp \"$2\"/goodbye_bitmap.bmp && cmp kestrane.ico \"$2\"/kestrane.ico"
    make_bitmaps $<TARGET_FILE:make_bitmaps> ${PROJECT_SOURCE_DIR}/resources
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
