# One root over every platform folder: the window could include the browser's files (in a
# build without the window the window's library is planted too).
list(APPEND BUILT_TARGETS skystep_sdl)
list(REMOVE_DUPLICATES BUILT_TARGETS)
list(APPEND INCLUDE_DIRECTORIES_skystep_sdl ${SOURCE_DIR}/platform)
