# "ryxtool stuck": with -DLEVEL=aN the shipped level has no place that Santa cannot leave; without it,
# level 0 with its stump's outline ending above the sloping ground (the gap under it narrows to where
# the stump's corner meets a terrain point) is reported stuck in that corner, and bad arguments are a
# usage error. Called with -DRYXTOOL=<binary> -DLEVELS=<content/levels> -DWORK=<scratch folder>
# [-DLEVEL=aN].

include("${CMAKE_CURRENT_LIST_DIR}/RyxToolTestSupport.cmake")

if(LEVEL)
  run_tool(0 stuck ./levels/${LEVEL}.lev)
  expect_match("${out}" "^\\./levels/${LEVEL}\\.lev: [0-9]+ points[a-z ]*, 0 stuck\n$")
  return()
endif()

set(fixed_stump "hull=-30,-40;-30,20;30,20;30,-40;closed")
file(READ "${LEVELS}/a0.level" script)
string(FIND "${script}" "${fixed_stump}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "level 0 has no stump outline ${fixed_stump}")
endif()
string(REPLACE "${fixed_stump}" "hull=-30,-20;-30,20;30,20;30,-20;closed" script "${script}")
file(WRITE "${WORK}/gap.level" "${script}")
run_tool(0 buildlevel gap.level gap.lev)
run_tool(1 stuck gap.lev)
expect_match("${out}" "gap.lev: stuck at -1280\\.0 460\\.0 on Terrain [0-9]+ segment [0-9]+\n")
expect_match("${out}" "gap.lev: stuck at -1280\\.0 460\\.0 on Terrain [0-9]+ segment [0-9]+ carrying\n")
expect_match("${out}" "gap.lev: [0-9]+ points with and without a present, 4 stuck\n$")

foreach(bad "--step;0.5" "--seconds;0" "--dt;1" "--dt;x" "--colour;red")
  run_tool(2 stuck gap.lev ${bad})
endforeach()
run_tool(2 stuck)
