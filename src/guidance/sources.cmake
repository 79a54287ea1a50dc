target_sources(kestrane_ui PRIVATE
  guidance/guidance_messages.cpp
)
