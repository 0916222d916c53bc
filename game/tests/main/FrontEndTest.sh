#!/usr/bin/env bash
# The front end of the real program under a virtual X server, on a fresh data folder: the first start
# asks for a name, which lands in FVL.pro; the music goes one step louder on the sound page and Use/Carry
# is rebound to C, both in FVL.hst once the main menu is back; the credits scroll and Space closes them;
# Quit shows the exit pages and five Nexts end the program with 0, opening nothing. Started again, the
# website link ends it with 0 and hands exactly the configured address to xdg-open (a stand-in on PATH).
# Started a third time, the window's close box on the sound page after a change ends it at once with 0,
# without the exit pages, and the change is saved.
# Arguments: the program folder, the closewindow helper, ryxtool, the fixture maker.
set -euo pipefail

built_folder="$1"
closewindow="$2"
ryxtool="$3"
make_fixture="$4"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
program_folder="$home/program"
mkdir -p "$program_folder" "$home/bin"
cp "$built_folder/frostvale" "$built_folder/FVL.cfg.static" "$built_folder/readme.htm" "$program_folder/"
"$make_fixture" "$program_folder"
export XDG_DATA_HOME="$home/data"
export FROSTVALE_NONINTERACTIVE_ERRORS=1
export SDL_AUDIODRIVER=dummy
data="$XDG_DATA_HOME/Norwick/FVL/1.11"
opened="$home/opened.txt"
website="http://127.0.0.1:9/?src=FVLv1.11"

# The stand-in browser: it writes its arguments, one a line.
cat >"$home/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" >"$opened.part" && mv "$opened.part" "$opened"
SCRIPT
chmod +x "$home/bin/xdg-open"
export PATH="$home/bin:$PATH"

# The address of the web service, as a player or a test sets it.
mkdir -p "$data"
printf '[Online]\r\nwebService=http://127.0.0.1:9\r\n' >"$data/FVL.cfg"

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

wait_for_exit() {
  local pid="$1"
  wait_for "! kill -0 $pid 2>/dev/null" || { kill -KILL "$pid" 2>/dev/null; fail "process $pid did not end"; }
  local ended=0
  wait "$pid" || ended=$?
  printf -v "$2" '%d' "$ended"
}

log_count() {
  local count
  count=$(grep -cF "$1" "$data/FVL.log" 2>/dev/null) || true
  echo "${count:-0}"
}
log_has() { [ "$(log_count "$1")" -gt 0 ]; }

# Holds a key for a few frames, however slow they are on a busy machine.
key() {
  xdotool keydown "$1"
  sleep 0.3
  xdotool keyup "$1"
}

step() { echo "front end: $*"; }

# The pixel of a WIDTH by HEIGHT window showing a point of the menus' 800 by 480 view (origin at its
# centre, y up), with the view letterboxed or pillarboxed into the window.
window_point() {
  awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$1" -v y="$2" 'BEGIN {
    if (w * 0.6 <= h) { vw = w; vh = w * 0.6 } else { vh = h; vw = h / 0.6 }
    left = (w - vw) / 2; top = (h - vh) / 2
    printf "%d %d\n", left + (x + 400) * vw / 800, top + (240 - y) * vh / 480
  }'
}

# A press and release, a tenth of a second apart, at a point of the menus' view; 1 without a window.
click() {
  local px py geometry WINDOW WIDTH HEIGHT
  geometry="$(xdotool search --name Frostvale getwindowgeometry --shell 2>/dev/null | head -n 5)" || return 1
  [ -n "$geometry" ] || return 1
  eval "$geometry"
  read -r px py <<<"$(window_point "$1" "$2")"
  xdotool mousemove --window "$WINDOW" "$px" "$py"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.2
}

# The highest row (from the top) of a screenshot with a near-white pixel, above the bottom eighth
# where the version label sits; -1 when there is none.
topmost_text_row() {
  local file="$1"
  local offset width height bpp
  offset=$(od -An -tu4 -j10 -N4 "$file" | tr -d ' ')
  width=$(od -An -td4 -j18 -N4 "$file" | tr -d ' ')
  height=$(od -An -td4 -j22 -N4 "$file" | tr -d ' ')
  bpp=$(od -An -tu2 -j28 -N2 "$file" | tr -d ' ')
  od -An -v -tu1 -w$(((width * bpp / 8 + 3) / 4 * 4)) -j"$offset" "$file" |
    awk -v width="$width" -v height="$height" -v bytes=$((bpp / 8)) 'BEGIN { best = -1 }
      {
        row = height > 0 ? height - NR : NR - 1
        if (row > (height > 0 ? height : -height) * 7 / 8) next
        for (x = 0; x < width; x++) {
          i = x * bytes + 1
          if ($i > 200 && $(i + 1) > 200 && $(i + 2) > 200) { if (best < 0 || row < best) best = row; break }
        }
      }
      END { print best }'
}

# Takes a screenshot, F9 held until it is there, and prints its file.
screenshot() {
  local before
  before=$(find "$data" -name 'FVL*.bmp' | wc -l)
  xdotool keydown F9
  wait_for "[ \$(find '$data' -name 'FVL*.bmp' | wc -l) -gt $before ]" || { xdotool keyup F9; fail "no screenshot after F9"; }
  xdotool keyup F9
  ls -1t "$data"/FVL*.bmp | head -n 1
}

