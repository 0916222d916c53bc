# shellcheck shell=bash
# Helpers of the end-to-end tests that drive the real program under a virtual X server; sourced by them.
# Call e2e_begin first: it makes the run's folder $home, removed at the end with every process started
# in the background. use_data_home sets the data folder $data, whose FVL.log the log helpers read.
# close_program needs the closewindow helper's path in $closewindow.

# Ends the processes the test started and left running, and removes the run's folder.
e2e_cleanup() {
  local pid
  for pid in $(jobs -p); do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$home"
}

e2e_begin() {
  home="$(mktemp -d)"
  trap e2e_cleanup EXIT
}

# Ends the test with a message and the end of the program's log.
fail() {
  echo "FAIL: $*"
  [ -f "$data/FVL.log" ] && tail -n 40 "$data/FVL.log"
  exit 1
}

# The data folder under the given XDG_DATA_HOME, in $data; the program reports errors without asking
# and plays no sound.
use_data_home() {
  export XDG_DATA_HOME="$1"
  export FROSTVALE_NONINTERACTIVE_ERRORS=1
  export SDL_AUDIODRIVER=dummy
  data="$XDG_DATA_HOME/Norwick/FVL/1.11"
}

# Copies the built program into a folder of its own with the loader's fixture archives; further
# arguments go to the fixture maker (files to leave out).
install_program() {
  local folder="$1" built_folder="$2" make_fixture="$3"
  shift 3
  mkdir -p "$folder"
  cp "$built_folder/frostvale" "$built_folder/FVL.cfg.static" "$folder/"
  "$make_fixture" "$folder" "$@"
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

# Waits for a started copy to end (time-out in tenths of a second, third argument); its exit status in
# the variable named by the second argument.
wait_for_exit() {
  local pid="$1" tries="${3:-600}"
  wait_for "! kill -0 $pid 2>/dev/null" "$tries" || { kill -KILL "$pid" 2>/dev/null; fail "process $pid did not end"; }
  local ended=0
  wait "$pid" || ended=$?
  printf -v "$2" '%d' "$ended"
}

log_count() {
  local count
  count=$(grep -cF -- "$1" "$data/FVL.log" 2>/dev/null) || true
  echo "${count:-0}"
}

log_has() { grep -qF -- "$1" "$data/FVL.log" 2>/dev/null; }

# Starts the program from $program_folder on a fresh log, its process id in $program, and waits for the
# log line (by default the loader's last).
start_program() {
  local line="${1:-Global initialization complete at t=}" problem="${2:-the loader did not finish}"
  rm -f "$data/FVL.log"
  "$program_folder/frostvale" -safe &
  program=$!
  wait_for "log_has '$line'" || fail "$problem"
}

# Asks the program's window to close and expects the program to end with 0.
close_program() {
  wait_for "'$closewindow' Frostvale" || fail "no window to close"
  wait_for_exit "${1:-$program}" status
  [ "$status" -eq 0 ] || fail "exit code $status after the close request"
}

# How long key holds a key, in seconds; a test may set it before the first key.
key_hold_seconds=0.1

# Holds a key for a few frames.
key() {
  xdotool keydown "$1"
  sleep "$key_hold_seconds"
  xdotool keyup "$1"
}

# Escape past the logo and the title; the main menu saves once it is on top.
skip_to_main_menu() {
  key Escape
  key Escape
  wait_for "log_has 'Global::saveUserData(): Saving.'" || fail "the main menu did not come on top"
}

# Types a name into the name entry of the first start; the program changes to its new profile.
enter_name() {
  xdotool type --delay 150 "$1"
  key Return
  wait_for "log_has \"Changing profile to '$1'...\"" || fail "the typed name made no profile"
}

# The program's window in WINDOW, its size in WIDTH and HEIGHT; 1 without a window. The first of
# several matching windows counts, and a window gone while they are listed does not fail the others.
window_geometry() {
  local geometry
  geometry="$(xdotool search --name Frostvale getwindowgeometry --shell 2>/dev/null || true)"
  geometry="$(head -n 5 <<<"$geometry")"
  [[ "$geometry" == WINDOW=* ]] || return 1
  eval "$geometry"
}

# The pixel of the window showing a point of the menus' 800 by 480 view (origin at its centre, y up),
# with the view letterboxed or pillarboxed into the window.
window_point() {
  awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$1" -v y="$2" 'BEGIN {
    if (w * 0.6 <= h) { vw = w; vh = w * 0.6 } else { vh = h; vw = h / 0.6 }
    left = (w - vw) / 2; top = (h - vh) / 2
    printf "%d %d\n", left + (x + 400) * vw / 800, top + (240 - y) * vh / 480
  }'
}

