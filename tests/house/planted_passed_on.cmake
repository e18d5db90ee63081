# The stand-ins passing the game on to whoever links them (the headless host among them).
list(APPEND INTERFACE_LINK_LIBRARIES_skystep_standins skystep_game)
list(APPEND LINK_LIBRARIES_skystep_standins skystep_game)
