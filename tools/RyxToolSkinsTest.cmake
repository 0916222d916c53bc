# Drives "ryxtool skins": preload files beside every image, from its ini or as one frame, and faults
# reported with the file's name.
# Called with -DRYXTOOL=<binary> -DDEMO=<folder of images> -DWORK=<scratch folder in the build tree>.

include("${CMAKE_CURRENT_LIST_DIR}/RyxToolTestSupport.cmake")

function(expect_bytes path hex)
  file(READ "${path}" actual HEX)
  if(NOT actual STREQUAL hex)
    message(FATAL_ERROR "${path}:\n  ${actual}\nexpected\n  ${hex}")
  endif()
endfunction()

run_tool(0 --help)
expect_match("${out}" "ryxtool skins FOLDER")
run_tool(2 skins)

file(COPY "${DEMO}/" DESTINATION "${WORK}/skins")
run_tool(0 skins skins)
expect_match("${out}" "3 skin information files written")

# Two frames from the ini: version 1, 4 x 2 pixels, alpha, count 2, then left, top, width, height and
# the origin adjustments of each frame.
set(hero "01000000040000000200000001000000020000000000000000000000020000000200000000000000000000000200000000000000020000000200000001000000ffffffff")
expect_bytes("${WORK}/skins/art/hero.tga.ini.preload" "${hero}")
# No ini: one frame covering the image; BMP and JPEG carry no alpha.
expect_bytes("${WORK}/skins/art/back.bmp.ini.preload"
  "0100000003000000020000000000000001000000000000000000000003000000020000000000000000000000")
expect_bytes("${WORK}/skins/photo.jpg.ini.preload"
  "0100000008000000060000000000000001000000000000000000000008000000060000000000000000000000")
if(EXISTS "${WORK}/skins/art/hero.tga.ini.ini.preload")
  message(FATAL_ERROR "only images get preload files")
endif()

# A second run rewrites the same bytes.
run_tool(0 skins skins)
expect_bytes("${WORK}/skins/art/hero.tga.ini.preload" "${hero}")

# Faults name the file and end with exit code 1.
file(WRITE "${WORK}/broken/a/bad.tga" "not an image")
run_tool(1 skins broken)
expect_match("${err}" "ryxtool: broken/a/bad.tga: .*TGA file 'broken/a/bad.tga' is too short")

file(COPY "${DEMO}/art/hero.tga" DESTINATION "${WORK}/keyless")
file(WRITE "${WORK}/keyless/hero.tga.ini" "[Skin 0]\nleft=0\ntop=0\nwidth=2\n")
run_tool(1 skins keyless)
expect_match("${err}" "ryxtool: keyless/hero.tga: .*Key 'height' could not be found in section 'Skin 0'.")

run_tool(1 skins missing)
expect_match("${err}" "'missing' is not a folder.")