# Moves the mouse to a point of the menus' view in the window last measured.
point_at() {
  local px py
  read -r px py <<<"$(window_point "$1" "$2")"
  xdotool mousemove --window "$WINDOW" "$px" "$py"
  sleep 0.1
}

# A press and release, a tenth of a second apart, at a point of the menus' view; 1 without a window.
click() {
  window_geometry || return 1
  point_at "$1" "$2"
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.2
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

# The header of a BMP in bmp_offset, bmp_width, bmp_height (negative when top-down) and bmp_bits.
bmp_header() {
  bmp_offset=$(od -An -tu4 -j10 -N4 "$1" | tr -d ' ')
  bmp_width=$(od -An -td4 -j18 -N4 "$1" | tr -d ' ')
  bmp_height=$(od -An -td4 -j22 -N4 "$1" | tr -d ' ')
  bmp_bits=$(od -An -tu2 -j28 -N2 "$1" | tr -d ' ')
}

# The blue, green and red bytes of a pixel (x, y from the top) of a BMP of 24 or 32 bits.
bmp_pixel() {
  local file="$1" x="$2" y="$3"
  bmp_header "$file"
  local bytes=$((bmp_bits / 8))
  local row=$(((bmp_width * bytes + 3) / 4 * 4))
  local line=$y
  [ "$bmp_height" -gt 0 ] && line=$((bmp_height - 1 - y))
  od -An -tu1 -j$((bmp_offset + line * row + x * bytes)) -N3 "$file"
}

# The colour bytes of a rectangle of a BMP of 24 or 32 bits, given in the menus' view units (origin at
# the centre, y up; the shot shows the whole view), one row a line. With "outside" instead of "inside",
# everything but the rectangle.
bmp_region() {
  local file="$1" mode="$2" x0="$3" y0="$4" x1="$5" y1="$6"
  bmp_header "$file"
  od -An -v -tu1 -w$(((bmp_width * bmp_bits / 8 + 3) / 4 * 4)) -j"$bmp_offset" "$file" |
    awk -v width="$bmp_width" -v height="$bmp_height" -v bytes=$((bmp_bits / 8)) -v mode="$mode" \
      -v x0="$x0" -v y0="$y0" -v x1="$x1" -v y1="$y1" '
      BEGIN { h = height < 0 ? -height : height }
      {
        row = height > 0 ? height - NR : NR - 1
        vy = 240 - (row + 0.5) * 480 / h
        line = ""
        for (x = 0; x < width; x++) {
          vx = (x + 0.5) * 800 / width - 400
          inside = vx >= x0 && vx <= x1 && vy >= y0 && vy <= y1
          if ((mode == "inside") != inside) continue
          i = x * bytes + 1
          line = line " " $i " " $(i + 1) " " $(i + 2)
        }
        if (line != "") print line
      }'
}

# A digest of a rectangle (or of everything outside it) of a shot.
region_digest() {
  bmp_region "$@" | md5sum | cut -d' ' -f1
}

# The mean of the colour bytes of a whole shot, as an integer.
shot_mean() {
  bmp_region "$1" outside 1 1 0 0 | awk '{ for (i = 1; i <= NF; i++) { s += $i; n++ } } END { printf "%d\n", n ? s / n : 0 }'
}
