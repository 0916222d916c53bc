# Drives "ryxtool cutscene" on the loader's fixture: both scenes against their recorded lines, a run that
# repeats itself, and bad arguments. Called with -DRYXTOOL=<binary> -DMAKEFIXTURE=<fixture writer>
# -DWORK=<scratch folder>.

include("${CMAKE_CURRENT_LIST_DIR}/RyxToolTestSupport.cmake")
execute_process(COMMAND "${MAKEFIXTURE}" "${WORK}/program" RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "make_loader_fixture failed with ${code}")
endif()
set(DATA --data "${WORK}/program")

function(expect_lines expected)
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "ryxtool printed:\n${out}\nexpected:\n${expected}")
  endif()
endfunction()

# Clouds by 10 and 26 s, the sack's fall and spin, the gasp face, captions, the end after 51.3 s.
run_tool(0 cutscene intro ${DATA} --at 2.5,13,26,30.9,32.5,33,33.5,38,51.3,60)
expect_lines("t=2.5000 finished=0 sleigh=-700.00,-54.20,0.0000 sack=-790.00,120.80,0.0000 santa=1,santaHead:0 glyphs=26 clouds=2
t=13.0000 finished=0 sleigh=0.00,-50.81,0.0000 sack=-90.00,124.19,0.0000 santa=1,santaHead:0 glyphs=0 clouds=4
t=26.0000 finished=0 sleigh=0.00,-54.73,0.0123 sack=-112.27,118.90,0.0000 santa=1,santaHead:0 glyphs=0 clouds=29
t=30.8750 finished=0 sleigh=0.00,-52.79,-0.0338 sack=-123.64,126.49,0.0000 santa=1,santaHead:0 glyphs=0 clouds=47
t=32.5000 finished=0 sleigh=0.00,-51.84,0.0000 sack=-400.00,-440.00,12.5664 santa=-1,santaHead:2 glyphs=0 clouds=47
t=33.0000 finished=0 sleigh=0.00,-45.01,0.0000 sack=-400.00,-440.00,12.5664 santa=-1,santaHead:2 glyphs=6 clouds=47
t=33.5000 finished=0 sleigh=0.00,-52.32,0.0000 sack=-400.00,-440.00,12.5664 santa=-1,santaHead:2 glyphs=6 clouds=47
t=38.0000 finished=0 sleigh=0.00,-48.20,0.0000 sack=-400.00,-440.00,12.5664 santa=-1,santaHead:0 glyphs=19 clouds=47
t=51.2812 finished=0 sleigh=0.00,-53.02,0.0000 sack=-400.00,-440.00,12.5664 santa=-1,santaHead:0 glyphs=0 clouds=47
t=51.3125 finished=1 sleigh=0.00,-52.50,0.0000 sack=-400.00,-440.00,12.5664 santa=-1,santaHead:0 glyphs=0 clouds=47
")
set(first "${out}")
run_tool(0 cutscene intro ${DATA} --at 60,51.3,38,33.5,33,32.5,30.9,26,13,2.5)
expect_lines("${first}")

# Two-line captions, a one-line caption beside a faded second line, the credits and the sleigh gone right.
run_tool(0 cutscene outro ${DATA} --dt 0.03125 --seed 1 --at 8.9,25.5,69.9,70,135,136)
expect_lines("t=8.8750 finished=0 sleigh=-700.00,-52.94,0.0000 santa=1,santaHead:0 glyphs=30,25 clouds=10 credits=0
t=25.5000 finished=0 sleigh=0.00,-49.49,0.0000 santa=1,santaHead:0 glyphs=16,0 clouds=34 credits=0
t=69.8750 finished=0 sleigh=699.85,-54.97,0.0000 santa=1,santaHead:0 glyphs=0,0 clouds=95 credits=0
t=70.0000 finished=0 sleigh=700.00,-54.61,0.0000 santa=1,santaHead:0 glyphs=0,0 clouds=95 credits=1
t=135.0000 finished=0 sleigh=700.00,-45.31,0.0000 santa=1,santaHead:0 glyphs=0,0 clouds=95 credits=1
t=135.0312 finished=1 sleigh=700.00,-45.13,0.0000 santa=1,santaHead:0 glyphs=0,0 clouds=95 credits=1
")

# Frames of 2 s still fire every event once, in order: the sack has fallen, Santa has turned and gasps,
# and "Oh no!" is up.
run_tool(0 cutscene intro ${DATA} --dt 2 --at 35)
expect_lines("t=34.0000 finished=0 sleigh=0.00,-53.06,0.0000 sack=-400.00,-440.00,12.5664 santa=-1,santaHead:2 glyphs=6 clouds=5
")

run_tool(1 cutscene intro --data "${WORK}/missing" --at 1)
run_tool(2 cutscene)
run_tool(2 cutscene credits ${DATA} --at 1)
run_tool(2 cutscene intro ${DATA})
run_tool(2 cutscene intro --at 1)
run_tool(2 cutscene intro ${DATA} --at 1,x)
run_tool(2 cutscene intro ${DATA} --at 1 --dt 0)
run_tool(2 cutscene intro ${DATA} --at 1 --dt 0.0001)
run_tool(2 cutscene intro ${DATA} --at 1 --seed -3)
run_tool(2 cutscene intro ${DATA} --at 1 --frobnicate 2)
