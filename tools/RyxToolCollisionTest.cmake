# Drives "ryxtool xsect" and "ryxtool fall" on the levels of make_collision_levels, a new level's
# terrain, boxes and the shipped levels: contacts, responses, the iteration limit, the walker, falls and
# bad input.
# Called with -DRYXTOOL=<binary> -DMAKELEVELS=<level writer> -DMAKEWORLD=<make_world_level>
# -DWORK=<scratch folder in the build tree>.

include("${CMAKE_CURRENT_LIST_DIR}/RyxToolTestSupport.cmake")
execute_process(COMMAND "${MAKELEVELS}" "${WORK}" RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "make_collision_levels failed with ${code}")
endif()

execute_process(COMMAND "${MAKEWORLD}" "${WORK}/world.lev" RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "make_world_level failed with ${code}")
endif()

set(N "-?[0-9]+\\.[0-9][0-9][0-9][0-9]")

function(expect_exact text expected)
  if(NOT text STREQUAL expected)
    message(FATAL_ERROR "expected:\n${expected}\ngot:\n${text}")
  endif()
endfunction()

# A start on the line or up to 0.125 behind it meets the floor at its foot; further behind it does not.
foreach(start -0.1 -0.125 0)
  run_tool(0 xsect --level floor.lev 0 ${start} 10 -5)
  expect_exact("${out}" "hit 1 hull 0 segment 0 type 0 contact 0.0000 0.0000 response 0 dest 0.0000 0.0000
end iterations 1 solutions 1 dest 0.0000 0.0000 direction 0.0000 0.0000 blocked 0
")
endforeach()
run_tool(0 xsect --level floor.lev 0 -0.2 10 -5)
expect_exact("${out}" "end iterations 1 solutions 0 dest 10.0000 -5.0000 direction 0.0000 0.0000 blocked 0\n")

# A slide follows the floor to the foot of the path's end.
run_tool(0 xsect --level floor.lev --respond slide 0 10 30 -10)
expect_match("${out}" "^hit 1 hull 0 segment 0 type 0 contact 15.0000 0.0000 response 2 dest 30.0000 0.0000\n")
expect_match("${out}" "\nend iterations 2 solutions 1 dest 30.0000 0.0000 direction 1.0000 0.0000 blocked 0\n$")

# The collision range holds its start and not its end.
run_tool(0 xsect --level open.lev 0 10 0 -10)
expect_match("${out}" "solutions 1 dest 0.0000 0.0000")
run_tool(0 xsect --level open.lev 9.99 10 9.99 -10)
expect_match("${out}" "solutions 1 dest 9.9900 0.0000")
run_tool(0 xsect --level open.lev 10 10 10 -10)
expect_match("${out}" "solutions 0 dest 10.0000 -10.0000")

# Of one hull only the crossing nearest to the start counts.
run_tool(0 xsect --level ridge.lev 0 20 0 -5)
expect_match("${out}" "^hit 1 hull 0 segment 2 type 0 contact 0.0000 10.0000 response 0 ")

# Between floor and ceiling a reflected path bounces up, then down.
run_tool(0 xsect --level corridor.lev --respond reflect 0 5 0 -30)
expect_match("${out}" "^hit 1 hull 0 segment 0 type 0 contact 0.0000 0.0000 response 1 dest 0.0000 30.0000\nhit 2 hull 1 segment 0 type 0 contact 0.0000 10.0000 response 1 dest 0.0000 -10.0000\n")

# A box mirrors the rest of the path in its top.
run_tool(0 xsect --box -50 0 50 100 --respond reflect 10 130 20 90)
expect_match("${out}" "^hit 1 hull 0 segment 1 type 0 contact 17.5000 100.0000 response 1 dest 20.0000 110.0000\n")

# The walker passes the contact strip and stops on the ground; a faller's flags never see the strip.
run_tool(0 xsect --level strip.lev --respond walker 0 20 0 -10)
expect_exact("${out}" "hit 1 hull 1 segment 0 type 1 contact 0.0000 10.0000 response 3 dest 0.0000 -10.0000
hit 2 hull 0 segment 0 type 0 contact 0.0000 0.0000 response 0 dest 0.0000 0.0000
end iterations 2 solutions 2 dest 0.0000 0.0000 direction 0.0000 0.0000 blocked 0
")
run_tool(0 xsect --level strip.lev --flags 0 --respond walker 0 20 0 -10)
expect_match("${out}" "^hit 1 hull 0 segment 0 type 0 contact 0.0000 0.0000 response 0 dest 0.0000 0.0000\nend ")

# Between two boxes a reflected path runs into the iteration limit: one warning, the last response kept.
run_tool(0 xsect --box -10 -10 0 10 --box 1 -10 11 10 --respond reflect 0.5 0 150.5 0)
string(REGEX MATCHALL "hit [0-9]+ " hits "${out}")
list(LENGTH hits count)
if(NOT count EQUAL 101)
  message(FATAL_ERROR "expected 101 solutions:\n${out}")
endif()
expect_match("${out}" "\nhit 101 [^\n]*\nWARNING: Iterations exceeded maximum!\nend iterations 101 solutions 101 dest -48.5000 0.0000 ")

# A whole level (terrain, a block, an area and a strip) starts as a server starts it: the block's square
# is met on its top.
run_tool(0 xsect --level world.lev 300 100 300 0)
expect_match("${out}" "^hit 1 hull 1 segment 0 type 0 contact 300.0000 60.0000 response 0 ")

# A new level's terrain gives its contact below the path.
run_tool(0 xsect --new 0 1000 0 0)
expect_match("${out}" "^hit 1 hull 0 segment [0-9]+ type 0 contact 0.0000 100.00[4-6][0-9] response 0 ")

# Falls: a reflected faller bounces on the terrain, a walker lands on a box and stays there, held by a
# stop every tick; negative numbers are values.
run_tool(0 fall --new --vx -30 --ticks 120 0 300)
expect_match("${out}" "\ntick 120 -45.0275 255.7224 -14.3356 -409.5338 hits 0\nhash 0febcdef\n$")
expect_match("${out}" "^tick [0-9]+ ${N} ${N} ${N} ${N} hits 1\n")
run_tool(0 fall --box -100 -10 100 0 --respond walker --gravity -1000 --dt 0.02 --ticks 40 5 50)
expect_match("${out}" "\ntick 40 5.0000 0.0000 0.0000 0.0000 hits 1\nhash [0-9a-f]+\n$")

# Every shipped level, read from the game's archives with its game objects: a path down through x 0 meets
# the level's outline on or above the terrain height that world reports there, and a walker dropped there
# comes to rest on that contact.
foreach(n RANGE 0 9)
  set(level ./levels/a${n}.lev)
  run_tool(0 world ${level} --height 0)
  expect_match("${out}" "height at 0.0000 = ${N},")
  string(REGEX MATCH "height at 0.0000 = (${N})," found "${out}")
  set(ground ${CMAKE_MATCH_1})
  run_tool(0 xsect --level ${level} 0 3000 0 -3000)
  set(first_hit "^hit 1 hull [0-9]+ segment [0-9]+ type 0 contact 0.0000 (${N}) response 0 ")
  expect_match("${out}" "${first_hit}")
  string(REGEX MATCH "${first_hit}" found "${out}")
  set(contact ${CMAKE_MATCH_1})
  if(contact LESS ground)
    message(FATAL_ERROR "${level}: contact ${contact} below the terrain at ${ground}")
  endif()
  run_tool(0 fall --level ${level} --respond walker --ticks 240 0 3000)
  expect_match("${out}" "\ntick 240 0.0000 ${contact} 0.0000 0.0000 hits [1-9][0-9]*\nhash [0-9a-f]+\n$")
endforeach()

# Bad input is refused with exit code 1.
run_tool(1 xsect --level floor.lev 0 1 2)
expect_match("${err}" "X1 Y1 X2 Y2")
run_tool(1 xsect --respond bounce 0 1 2 3)
expect_match("${err}" "--respond")
run_tool(1 xsect --box 1 2 3 0 1 2 3)
run_tool(1 xsect --level floor.lev --new 0 1 2 3)
run_tool(1 xsect --level missing.lev 0 1 2 3)
expect_match("${err}" "missing.lev")
run_tool(1 fall --respond slide 0 0)
run_tool(1 fall --ticks -1 0 0)
run_tool(1 fall --dt nan 0 0)
run_tool(1 fall --colour 0 0)
