# The menu and level tunes play at least a minute before they repeat (the loop is the whole file).
# Called with -DRYXTOOL=<binary> -DARCHIVE=<FVL.dat>.

set(MIN_SECONDS 60)
execute_process(COMMAND "${RYXTOOL}" sounds "${ARCHIVE}" RESULT_VARIABLE code OUTPUT_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "ryxtool sounds failed with ${code}")
endif()
foreach(tune title game1 game2 game3 game4)
  string(REGEX MATCH "sfx/music/${tune}\\.ogg +([0-9.]+) s" line "${out}")
  if(NOT line)
    message(FATAL_ERROR "sfx/music/${tune}.ogg is not in ${ARCHIVE}")
  endif()
  if(CMAKE_MATCH_1 LESS MIN_SECONDS)
    message(FATAL_ERROR "sfx/music/${tune}.ogg repeats after ${CMAKE_MATCH_1} s, under ${MIN_SECONDS} s")
  endif()
endforeach()
