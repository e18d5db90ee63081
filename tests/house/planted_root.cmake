# One root over every platform folder: the window could include the browser's files.
list(APPEND INCLUDE_DIRECTORIES_skystep_sdl ${SOURCE_DIR}/platform)
