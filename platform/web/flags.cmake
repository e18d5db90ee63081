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
# Linked as one program (link-time optimisation): the download is mostly the wasm, and the
# whole-program view takes about a twentieth off it, gzipped.
string(APPEND CMAKE_C_FLAGS " -flto")
string(APPEND CMAKE_CXX_FLAGS " -flto")
string(APPEND CMAKE_EXE_LINKER_FLAGS " -flto")
# The game's executable under Node (skystep_node) is built in a tree of its own with threads
# on: its stand-in ad SDK raises events from a thread, as natively.
option(SKYSTEP_NODE_THREADS "Build with threads, for the executable under Node" OFF)
if(SKYSTEP_NODE_THREADS)
  string(APPEND CMAKE_C_FLAGS " -pthread")
  string(APPEND CMAKE_CXX_FLAGS " -pthread")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -pthread")
endif()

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

# Box2D and FreeType: Debian ships them compiled for this machine only, so the page builds
# them from Debian's sources, which scripts/install-deps.sh --web fetches.
set(SKYSTEP_WEB_SOURCES ${CMAKE_SOURCE_DIR}/build-web/sources CACHE PATH
    "Debian's sources of Box2D and FreeType (scripts/install-deps.sh --web)")
function(skystep_web_source name out)
  file(GLOB found LIST_DIRECTORIES true ${SKYSTEP_WEB_SOURCES}/${name}-*)
  list(FILTER found INCLUDE REGEX "/${name}-[0-9][^/]*$")
  if(NOT found)
    message(FATAL_ERROR "no source of ${name} in ${SKYSTEP_WEB_SOURCES}: run scripts/install-deps.sh --web")
  endif()
  list(GET found 0 dir)
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

skystep_web_source(box2d SKYSTEP_BOX2D_DIR)
set(BOX2D_BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_TESTBED OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_DOCS OFF CACHE BOOL "" FORCE)
add_subdirectory(${SKYSTEP_BOX2D_DIR} ${CMAKE_BINARY_DIR}/box2d EXCLUDE_FROM_ALL)
add_library(box2d::box2d ALIAS box2d)

# Only what reads an outline font: no compressed fonts, PNG glyphs or text shaping.
skystep_web_source(freetype SKYSTEP_FREETYPE_DIR)
foreach(part ZLIB BZIP2 PNG HARFBUZZ BROTLI)
  set(FT_DISABLE_${part} ON CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${SKYSTEP_FREETYPE_DIR} ${CMAKE_BINARY_DIR}/freetype EXCLUDE_FROM_ALL)
# Only the modules the glyph atlas uses are registered, so the linker drops the rest.
target_include_directories(freetype PRIVATE ${CMAKE_SOURCE_DIR}/platform/web/freetype)
target_compile_definitions(freetype PRIVATE "FT_CONFIG_MODULES_H=<skystep_ftmodule.h>")
