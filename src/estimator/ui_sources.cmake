target_sources(kestrane_ui PRIVATE
)
