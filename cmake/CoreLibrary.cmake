# The game core (engine layer without a back-end, plus every game folder), built
# the same way by the desktop and the browser builds; each adds its own links.
function(bloomlight_add_core_library)
  set(sources)
  foreach(folder IN LISTS GAME_FOLDERS)
    if(folder STREQUAL "platform")
      # The back-ends below platform/ are libraries of their own.
      file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*.cpp)
    else()
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    endif()
    list(APPEND sources ${found})
  endforeach()
  add_library(bloomlight_core STATIC ${sources})
  target_include_directories(bloomlight_core PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()
