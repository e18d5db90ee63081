# Compiler settings of the browser build, read before any target is made.
#
# One thread: the page needs no cross-origin isolation, and the settings writer and the
# stand-in ads run on the frame loop instead. C++ exceptions are on (CLI-free, but the
# engine's checked lookups and the store's fallbacks throw and catch). The compiler's libc++
# has only <experimental/coroutine>, which engine/routine.h falls back to; its deprecation
# note is not ours to fix.
string(APPEND CMAKE_CXX_FLAGS " -fexceptions -Wno-deprecated-experimental-coroutine")
string(APPEND CMAKE_EXE_LINKER_FLAGS " -fexceptions")

# The engine's files that talk to SQLite: the page keeps its settings in the browser.
set(SKYSTEP_WEB_ENGINE_EXCLUDE "/(settings_database|settings_write_queue|sqlite_handle|stored_settings)\\.cpp$")

# Header-only libraries come from the host's Debian packages (GLM, nlohmann-json, stb). The
# cross compiler must not see the rest of /usr/include, so each gets a link of its own.
set(SKYSTEP_WEB_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${SKYSTEP_WEB_HOST_INCLUDE})
foreach(dir glm nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${SKYSTEP_WEB_HOST_INCLUDE}/${dir} SYMBOLIC)
endforeach()