# Clicks Next on the exit pages until the program has ended (five clicks, more when one is lost).
click_next_until_exit() {
  local pid="$1" clicks=0
  while kill -0 "$pid" 2>/dev/null && [ "$clicks" -lt 10 ]; do
    click 305 -200 2>/dev/null || true
    clicks=$((clicks + 1))
    sleep 0.3
  done
}

step "the first start"
"$program_folder/frostvale" -safe &
run=$!
wait_for "log_has 'Global initialization complete at t='" || fail "the loader did not finish"
key Escape
key Escape
wait_for "log_has 'Global::saveUserData(): Saving.'" || fail "the main menu did not come on top"
step "the name entry over the main menu"
xdotool type --delay 150 "Tester"
key Return
wait_for "log_has \"Changing profile to 'Tester'...\"" || fail "the typed name made no profile"
wait_for "[ \$(log_count 'Global::saveUserData(): Saving.') -ge 2 ]" || fail "the main menu did not save again"
profiles="$("$ryxtool" userdata "$data/FVL.pro")" || fail "FVL.pro does not check out"
grep -qF 'slots[0].name = "Tester"' <<<"$profiles" || fail "no typed name in FVL.pro: $profiles"

step "options: the music one step louder, saved when the main menu is back"
saved=$(log_count 'Global::saveUserData(): Saving.')
click 0 -150
click 0 -50
click 168 0
click -305 -200
click -305 -200
wait_for "[ \$(log_count 'Global::saveUserData(): Saving.') -gt $saved ]" || fail "the main menu did not come back"
settings="$("$ryxtool" userdata "$data/FVL.hst")" || fail "FVL.hst does not check out"
grep -qxF 'musicVolume = 16' <<<"$settings" || fail "no louder music in FVL.hst: $(grep musicVolume <<<"$settings")"

step "controls: Use/Carry rebound to C"
saved=$(log_count 'Global::saveUserData(): Saving.')
click 0 -150
click 0 50
click 0 0
click 0 100
key c
click -305 -200
click -305 -200
click -305 -200
wait_for "[ \$(log_count 'Global::saveUserData(): Saving.') -gt $saved ]" || fail "the main menu did not come back"
settings="$("$ryxtool" userdata "$data/FVL.hst")" || fail "FVL.hst does not check out"
grep -qF 'keyBindings[UP].primary = 46' <<<"$settings" || fail "Use/Carry is not on C: $(grep 'keyBindings\[UP\]' <<<"$settings")"

step "the credits: text rises from the bottom; Space closes them and the main menu saves on its return"
click 0 -200
first_row=-1
wait_for '[ "$first_row" -ge 0 ] || { first_row=$(topmost_text_row "$(screenshot)"); false; }' 100 ||
  fail "no credits text within 10 s"
row=$first_row
wait_for '[ "$row" -ge 0 ] && [ "$row" -lt $((first_row - 10)) ] || { row=$(topmost_text_row "$(screenshot)"); false; }' 100 ||
  fail "the credits did not move up (row $first_row, then $row)"
saved=$(log_count 'Global::saveUserData(): Saving.')
key space
wait_for "[ \$(log_count 'Global::saveUserData(): Saving.') -gt $saved ]" || fail "Space did not close the credits"

# Quit shows the exit pages; five Nexts end the program and open nothing.
step "quit and the exit pages"
click -305 -200
click_next_until_exit "$run"
wait_for_exit "$run" status
[ "$status" -eq 0 ] || fail "exit code $status after the exit pages"
[ ! -e "$opened" ] || fail "the exit pages opened $(cat "$opened")"

step "the website link ends the game and hands its address to the browser"
rm "$data/FVL.log"
"$program_folder/frostvale" -safe &
run=$!
wait_for "log_has 'Global initialization complete at t='" || fail "the loader did not finish the second time"
key Escape
key Escape
wait_for "log_has 'Global::saveUserData(): Saving.'" || fail "the main menu did not come on top the second time"
click 305 -200
wait_for_exit "$run" status
[ "$status" -eq 0 ] || fail "exit code $status after the website link"
wait_for "[ -s '$opened' ]" || fail "xdg-open was not called"
[ "$(cat "$opened")" = "$website" ] || fail "xdg-open got '$(cat "$opened")', not '$website'"
step "the window's close box on the sound page after a change ends the program at once, the change saved"
rm "$data/FVL.log"
"$program_folder/frostvale" -safe &
run=$!
wait_for "log_has 'Global initialization complete at t='" || fail "the loader did not finish the third time"
key Escape
key Escape
wait_for "log_has 'Global::saveUserData(): Saving.'" || fail "the main menu did not come on top the third time"
click 0 -150
click 0 -50
click 168 0
wait_for "'$closewindow' Frostvale" || fail "no window to close"
wait_for_exit "$run" status
[ "$status" -eq 0 ] || fail "exit code $status after the close request"
settings="$("$ryxtool" userdata "$data/FVL.hst")" || fail "FVL.hst does not check out"
grep -qxF 'musicVolume = 17' <<<"$settings" || fail "the change was not saved: $(grep musicVolume <<<"$settings")"
echo "front end: ok"
