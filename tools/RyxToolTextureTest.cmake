# Drives the image step of the content pipeline: an SVG rasterised by rsvg-convert, then "ryxtool texture"
# writes the game's TGA (bottom-up, 32-bit with alpha), its ini from the frame list and the preload block.
# Called with -DRYXTOOL=<binary> -DRSVG=<rsvg-convert> -DDEMO=<sources> -DWORK=<scratch folder>.

include("${CMAKE_CURRENT_LIST_DIR}/RyxToolTestSupport.cmake")

function(expect_hex path offset length hex)
  file(READ "${path}" actual OFFSET ${offset} LIMIT ${length} HEX)
  if(NOT actual STREQUAL hex)
    message(FATAL_ERROR "${path} at ${offset}:\n  ${actual}\nexpected\n  ${hex}")
  endif()
endfunction()

execute_process(COMMAND "${RSVG}" --output square.png "${DEMO}/square.tga.svg" WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "rsvg-convert failed")
endif()
run_tool(0 texture square.png "${DEMO}/square.tga.frames" square.tga)

# Header: uncompressed true colour, 8 x 4, 32 bits, 8 alpha bits, rows bottom-up.
expect_hex("${WORK}/square.tga" 0 18 "000002000000000000000000080004002008")
# Row 0 of the file is the image's bottom row: four opaque orange pixels (B, G, R, A).
expect_hex("${WORK}/square.tga" 18 16 "0080ffff0080ffff0080ffff0080ffff")
# The image's top row (last in the file): orange, then the half-transparent blue square.
expect_hex("${WORK}/square.tga" 114 32 "0080ffff0080ffff0080ffff0080ffffff000080ff000080ff000080ff000080")
# The transparent corner keeps alpha 0 but takes its neighbours' colours, so filtering shows no dark fringe.
expect_hex("${WORK}/square.tga" 37 1 "00")
file(READ "${WORK}/square.tga" corner OFFSET 34 LIMIT 3 HEX)
if(corner STREQUAL "000000")
  message(FATAL_ERROR "the transparent corner stayed black")
endif()

file(READ "${WORK}/square.tga.ini" ini)
expect_match("${ini}" "\\[Skin 1\\]\nleft=4\ntop=0\nwidth=4\nheight=2\norigin_adjust_x=1\norigin_adjust_y=-1")
expect_hex("${WORK}/square.tga.ini.preload" 0 20 "0100000008000000040000000100000002000000")
expect_hex("${WORK}/square.tga.ini.preload" 44 24 "0400000000000000040000000200000001000000ffffffff")

# A JPEG has no alpha in its preload block and no ini without a frame list.
execute_process(COMMAND "${RSVG}" --output back.png "${DEMO}/square.jpg.svg" WORKING_DIRECTORY "${WORK}")
run_tool(0 texture back.png - back.jpg)
expect_hex("${WORK}/back.jpg" 0 2 "ffd8")
expect_hex("${WORK}/back.jpg.ini.preload" 0 20 "0100000010000000080000000000000001000000")
if(EXISTS "${WORK}/back.jpg.ini")
  message(FATAL_ERROR "no ini without a frame list")
endif()

# Faults name the file: a frame outside the image, a line that is not a frame.
file(WRITE "${WORK}/outside.frames" "0 0 0 4 4\n1 6 0 4 2\n")
run_tool(1 texture square.png outside.frames bad.tga)
expect_match("${err}" "outside.frames: frame 1 \\(6, 0, 4 x 2\\) is empty or leaves the image of 8 x 4")
file(WRITE "${WORK}/gap.frames" "0 0 0 4 4\n2 4 0 4 2\n")
run_tool(1 texture square.png gap.frames bad.tga)
expect_match("${err}" "gap.frames:2: frame 1 expected here")
run_tool(1 texture missing.png - bad.tga)
expect_match("${err}" "missing.png")
