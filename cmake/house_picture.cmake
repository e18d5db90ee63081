# The picture of the house, as data: which folder each of our libraries builds and which of
# our folders it may use (its link line, its include roots and its files' include lines).
# The engine is the ground; the game and the platform sit on it side by side with no arrow
# between them; the app stands on everything. Read by cmake/house.cmake at configure time and
# by the checks in cmake/check_*.cmake.
#
# house_floor(<target> <folder> <folders it may use...>)
macro(house_floor target folder)
  list(APPEND HOUSE_TARGETS ${target})
  set(HOUSE_FOLDER_${target} ${folder})
  set(HOUSE_MAY_${target} ${ARGN})
endmacro()

set(HOUSE_TARGETS "")
house_floor(skystep_engine       engine)
house_floor(skystep_game         game      engine)
house_floor(skystep_standins     standins  engine)
house_floor(skystep_headless     headless  engine standins)
house_floor(skystep_store        store     engine)
house_floor(skystep_font         gl        engine)
house_floor(skystep_gl           gl        engine)
house_floor(skystep_audio        audio)
house_floor(skystep_sdl          sdl       engine gl audio)
house_floor(skystep_web          web       engine gl audio)
house_floor(skystep_app          app       engine game standins headless store gl audio sdl web)
house_floor(skystep_engine_tests tests/engine engine)
house_floor(settings_writer      tests/helpers engine store)

# Our folders, as an include line or an include root names them: an include of one of these
# that the picture does not allow is an error; anything else (<SDL.h>, <glm/…>) is not ours.
set(HOUSE_OUR_FOLDERS engine game app standins headless store gl audio sdl web)
