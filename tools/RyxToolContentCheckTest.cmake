# Drives "ryxtool check-content": a program folder whose archives break the manifest's rules in each way the
# check knows is reported file by file; a folder that keeps them passes.
# Called with -DRYXTOOL=<binary> -DRSVG=<rsvg-convert> -DDEMO=<sources> -DWORK=<scratch folder>.

include("${CMAKE_CURRENT_LIST_DIR}/RyxToolTestSupport.cmake")

execute_process(COMMAND "${RSVG}" --output square.png "${DEMO}/square.tga.svg" WORKING_DIRECTORY "${WORK}")
file(MAKE_DIRECTORY "${WORK}/stage/gfx" "${WORK}/stage/sfx" "${WORK}/game")
run_tool(0 texture square.png "${DEMO}/square.tga.frames" stage/gfx/square.tga)
file(WRITE "${WORK}/tone.sound" "length 0.1\nsine freq 440\n")
run_tool(0 sound tone.sound stage/sfx/tone.ogg)
run_tool(0 pack stage game/FVL.dat)

file(WRITE "${WORK}/good.txt" "FVL.dat gfx/square.tga image frames=2 flags=2\nFVL.dat sfx/tone.ogg sound\n")
run_tool(0 check-content good.txt game)
expect_match("${out}" "2 files listed, 0 images not drawn yet, 0 problems.")

# Wrong frame count, a missing image (allowed or not), a missing sound, and a file the game does not load.
file(WRITE "${WORK}/bad.txt" "FVL.dat gfx/square.tga image frames>=3\nFVL.dat gfx/later.tga image\nFVL.dat sfx/gone.ogg sound\n")
run_tool(1 check-content bad.txt game --allow-missing-images)
expect_match("${out}" "PROBLEM: FVL.dat: gfx/square.tga: has 2 frames, the game needs at least 3")
expect_match("${out}" "not drawn yet: FVL.dat: gfx/later.tga")
expect_match("${out}" "PROBLEM: FVL.dat: sfx/gone.ogg: missing")
expect_match("${out}" "PROBLEM: FVL.dat: sfx/tone.ogg: packed, but the game does not load it")
run_tool(1 check-content bad.txt game)
expect_match("${out}" "PROBLEM: FVL.dat: gfx/later.tga: missing")

# A texture that the game would halve, and a "sound" that does not decode.
execute_process(COMMAND "${RSVG}" --width 300 --height 150 --output wide.png "${DEMO}/square.tga.svg"
  WORKING_DIRECTORY "${WORK}")
run_tool(0 texture wide.png - stage/gfx/square.tga)
file(WRITE "${WORK}/stage/sfx/tone.ogg" "not a sound")
run_tool(0 pack stage game/FVL.dat)
file(WRITE "${WORK}/halved.txt" "FVL.dat gfx/square.tga image flags=2\nFVL.dat sfx/tone.ogg sound\n")
run_tool(1 check-content halved.txt game)
expect_match("${out}" "gfx/square.tga: gfx/square.tga is 300 x 150: loaded with flags 2 it would be halved \\(limit 256\\)")
expect_match("${out}" "sfx/tone.ogg: sfx/tone.ogg: not an Ogg Vorbis stream")
file(WRITE "${WORK}/split.txt" "FVL.dat gfx/square.tga image flags=0\n")
run_tool(1 check-content split.txt game)
expect_match("${out}" "1 files listed, 0 images not drawn yet, 1 problems.")

# The review aids: a contact sheet (a PNG as wide as the sheet) and the sound listing.
run_tool(0 texture square.png "${DEMO}/square.tga.frames" stage/gfx/square.tga)
run_tool(0 sound tone.sound stage/sfx/tone.ogg)
run_tool(0 pack stage game/FVL.dat)
run_tool(0 sheet game/FVL.dat sheet.png)
file(READ "${WORK}/sheet.png" png_head LIMIT 24 HEX)
# The PNG signature, the header chunk, and the width 1600.
expect_match("${png_head}" "^89504e470d0a1a0a0000000d4948445200000640")
run_tool(0 sounds game/FVL.dat)
expect_match("${out}" "sfx/tone.ogg +0.100 s +peak +-1[45].[0-9] dBFS +rms +-1[78].[0-9] dBFS")

# zlib packing (what the build uses) gives an archive that reads back the same files.
run_tool(0 pack stage zlib.dat --zlib)
run_tool(0 check zlib.dat)
run_tool(0 extract zlib.dat gfx/square.tga.ini)
file(READ "${WORK}/stage/gfx/square.tga.ini" original)
if(NOT out STREQUAL original)
  message(FATAL_ERROR "extracted:\n${out}\npacked:\n${original}")
endif()

# A level's allowed warnings: lines CODE or CODE@UID.
file(WRITE "${WORK}/allowances/levels/a1.lev.allow" "sack-optional\nhome-zero@12\n")
file(WRITE "${WORK}/allowances/levels/a2.lev.allow" "sack optional\n")
file(MAKE_DIRECTORY "${WORK}/allowgame")
run_tool(0 pack allowances allowgame/FVL.dat.levels --prefix ./)
file(WRITE "${WORK}/allow.txt"
  "FVL.dat.levels ./levels/a1.lev.allow allowances\nFVL.dat.levels ./levels/a2.lev.allow allowances\n")
run_tool(1 check-content allow.txt allowgame)
expect_match("${out}" "PROBLEM: FVL.dat.levels: ./levels/a2.lev.allow: 'sack optional' is not CODE or CODE@UID")
if(out MATCHES "a1.lev.allow")
  message(FATAL_ERROR "a good allowances file reported:\n${out}")
endif()
