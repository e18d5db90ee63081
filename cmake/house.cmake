# How each library gets a root of its own and how the build keeps to cmake/house_picture.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/house_picture.cmake)

# Each platform folder is included as "<folder>/file.h" through a root of its own that holds
# that folder alone, so a library sees exactly the folders it links.
set(SKYSTEP_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)
function(skystep_include_root folder)
  file(MAKE_DIRECTORY ${SKYSTEP_INCLUDE_ROOTS}/${folder})
  if(NOT EXISTS ${SKYSTEP_INCLUDE_ROOTS}/${folder}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/platform/${folder} ${SKYSTEP_INCLUDE_ROOTS}/${folder}/${folder} SYMBOLIC)
  endif()
endfunction()

# skystep_<folder> from platform/<folder>/*.cpp (less EXCLUDE's files), with its own root.
function(skystep_platform_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCLUDE")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/${folder}/*.cpp)
  foreach(name ${arg_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/platform/${folder}/${name})
  endforeach()
  skystep_include_root(${folder})
  add_library(skystep_${folder} STATIC ${sources})
  target_include_directories(skystep_${folder} PUBLIC ${SKYSTEP_INCLUDE_ROOTS}/${folder})
  target_link_libraries(skystep_${folder} PRIVATE skystep_warnings)
endfunction()

# Writes what each library links and which include roots it has, and checks them against the
# picture on every build (target house_links); the include lines of each folder are checked
# too (target house_includes). Call once every target exists.
function(skystep_check_house)
  set(facts "set(SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")\nset(BINARY_DIR \"${CMAKE_BINARY_DIR}\")\n")
  string(APPEND facts "set(INCLUDE_ROOTS \"${SKYSTEP_INCLUDE_ROOTS}\")\nset(BUILT_TARGETS \"\")\n")
  foreach(target ${HOUSE_TARGETS})
    if(NOT TARGET ${target})
      continue()  # not in this build (the browser's, a build without the window)
    endif()
    string(APPEND facts "list(APPEND BUILT_TARGETS ${target})\n")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
      get_target_property(value ${target} ${property})
      if(NOT value)
        set(value "")
      endif()
      string(REPLACE "\"" "\\\"" value "${value}")
      string(APPEND facts "set(${property}_${target} \"${value}\")\n")
    endforeach()
  endforeach()
  # every library of ours, so that one left out of the picture is found too
  set(directories ${CMAKE_SOURCE_DIR})
  set(libraries "")
  while(directories)
    list(POP_FRONT directories directory)
    get_property(children DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND directories ${children})
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(target MATCHES "^skystep_" AND type STREQUAL "STATIC_LIBRARY")
        list(APPEND libraries ${target})
      endif()
    endforeach()
  endwhile()
  string(APPEND facts "set(OUR_LIBRARIES \"${libraries}\")\n")
  file(WRITE ${CMAKE_BINARY_DIR}/house/facts.cmake "${facts}")
  add_custom_target(house_links ALL
    COMMAND ${CMAKE_COMMAND} -DFACTS=${CMAKE_BINARY_DIR}/house/facts.cmake -P ${CMAKE_SOURCE_DIR}/cmake/check_links.cmake
    DEPENDS ${CMAKE_BINARY_DIR}/house/facts.cmake ${CMAKE_SOURCE_DIR}/cmake/check_links.cmake ${CMAKE_SOURCE_DIR}/cmake/house_picture.cmake
    COMMENT "Checking each library's links and include roots against the house's picture")
  add_custom_target(house_includes ALL
    COMMAND ${CMAKE_COMMAND} -DTREE=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking each folder's include lines against the house's picture")
endfunction()
