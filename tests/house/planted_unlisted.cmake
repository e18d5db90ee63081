# A library nobody drew in the picture.
list(APPEND OUR_LIBRARIES skystep_extra)
