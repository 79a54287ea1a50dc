target_sources(kestrane_ui PRIVATE
  common/form.cpp
)
