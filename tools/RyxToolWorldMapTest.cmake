# Drives "ryxtool worldmap": the route and markers alone, and what the map shows of the players of a
# profile file, which it checks as userdata does and never writes.
# Called with -DRYXTOOL=<binary> -DMAKEUSERDATA=<user file generator> -DWORK=<scratch folder in the build tree>.

include("${CMAKE_CURRENT_LIST_DIR}/RyxToolTestSupport.cmake")
execute_process(COMMAND "${MAKEUSERDATA}" "${WORK}" RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "make_test_userdata failed with ${code}")
endif()

set(route "pathLength 815.4509
marker 0 -100.0000 120.0000
marker 1 335.2400 -152.6080
marker 2 294.3200 -106.9440
marker 3 232.2800 -63.7760
marker 4 154.1600 -23.8720
marker 5 65.0000 12.0000
marker 6 -30.1600 43.0720
marker 7 -126.2800 68.5760
marker 8 -218.3200 87.7440
marker 9 -301.2401 99.8080
")
run_tool(0 worldmap)
if(NOT out STREQUAL route)
  message(FATAL_ERROR "worldmap printed:\n${out}")
endif()

# Slot 0 finished level 0 without unlocking it: its marker shows, with the rating and the bubble's rows.
file(MD5 "${WORK}/FVL.pro" before)
run_tool(0 worldmap FVL.pro --slot 0)
set(ann "${route}selected -1
picture world0
total \"0 points (0.0%)\"
level 0 unlocked 0 completed 1 shown 1 plays 0 title \"First Snow\" rating \"84.2%\"
row 1 \"Points\" \"0\" dimmed 0 full 0 record 0
row 2 \"Presents\" \"7/9\" dimmed 0 full 0 record 1
row 3 \"Extra presents\" \"0/0\" dimmed 1 full 0 record 0
row 4 \"Items\" \"0/0\" dimmed 1 full 0 record 0
row 5 \"Secrets\" \"0/0\" dimmed 1 full 0 record 0
row 6 \"Lives lost\" \"0\" dimmed 0 full 1 record 1
row 7 \"Time\" \"01:15/01:00\" dimmed 0 full 0 record 1
level 1 unlocked 0 completed 0 shown 0 plays 0 title \"Pine Hill\"
")
string(LENGTH "${ann}" length)
string(SUBSTRING "${out}" 0 ${length} head)
if(NOT head STREQUAL ann)
  message(FATAL_ERROR "worldmap --slot 0 printed:\n${out}")
endif()
expect_match("${out}" "\nlevel 9 unlocked 0 completed 0 shown 0 plays 0 title \"Home Stretch\"\n$")

# Without --slot, the current player (slot 1, whose level 2 has an unreadable time loaded as 0).
run_tool(0 worldmap FVL.pro)
expect_match("${out}" "\nselected -1\npicture world0\ntotal \"0 points \\(0.0%\\)\"\nlevel 0 unlocked 0 completed 0 shown 0 plays 0 title \"First Snow\"\n")
if(out MATCHES "\nrow ")
  message(FATAL_ERROR "rows for a player who finished nothing:\n${out}")
endif()
file(MD5 "${WORK}/FVL.pro" after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "worldmap changed FVL.pro")
endif()

# Damaged or missing files and bad arguments print nothing of the map.
run_tool(1 worldmap flipped.hst)
expect_match("${err}" "flipped.hst: digest does not match this name and version")
if(NOT out STREQUAL "")
  message(FATAL_ERROR "worldmap printed for a damaged file:\n${out}")
endif()
run_tool(1 worldmap missing.pro)
expect_match("${err}" "missing.pro: missing")
foreach(arguments "FVL.pro;--slot;10" "FVL.pro;--slot;x" "FVL.pro;--slot" "FVL.pro;--level;1")
  run_tool(2 worldmap ${arguments})
endforeach()
