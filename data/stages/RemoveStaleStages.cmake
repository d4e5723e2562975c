# Removes Stage_N.tvp files in DIR with N above COUNT: a stage whose source
# is gone must not stay behind, or the game would still count it.
# Usage: cmake -DDIR=<folder> -DCOUNT=<number of stages> -P RemoveStaleStages.cmake
file(GLOB stage_files "${DIR}/Stage_*.tvp")
foreach(stage_file IN LISTS stage_files)
  get_filename_component(name "${stage_file}" NAME_WE)
  if(name MATCHES "^Stage_([0-9]+)$" AND CMAKE_MATCH_1 GREATER COUNT)
    message(STATUS "Removing ${name}.tvp: it has no source any more")
    file(REMOVE "${stage_file}")
  endif()
endforeach()
