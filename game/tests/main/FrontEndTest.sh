#!/usr/bin/env bash
# The front end of the real program under a virtual X server, on a fresh data folder: the first start
# asks for a name, which lands in FVL.pro; the music goes one step louder on the sound page and Use/Carry
# is rebound to C, both in FVL.hst once the main menu is back; the credits scroll and Space closes them;
# Quit shows the exit pages and five Nexts end the program with 0, opening nothing, the engine reporting
# no object left at its end. Started again, the website link ends it with 0 and hands exactly the
# configured address to xdg-open (a stand-in on PATH). Started a third time, the window's close box on
# the sound page after a change ends it at once with 0, without the exit pages, and the change is saved.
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
cp "$built_folder/readme.htm" "$program_folder/"
mkdir -p "$home/bin"
use_data_home "$home/data"
opened="$home/opened.txt"
website="http://127.0.0.1:9/?src=FVLv1.11"
# Keys held for a few frames, however slow they are on a busy machine.
key_hold_seconds=0.3

# The stand-in browser: it writes its arguments, one a line.
cat >"$home/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" >"$opened.part" && mv "$opened.part" "$opened"
SCRIPT
chmod +x "$home/bin/xdg-open"
export PATH="$home/bin:$PATH"

# The address of the web service, as a player or a test sets it; the debug code, with which the engine
# reports the objects still alive at its end.
mkdir -p "$data"
printf '[Online]\r\nwebService=http://127.0.0.1:9\r\n[Ryx]\r\ndebugCode=61370\r\n' >"$data/FVL.cfg"

step() { echo "front end: $*"; }

# The highest row (from the top) of a screenshot with a near-white pixel, above the bottom eighth
# where the version label sits; -1 when there is none.
topmost_text_row() {
  local file="$1"
  bmp_header "$file"
  od -An -v -tu1 -w$(((bmp_width * bmp_bits / 8 + 3) / 4 * 4)) -j"$bmp_offset" "$file" |
    awk -v width="$bmp_width" -v height="$bmp_height" -v bytes=$((bmp_bits / 8)) 'BEGIN { best = -1 }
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
start_program
skip_to_main_menu
step "the name entry over the main menu"
enter_name Tester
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
click_next_until_exit "$program"
wait_for_exit "$program" status
[ "$status" -eq 0 ] || fail "exit code $status after the exit pages"
[ ! -e "$opened" ] || fail "the exit pages opened $(cat "$opened")"
log_has 'Objects still allocated (memory leaks?): 0' ||
  fail "the engine reported objects left at exit: $(grep -F -A 20 'Objects still allocated' "$data/FVL.log")"

step "the website link ends the game and hands its address to the browser"
start_program
skip_to_main_menu
click 305 -200
wait_for_exit "$program" status
[ "$status" -eq 0 ] || fail "exit code $status after the website link"
wait_for "[ -s '$opened' ]" || fail "xdg-open was not called"
[ "$(cat "$opened")" = "$website" ] || fail "xdg-open got '$(cat "$opened")', not '$website'"
step "the window's close box on the sound page after a change ends the program at once, the change saved"
start_program
skip_to_main_menu
click 0 -150
click 0 -50
click 168 0
close_program
settings="$("$ryxtool" userdata "$data/FVL.hst")" || fail "FVL.hst does not check out"
grep -qxF 'musicVolume = 17' <<<"$settings" || fail "the change was not saved: $(grep musicVolume <<<"$settings")"
echo "front end: ok"
