target_sources(kestrane_ui PRIVATE
  shell/confirm_quit.cpp
)
