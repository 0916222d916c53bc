#!/usr/bin/env bash
# The program under a virtual X server, on a machine where not even the base of the data folder exists:
# it creates the whole folder, starts and logs that it entered its loop, a second copy exits at once
# with 0, F9 saves a screenshot, a close request ends it with 0 after its numbered shutdown, and the
# user configuration, the settings and the profiles are written. Started again and hit by SIGSEGV, it
# leaves the crash dump and the crash copy of its log.
# Arguments: the program folder, the closewindow helper, ryxtool.
set -euo pipefail

program_folder="$1"
closewindow="$2"
ryxtool="$3"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/not-there/data"
export FROSTVALE_NONINTERACTIVE_ERRORS=1
export SDL_AUDIODRIVER=dummy
data="$XDG_DATA_HOME/Norwick/FVL/1.11"

fail() {
  echo "FAIL: $*"
  [ -f "$data/FVL.log" ] && tail -n 40 "$data/FVL.log"
  exit 1
}

# Waits for a condition with a time-out (in tenths of a second), never for a fixed time.
wait_for() {
  local what="$1" tries="${2:-600}"
  until eval "$what"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# Waits for a started copy to end; its exit status in the variable named by the second argument.
wait_for_exit() {
  local pid="$1"
  wait_for "! kill -0 $pid 2>/dev/null" || { kill -KILL "$pid" 2>/dev/null; fail "process $pid did not end"; }
  local ended=0
  wait "$pid" || ended=$?
  printf -v "$2" '%d' "$ended"
}

log_has() { grep -qF "$1" "$data/FVL.log" 2>/dev/null; }

[ ! -e "$home/not-there" ] || fail "the data folder's base exists before the start"
"$program_folder/frostvale" -safe &
first=$!
wait_for "log_has 'Entering game loop.'" || fail "no 'Entering game loop.' in the log"
[ -f "$data/Frostvale.lock" ] || fail "no single-instance lock in $data"

second_status=0
timeout 60 "$program_folder/frostvale" || second_status=$?
[ "$second_status" -eq 0 ] || fail "second copy exited with $second_status"
kill -0 "$first" 2>/dev/null || fail "the first copy ended when the second started"

# F9 held until the screenshot is there: one screenshot of a frame that saw the key.
xdotool keydown F9
wait_for "ls '$data'/FVL*.bmp >/dev/null 2>&1" || { xdotool keyup F9; fail "no screenshot after F9"; }
xdotool keyup F9

wait_for "'$closewindow' Frostvale" || fail "no window to close"
wait_for_exit "$first" status
[ "$status" -eq 0 ] || fail "exit code $status after the close request"

for line in "Initiating shutdown..." "1..." "3..." "4..." "9..." "13..." "Done. Clean exit."; do
  log_has "$line" || fail "no '$line' in the log"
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
[ ! -e "$data/crash.FVL.mdmp" ] && [ ! -e "$data/crash.FVL.log" ] || fail "crash files without a crash"

# A crash: the dump and the crash copy of the log, which holds the lines logged before it.
rm "$data/FVL.log"
"$program_folder/frostvale" -safe &
crashing=$!
wait_for "log_has 'Entering game loop.'" || fail "no 'Entering game loop.' in the log of the second run"
kill -SEGV "$crashing"
wait_for_exit "$crashing" crash_status
[ "$crash_status" -eq $((128 + 11)) ] || fail "exit status $crash_status after SIGSEGV"
grep -qF "Signal: 11 (SIGSEGV)" "$data/crash.FVL.mdmp" || fail "no dump of the crash"
grep -qF "Entering game loop." "$data/crash.FVL.log" || fail "no crash copy of the log"
echo "program lifecycle: ok"
