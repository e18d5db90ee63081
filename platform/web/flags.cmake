# Compiler settings of the browser build, read before any target is made.
#
# One thread: the page needs no cross-origin isolation headers; the settings go straight to
# the browser's storage and the stand-in ads raise their events from the frame loop. C++
# exceptions are on, as in the native build: without them any throw (from the standard
# library, the JSON reader) ends the page at once instead of reaching its handler. The
# compiler's libc++ has only <experimental/coroutine>, which engine/routine.h falls back to;
# its deprecation warning is not ours to fix.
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
