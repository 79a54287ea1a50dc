# window tests of src/estimator/ and src/common/
kestrane_window_test(form_test form_test.cpp)

# The main window on a virtual X display with a real window manager.
kestrane_x11_test(x11_window_test x11_window_test.cpp)
kestrane_window_test(admission_form_test admission_form_test.cpp)
kestrane_window_test(printing_test printing_test.cpp)
kestrane_window_test(qt_platform_test qt_platform_test.cpp)
