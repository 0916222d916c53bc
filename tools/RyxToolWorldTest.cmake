# Drives "ryxtool world" on the level of make_world_level: its objects, hulls and draw order, heights,
# the stored segments, a damaged copy and bad arguments.
# Called with -DRYXTOOL=<binary> -DMAKELEVEL=<level writer> -DWORK=<scratch folder in the build tree>.

include("${CMAKE_CURRENT_LIST_DIR}/RyxToolTestSupport.cmake")
execute_process(COMMAND "${MAKELEVEL}" "${WORK}/world.lev" RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "make_world_level failed with ${code}")
endif()

set(F "-?[0-9]+\\.[0-9][0-9][0-9][0-9]")

# As expect_match, handing the pattern's first group back as CMAKE_MATCH_1.
function(expect_capture text pattern)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "expected '${pattern}' in:\n${text}")
  endif()
  set(CMAKE_MATCH_1 "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# One line per level object and hull in UID order, then the draw order by owner.
run_tool(0 world world.lev)
expect_capture("${out}" "^([0-9]+) Terrain pos=\\(0\\.0000,0\\.0000,0\\.0000\\) columns=5 width=100 totalWidth=400\\.0000 totalHeight=700\\.0000 hull=([0-9]+)\n")
set(terrain "${CMAKE_MATCH_1}")
expect_match("${out}" "\n[0-9]+ Hull owner=${terrain} type=0 vertices=5 segments=4 radius=728\\.0110 evenly=1\n")
expect_capture("${out}" "\n([0-9]+) ZynObject pos=\\(300\\.0000,50\\.0000,0\\.0000\\) hull=[0-9]+\n[0-9]+ Hull owner=[0-9]+ type=0 vertices=4 segments=4 radius=14\\.1421 evenly=0\n")
set(block "${CMAKE_MATCH_1}")
expect_capture("${out}" "\n([0-9]+) Area pos=\\(0\\.0000,500\\.0000,0\\.0000\\) kind=2 shape=rectangle\n")
set(area "${CMAKE_MATCH_1}")
expect_capture("${out}" "\n([0-9]+) TerrainDeco pos=\\(${F},${F},${F}\\) terrain=${terrain} quad=terrain-dirt:0 columns=5 flags=0x185\n")
set(strip "${CMAKE_MATCH_1}")
expect_match("${out}" "\ndraw order: ${terrain} ${block} ${area} ${strip}\n$")
if(out MATCHES "  segment ")
  message(FATAL_ERROR "segments printed without --hulls:\n${out}")
endif()

# Heights of the first terrain at any x; the stored segments with --hulls.
run_tool(0 world world.lev --height 50 --height -150 --hulls)
expect_match("${out}" "\nterrain ${terrain}: height at 50\\.0000 = 250\\.0000, heading ${F}\nterrain ${terrain}: height at -150\\.0000 = 550\\.0000, heading ${F}\n$")
expect_match("${out}" "\n  segment [0-9]+: \\(-10\\.0000,10\\.0000\\)-\\(10\\.0000,10\\.0000\\) length=20\\.0000 range=\\[0\\.0000,20\\.1250\\) direction=0\\.0000 joints=1,1\n")
expect_match("${out}" "\n  segment [0-9]+: \\(0\\.0000,100\\.0000\\)-\\(100\\.0000,400\\.0000\\) length=316\\.2278 range=\\[-0\\.1250,316\\.3528\\) direction=1\\.2490 joints=2,1\n")

# A damaged copy stops with the reason; bad arguments are a usage error.
execute_process(COMMAND head -c 900 "${WORK}/world.lev" OUTPUT_FILE "${WORK}/damaged.lev" RESULT_VARIABLE code)
run_tool(1 world damaged.lev)
expect_match("${err}" "damaged.lev: the file is damaged near byte [0-9]+: ")
run_tool(1 world missing.lev)
expect_match("${err}" "missing.lev")
run_tool(2 world world.lev --height)
run_tool(2 world world.lev --height ten)
run_tool(2 world world.lev --colour)
