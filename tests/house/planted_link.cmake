# The mixer linking the engine, though it includes nothing of ours.
list(APPEND LINK_LIBRARIES_skystep_audio skystep_engine)
