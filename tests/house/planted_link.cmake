# The mixer linking the engine, though it includes nothing of ours (in a build without the
# window the mixer is planted too).
list(APPEND BUILT_TARGETS skystep_audio)
list(REMOVE_DUPLICATES BUILT_TARGETS)
list(APPEND LINK_LIBRARIES_skystep_audio skystep_engine)
