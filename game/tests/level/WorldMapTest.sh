#!/usr/bin/env bash
# The world map in the real program under a virtual X server, on a fresh data folder, with the loader's
# fixture and a new snowy level as "./levels/a0.lev": Start Game opens the map with its welcome; a click
# skips to the idle map where marker 0 appears; Right and Return play the level; Escape pauses it (the
# picture stands still) and resumes it (the snow moves again); ending it from the pause menu brings the
# map back, counts and saves the play and reopens the iris. Closing ends the program with 0, and the
# profile shows level 0 played once, level 1 still locked and no high score.
# Arguments: the program folder, the closewindow helper, ryxtool, the fixture maker.
set -euo pipefail

built_folder="$1"
closewindow="$2"
ryxtool="$3"
make_fixture="$4"
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e-helpers.sh"
e2e_begin
program_folder="$home/program"
install_program "$program_folder" "$built_folder" "$make_fixture"
mkdir -p "$program_folder/levels"
"$ryxtool" newlevel "$program_folder/levels/a0.lev" --set weatherIntensity=1 --program "$program_folder" >/dev/null
use_data_home "$home/data"
# Keys stay down a few frames however slow the level's frames are on a busy machine.
key_hold_seconds=0.3

step() { echo "world map: $*"; }

# Takes shots until the test on the newest one (a command given the shot) succeeds; 1 after the time-out
# (in seconds).
shot_until() {
  local check="$1" seconds="${2:-20}" shot
  local deadline=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$deadline" ]; do
    shot="$(screenshot)"
    if "$check" "$shot"; then
      echo "$shot"
      return 0
    fi
  done
  return 1
}

step "to the main menu"
cd "$program_folder"
./frostvale -safe &
run=$!
wait_for "log_has 'Global initialization complete at t='" || fail "the loader did not finish"
skip_to_main_menu
enter_name Tester

step "Start Game opens the map with its welcome"
click 0 -50
wait_for "log_has 'Entering state 1.'" || fail "the map did not welcome the new player"
shot_a="$(screenshot)"
marker_a="$(region_digest "$shot_a" inside -130 90 -70 150)"

step "a click skips to the idle map, where marker 0 appears"
click 0 0
wait_for "log_has 'Entering state 4.'" || fail "a click did not skip the welcome"
marker_shown() { [ "$(region_digest "$1" inside -130 90 -70 150)" != "$marker_a" ]; }
shot_b="$(shot_until marker_shown)" || fail "marker 0 did not appear"
mean_b="$(shot_mean "$shot_b")"

step "Right and Return play the level"
key Right
key Return
wait_for "log_has 'Level loaded in'" || fail "the level did not load"

step "Escape pauses the level: the picture stands still outside the panel"
key Escape
previous=""
still() {
  local digest
  digest="$(region_digest "$1" outside -200 -200 200 200)"
  [ "$digest" = "$previous" ] && return 0
  previous="$digest"
  return 1
}
shot_p="$(shot_until still 10)" || fail "the paused level did not stand still"
paused="$(region_digest "$shot_p" outside -200 -200 200 200)"

step "Escape resumes it: the snow moves again"
key Escape
moving() { [ "$(region_digest "$1" outside -200 -200 200 200)" != "$paused" ]; }
shot_until moving 10 >/dev/null || fail "the snow did not move again"

step "ending the level from the pause menu brings the map back"
key Escape
key Down
key Down
key space
wait_for "log_has 'Entering state 8.'" || fail "the map did not take the level's result"
wait_for "[ \$(log_count 'Global::saveUserData(): Saving.') -ge 3 ]" || fail "the play was not saved"
reopened() { [ "$(shot_mean "$1")" -ge $((mean_b * 8 / 10)) ]; }
shot_until reopened >/dev/null || fail "the iris did not reopen"

step "closing ends the program with 0"
close_program "$run"

map="$("$ryxtool" worldmap "$data/FVL.pro")" || fail "ryxtool worldmap refused FVL.pro"
grep -qE '^level 0 unlocked 1 completed 0 shown 1 plays 1 ' <<<"$map" || fail "level 0 not played once: $map"
grep -qE '^level 1 unlocked 0 ' <<<"$map" || fail "level 1 unlocked: $map"
grep -qxF 'selected 0' <<<"$map" || fail "level 0 not selected: $map"
settings="$("$ryxtool" userdata "$data/FVL.hst")" || fail "FVL.hst does not check out"
grep -qxF 'highScores[0].name = ""' <<<"$settings" || fail "a high score was entered: $(grep 'highScores\[0\]' <<<"$settings")"
echo "world map: passed"
