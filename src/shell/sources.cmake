target_sources(kestrane_ui PRIVATE
  shell/confirm_quit.cpp
  shell/startup_form.cpp
  shell/Good_bye_form.cpp
  shell/install_windows.cpp
  shell/missing_display.cpp
)

# The program itself: its windows, and the icon and bitmaps they show.
add_executable(kestrane shell/main.cpp)
target_link_libraries(kestrane PRIVATE kestrane_ui kestrane_resources)
