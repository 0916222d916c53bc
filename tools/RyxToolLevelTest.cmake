# Drives "ryxtool newlevel" and "ryxtool play" on the loader's fixture: a scripted run gives the same
# fingerprint twice and the one recorded beside this script; traces, results, unloadable levels and bad
# arguments. Called with -DRYXTOOL=<binary> -DMAKEFIXTURE=<fixture writer> -DWORK=<scratch folder>
# -DRECORDED=<file holding the recorded fingerprint>.

include("${CMAKE_CURRENT_LIST_DIR}/RyxToolTestSupport.cmake")
execute_process(COMMAND "${MAKEFIXTURE}" "${WORK}/program" RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "make_loader_fixture failed with ${code}")
endif()
set(PROGRAM --program "${WORK}/program")

run_tool(0 newlevel new.lev --set playingArea.left=-4000 --set playingArea.right=4000 --set playingArea.top=4800 ${PROGRAM})
if(NOT EXISTS "${WORK}/new.lev")
  message(FATAL_ERROR "newlevel wrote no level")
endif()
run_tool(1 newlevel bad.lev --set noSuchProperty=1 ${PROGRAM})
expect_match("${err}" "no controller property for noSuchProperty=1")

# Walk right, jump, stop; touch the screen; the state machine to play. Santa walks onto the sleigh and
# rests there; the touch at tick 110 counts as movement, so the check at the sleigh (state 5) finds him
# moving and play goes on; resting again with no present to deliver, the level is over (state 7).
file(WRITE "${WORK}/script.txt" "# walk and jump
0 state 4
2 key 205 down
40 key 57 down
44 key 57 up
80 key 205 up
100 mode 2
110 touch 1 700 100 down
112 touch 1 700 100 up
")
set(PLAY play new.lev --ticks 200 --input script.txt --trace 40 --hash ${PROGRAM})
run_tool(0 ${PLAY})
set(first "${out}")
expect_match("${first}" "^tick 0 state 4 time 0\\.0312 points 0 camera ")
expect_match("${first}" "\ntick 120 state 4 time 3\\.7500 points [0-9]+ camera -?[0-9.]+ -?[0-9.]+ -?[0-9.]+ explored [0-9]+ drawn [0-9]+\n")
expect_match("${first}" "\ntick 160 state 7 time 4\\.5938 points [0-9]+ camera -?[0-9.]+ -?[0-9.]+ -?[0-9.]+ explored [0-9]+ drawn [0-9]+\n")
expect_match("${first}" "\nhash [0-9a-f]+\nresult 0\n$")
run_tool(0 ${PLAY})
if(NOT out STREQUAL first)
  message(FATAL_ERROR "two runs differ:\n${first}\n---\n${out}")
endif()
string(REGEX MATCH "hash ([0-9a-f]+)" found "${first}")
file(READ "${RECORDED}" recorded)
string(STRIP "${recorded}" recorded)
if(NOT CMAKE_MATCH_1 STREQUAL recorded)
  message(FATAL_ERROR "fingerprint ${CMAKE_MATCH_1} is not the recorded ${recorded}")
endif()

# Levels that do not load, and bad arguments.
file(WRITE "${WORK}/cut.lev" "cut")
run_tool(1 play cut.lev ${PROGRAM})
expect_match("${err}" "level not loaded: ")
run_tool(1 play missing.lev ${PROGRAM})
expect_match("${err}" "level not loaded: no such file")
file(WRITE "${WORK}/badscript.txt" "3 dance\n")
run_tool(1 play new.lev --input badscript.txt ${PROGRAM})
expect_match("${err}" "bad input script: line 1: 3 dance")
run_tool(2 play)
run_tool(2 play new.lev --ticks -1)
run_tool(2 play new.lev --frobnicate)

# Edit mode: F3 opens the editor's own settings; a click on the level name's row and typing commit a new
# name, which the panel listing shows.
file(WRITE "${WORK}/edit.txt" "0 key 61 down
1 key 61 up
3 pointer 705 325
4 button 0 down
5 button 0 up
7 char Valley\\r
")
run_tool(0 play new.lev --ticks 20 --input edit.txt --edit --panel ${PROGRAM})
expect_match("${out}" "^panel\t0\tcontainer\t_a84115c7 ")
expect_match("${out}" "\npanel\t1\tvalue\tobjectUID\t[0-9]+\t305\\.0\t215\\.0\t140\t10\tro\n")
expect_match("${out}" "\npanel\t1\tvalue\tlevelName\tValley\t305\\.0\t85\\.0\t140\t10\n")
expect_match("${out}" "\npanel\t1\tswitch\tbShowHulls\t\\\\u000E\t")
run_tool(0 play new.lev --ticks 3 --panel ${PROGRAM})
if(out MATCHES "panel\t")
  message(FATAL_ERROR "a level in play has no panel:\n${out}")
endif()
file(WRITE "${WORK}/badchar.txt" "3 char a\\q\n")
run_tool(1 play new.lev --input badchar.txt ${PROGRAM})
expect_match("${err}" "bad input script: line 1: 3 char a")
