# The level bot on every level of the game: each route finishes its level (exit 0) at 1/60 s and 1/32 s
# steps within the level's par time, and two runs at 1/32 s print one hash, the one recorded in
# content/levels/hashes (changed on purpose only). Called with -DRYXTOOL=<binary> -DLEVELS=<content/levels>
# -DWORK=<scratch folder>.

include("${CMAKE_CURRENT_LIST_DIR}/RyxToolTestSupport.cmake")

file(STRINGS "${LEVELS}/hashes" recorded_lines REGEX "^a[0-9] [0-9a-f]+$")
file(GLOB routes "${LEVELS}/a[0-9].route")
if(NOT routes)
  message(FATAL_ERROR "no level routes in ${LEVELS}")
endif()
foreach(route ${routes})
  get_filename_component(level ${route} NAME_WE)
  string(SUBSTRING ${level} 1 1 number)
  set(file ./levels/${level}.lev)
  run_tool(0 validate ${file} --summary)
  string(REGEX MATCH " par ([0-9.]+) " par_line "${out}")
  set(par ${CMAKE_MATCH_1})
  foreach(dt 0.0166666667 0.03125)
    run_tool(0 play ${file} --route ${route} --dt ${dt} --level-number ${number})
    set(play_out "${out}")
    expect_match("${out}" "\nresult 5\n")
    string(REGEX MATCH "stats time ([0-9.]+) " time_line "${out}")
    if(CMAKE_MATCH_1 GREATER par)
      message(FATAL_ERROR "${level} at ${dt} s took ${CMAKE_MATCH_1} s, over its par ${par}")
    endif()
  endforeach()
  string(REGEX MATCH "\nhash ([0-9a-f]+)" hash_line "${play_out}")
  set(first_hash ${CMAKE_MATCH_1})
  run_tool(0 play ${file} --route ${route} --dt 0.03125 --level-number ${number})
  string(REGEX MATCH "\nhash ([0-9a-f]+)" hash_line "${out}")
  if(NOT first_hash STREQUAL CMAKE_MATCH_1)
    message(FATAL_ERROR "${level}: two runs gave the hashes ${first_hash} and ${CMAKE_MATCH_1}")
  endif()
  list(FIND recorded_lines "${level} ${first_hash}" recorded)
  if(recorded EQUAL -1)
    message(FATAL_ERROR "${level}: hash ${first_hash} is not the one in ${LEVELS}/hashes")
  endif()
endforeach()

# A bonus level also ends with the result 5 when its countdown runs out; the bot has not finished it then.
file(READ "${LEVELS}/a5.level" bonus_script)
file(WRITE "${WORK}/late.level" "${bonus_script}controller parTime=3\n")
run_tool(0 buildlevel late.level late.lev)
run_tool(1 play late.lev --route ${LEVELS}/a5.route --level-number 5)
expect_match("${out}" "\nresult 5\n")
expect_match("${err}" "did not finish the level cleanly")
# "until clear X Y R" waits until the nearest firefly or hedgehog is farther than R from the point and
# not coming nearer: on level 0 with a firefly rising and sinking across Santa's way, he crosses
# unharmed whenever he arrives, while crossing without the wait meets it. Bad "clear" lines name
# their line.
file(READ "${LEVELS}/a0.level" base)
file(WRITE "${WORK}/firefly.level" "${base}BezierPath #column at=-2200,465 points=0,0;0,400 tangents=0,100;0,100
Firefly pPath=#column pathSpeed=0.3 endpointDelay=0.5 at=-2200,465\n")
run_tool(0 buildlevel firefly.level firefly.lev)
foreach(delay 0 0.5 1 1.5 2 2.5 3 3.5)
  file(WRITE "${WORK}/clear.route" "until state 4\nwait ${delay}\nuntil clear -2200 495 220\nwalk -1950\n")
  run_tool(1 play firefly.lev --route clear.route --ticks 500)
  expect_match("${out}" "stats [^\n]* lives 0 ")
endforeach()
file(WRITE "${WORK}/blind.route" "until state 4\nwait 1\nwalk -1950\n")
run_tool(1 play firefly.lev --route blind.route --ticks 500)
expect_match("${out}" "stats [^\n]* lives 1 ")
foreach(line "until clear -2200 495" "until clear -2200 495 0" "until clear -2200 y 220" "until clear 1 2 3 4")
  file(WRITE "${WORK}/bad.route" "until state 4\n${line}\n")
  run_tool(1 play firefly.lev --route bad.route)
  expect_match("${err}" "route line 2: ${line}")
endforeach()
