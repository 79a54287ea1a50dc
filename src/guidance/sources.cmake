target_sources(kestrane_ui PRIVATE
  guidance/guidance_messages.cpp
  guidance/help_forms.cpp
  guidance/about_form.cpp
)
