# Drives "ryxtool levelend": a first finish, the same run again, a run with cheats and a level that is
# none of the ten.
# Called with -DRYXTOOL=<binary> -DWORK=<scratch folder in the build tree>.

include("${CMAKE_CURRENT_LIST_DIR}/RyxToolTestSupport.cmake")

set(run time=75 parTime=60 presentsNeeded=10 presentsDelivered=10 extraPresents=2 extraPresentsDelivered=1
    items=50 itemsCollected=29 secrets=3 secretsFound=2 livesLost=1 points=1234)

# A first finish: every part a new record, a signed high-score entry, the lines two seconds apart.
run_tool(0 levelend . --player Ann --level 2 --frames 2400 ${run})
expect_match("${out}" "^timeScore=76\npresentsScore=500\nextraPresentsScore=50\nitemsScore=58\nsecretsScore=66\nlivesScore=75\ntotalScore=825\naverageFps=32\n")
expect_match("${out}" "\nbNewRecordPoints=1\n(bNewRecord[A-Za-z]+=1\n)+highScore=2\n")
expect_match("${out}" "\nline 1=caption=\"Presents\" value=\"10/10\" points=\"\\+50.0%\" colour=ffff8000 pitch=-2 target=0,160 delay=0 duration=2 star=1 trophy=1 total=0\n")
expect_match("${out}" "\nline 6=caption=\"Time\" value=\"01:15/01:00\" points=\"\\+7.6%\" colour=ff00ff00 pitch=3 target=0,-15 delay=10 duration=2 star=0 trophy=1 total=0\n")
expect_match("${out}" "\nline 7=caption=\"Total\" value=\"\" points=\"82.5%\" colour=ffffffff pitch=4 target=0,-120 delay=12 duration=2 star=0 trophy=1 total=1\n")
expect_match("${out}" "\nhint=\"[^\"]+\" position=0,-190 delay=16\nprompt=\"Press Space to continue\" position=0,-220 delay=19\n$")
run_tool(0 userdata FVL.hst)
expect_match("${out}" "\nhighScores\\[2\\].digest = [0-9a-f]+ \\(signed and valid\\)\nhighScores\\[2\\].name = \"Ann\"\n")
expect_match("${out}" "\nhighScores\\[2\\].points = 1234\nhighScores\\[2\\].score = 825\nhighScores\\[2\\].timeSeconds = 75\n")
run_tool(0 userdata FVL.pro)
expect_match("${out}" "\nslots\\[0\\].levels\\[2\\].totalScore = 825\n")

# The same run again: no record, the entry kept, only the star lengthens a line.
run_tool(0 levelend . --player Ann --frames 2400 ${run})
expect_match("${out}" "\nbNewRecordPoints=0\n(bNewRecord[A-Za-z]+=0\n)+highScore=-1\n")
expect_match("${out}" "\nline 2=[^\n]* delay=2 duration=1 [^\n]*\nline 3=[^\n]* delay=3 [^\n]*\nline 4=[^\n]* delay=4 [^\n]*\nline 5=[^\n]* delay=5 [^\n]*\nline 6=[^\n]* delay=6 [^\n]*\nline 7=[^\n]* delay=7 ")

# A better run with cheats: the entry is written unsigned.
run_tool(0 levelend . --player Ann --frames 600 --cheats time=20 parTime=60 presentsNeeded=10 presentsDelivered=10)
expect_match("${out}" "\naverageFps=30\n")
expect_match("${out}" "\nhighScore=2\n")
run_tool(0 userdata FVL.hst)
expect_match("${out}" "\nhighScores\\[2\\].digest = 01000000000000000000000000000000 \\(unsigned\\)\n")

# A player without a level: the run is scored, nothing is recorded and no line has a trophy.
run_tool(0 levelend . --player Bob --frames 2400 ${run})
expect_match("${out}" "\ntotalScore=825\n")
expect_match("${out}" "\nhighScore=-1\n")
if(out MATCHES "trophy=1")
  message(FATAL_ERROR "a level outside 0-9 awarded a trophy:\n${out}")
endif()

# Bonus levels show items, time and total from 100 units up.
run_tool(0 levelend . --player Ann --level 3 bBonusLevel=1 time=30 parTime=60 items=10 itemsCollected=10)
expect_match("${out}" "\nline 1=caption=\"Items\" [^\n]* target=0,100 ")
expect_match("${out}" "\nline 2=caption=\"Time\" [^\n]* target=0,65 ")
expect_match("${out}" "\nline 3=caption=\"Total\" [^\n]* target=0,-40 [^\n]*\nhint=")

run_tool(2 levelend)
run_tool(2 levelend . nosuchfield=1)
