target_sources(kestrane_ui PRIVATE
  estimator/admission_form.cpp
)
