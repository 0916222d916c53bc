#!/usr/bin/env bash
# The program under a virtual X server, in a program folder of its own with the loader's fixture
# archives, on a machine where not even the base of the data folder exists: it creates the whole
# folder, starts and logs that it entered its loop, a second copy exits at once with 0, F9 saves a
# screenshot, a close request ends it with 0 after its numbered shutdown, and the user configuration,
# the settings and the profiles are written. Started again and hit by SIGSEGV, it leaves the crash dump
# and the crash copy of its log. Then the start-up screens: the loader settles the language, Escape
# skips the logo, the title shows the blurred picture, Escape skips it to the main screen with the sharp
# picture once a name is typed; Escape asks whether to quit, Escape closes only the question, choosing
# Yes with the keys leaves the exit pages, and five Nexts quit with 0. A file missing from the archives
# ends the program with 255, naming the file.
# Arguments: the program folder, the closewindow helper, ryxtool, the fixture maker.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e-helpers.sh"

built_folder="$1"
closewindow="$2"
ryxtool="$3"
make_fixture="$4"
e2e_begin
program_folder="$home/program"
install_program "$program_folder" "$built_folder" "$make_fixture"
use_data_home "$home/not-there/data"

[ ! -e "$home/not-there" ] || fail "the data folder's base exists before the start"
start_program 'Entering game loop.' "no 'Entering game loop.' in the log"
first=$program
[ -f "$data/Frostvale.lock" ] || fail "no single-instance lock in $data"

second_status=0
timeout 60 "$program_folder/frostvale" || second_status=$?
[ "$second_status" -eq 0 ] || fail "second copy exited with $second_status"
kill -0 "$first" 2>/dev/null || fail "the first copy ended when the second started"

# F9 held until the screenshot is there: one screenshot of a frame that saw the key.
screenshot >/dev/null

close_program "$first"

for line in "Initiating shutdown..." "1..." "3..." "4..." "9..." "13..." "Done. Clean exit."; do
  log_has "$line" || fail "no '$line' in the log"
done
for key in "warning=" "debugLevel=0" "debugCode=1" "defaultLanguage=0" "bTickWhilePaused=No" "bEnableDelayedLoad=Yes" \
  "[FontCache]" "cacheTTLframes="; do
  grep -qF "$key" "$data/FVL.cfg" || fail "no '$key' in FVL.cfg"
done
settings="$("$ryxtool" userdata "$data/FVL.hst")" || fail "FVL.hst does not check out"
for line in 'gameId = "FVL"' 'version = "1.11"' 'maxFps = 100' 'keyBindings[FIRE].primary = 57 "Space"' \
  'highScores[9].digest = 00000000000000000000000000000000 (zero)'; do
  grep -qF "$line" <<<"$settings" || fail "no '$line' in FVL.hst"
done
profiles="$("$ryxtool" userdata "$data/FVL.pro")" || fail "FVL.pro does not check out"
for line in 'currentProfile = 0' 'slots[0] = free' 'slots[9] = free'; do
  grep -qF "$line" <<<"$profiles" || fail "no '$line' in FVL.pro"
done
grep -qF "Changing profile to ''..." "$data/FVL.log" || fail "no profile change in the log"
[ ! -e "$data/crash.FVL.mdmp" ] && [ ! -e "$data/crash.FVL.log" ] || fail "crash files without a crash"

# A crash: the dump and the crash copy of the log, which holds the lines logged before it.
start_program 'Entering game loop.' "no 'Entering game loop.' in the log of the second run"
crashing=$program
kill -SEGV "$crashing"
wait_for_exit "$crashing" crash_status
[ "$crash_status" -eq $((128 + 11)) ] || fail "exit status $crash_status after SIGSEGV"
grep -qF "Signal: 11 (SIGSEGV)" "$data/crash.FVL.mdmp" || fail "no dump of the crash"
grep -qF "Entering game loop." "$data/crash.FVL.log" || fail "no crash copy of the log"

# Takes screenshots until one shows the colour (red green blue, each within 24) at the point given in
# hundredths of the view's width and height (by default near the left edge, half-way down).
screenshot_shows() {
  local red="$1" green="$2" blue="$3" across="${4:-5}" down="${5:-50}" tries=100
  while [ "$tries" -gt 0 ]; do
    tries=$((tries - 1))
    local newest
    newest=$(screenshot) || return 1
    bmp_header "$newest"
    read -r b g r <<<"$(bmp_pixel "$newest" $((bmp_width * across / 100)) $((${bmp_height#-} * down / 100)))"
    if [ $((r - red)) -le 24 ] && [ $((red - r)) -le 24 ] && [ $((g - green)) -le 24 ] && [ $((green - g)) -le 24 ] &&
      [ $((b - blue)) -le 24 ] && [ $((blue - b)) -le 24 ]; then
      return 0
    fi
  done
  return 1
}

# The crash files would bring up the crash report over the start-up screens.
rm -f "$data"/FVL*.bmp "$data"/crash.FVL.*
start_program
for line in "Loader::Loader(): Loading resources..." "Loader::loadStuff(): Single language mode (0)."; do
  grep -qF "$line" "$data/FVL.log" || fail "no '$line' in the log"
done
key Escape
screenshot_shows 40 40 200 || fail "the title does not show the blurred picture"
key Escape
wait_for "log_has 'Global::saveUserData(): Saving.'" || fail "the main screen did not save"
# The first start asks for a name before anything else.
enter_name Tester
screenshot_shows 200 40 40 || fail "the main screen does not show the sharp picture"
key Escape
key Escape
kill -0 "$program" 2>/dev/null || fail "Escape on the question closed more than the question"
key Escape
# The question's Yes button, wider than the menu, over the background left of it.
screenshot_shows 57 218 181 31 58 || fail "Escape did not ask again whether to quit"
window_geometry || fail "no window"
# The pointer rests on the question's Yes (at the window's centre it would rest on the menu's player
# line behind the question), then the keys choose Yes.
xdotool mousemove --window "$WINDOW" $((WIDTH * 40 / 100)) $((HEIGHT * 58 / 100))
key Left
key Return
# The exit pages come next: Right reaches Next, and five Nexts end the program (a press a busy machine
# missed is made again).
key Right
presses=0
while kill -0 "$program" 2>/dev/null && [ "$presses" -lt 10 ]; do
  key Return
  presses=$((presses + 1))
  sleep 0.2
done
wait_for_exit "$program" status
[ "$status" -eq 0 ] || fail "exit code $status after choosing to quit"
for file in FVL.hst FVL.pro FVL.cfg; do
  [ -s "$data/$file" ] || fail "$file was not written"
done
grep -qF "defaultLanguage=0" "$data/FVL.cfg" || fail "the language was not settled"

# A file missing from the archives stops the program with the engine's fatal error naming it.
broken="$home/broken"
install_program "$broken" "$built_folder" "$make_fixture" gfx/logo.tga
status=0
timeout 60 "$broken/frostvale" -safe 2>"$home/stderr.txt" || status=$?
[ "$status" -eq 255 ] || fail "exit code $status with a file missing"
grep -qF "gfx/logo.tga" "$home/stderr.txt" || fail "the missing file is not named: $(cat "$home/stderr.txt")"
echo "program lifecycle: ok"
