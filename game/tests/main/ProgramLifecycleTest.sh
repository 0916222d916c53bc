#!/usr/bin/env bash
# The program under a virtual X server: it starts and logs that it entered its loop, a second copy
# exits at once with 0, F9 saves a screenshot, a close request ends it with 0 after its numbered
# shutdown, and the user configuration, the settings and the profiles are written.
# Arguments: the program folder, the closewindow helper, ryxtool.
set -euo pipefail

program_folder="$1"
closewindow="$2"
ryxtool="$3"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home"
export FROSTVALE_NONINTERACTIVE_ERRORS=1
export SDL_AUDIODRIVER=dummy
data="$home/Norwick/FVL/1.11"

fail() {
  echo "FAIL: $*"
  [ -f "$data/FVL.log" ] && tail -n 40 "$data/FVL.log"
  exit 1
}

wait_for() {
  local what="$1" tries=300
  until eval "$what"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

"$program_folder/frostvale" -safe &
first=$!
wait_for "grep -q 'Entering game loop.' '$data/FVL.log' 2>/dev/null" || fail "no 'Entering game loop.' in the log"

second_status=0
timeout 20 "$program_folder/frostvale" || second_status=$?
[ "$second_status" -eq 0 ] || fail "second copy exited with $second_status"
kill -0 "$first" 2>/dev/null || fail "the first copy ended when the second started"

# F9 held over a few frames saves one screenshot of the frame.
xdotool keydown F9
sleep 0.3
xdotool keyup F9
wait_for "ls '$data'/FVL*.bmp >/dev/null 2>&1" || fail "no screenshot after F9"

wait_for "'$closewindow' Frostvale" || fail "no window to close"
status=0
wait "$first" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status after the close request"

for line in "Initiating shutdown..." "1..." "3..." "4..." "9..." "13..." "Done. Clean exit."; do
  grep -qF "$line" "$data/FVL.log" || fail "no '$line' in the log"
done
for key in "warning=" "debugLevel=0" "debugCode=1" "defaultLanguage=-2" "bTickWhilePaused=No" "bEnableDelayedLoad=Yes" \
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
echo "program lifecycle: ok"
