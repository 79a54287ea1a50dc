target_sources(kestrane_ui PRIVATE
  common/click_label.cpp
  common/fonts.cpp
  common/form.cpp
  common/labels.cpp
  common/multi_line_box.cpp
  common/printer.cpp
  common/qt_platform.cpp
  common/window_manager.cpp
)

# The taskbar hint is written straight to the X server.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
target_link_libraries(kestrane_ui PRIVATE PkgConfig::XCB)
