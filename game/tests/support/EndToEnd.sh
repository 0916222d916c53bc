# Shell helpers of the end-to-end tests that drive the real program under a virtual X server. Source it
# after setting `data` to the program's data folder.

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

# Takes a screenshot, F9 held until it is there, and prints its file.
screenshot() {
  local before
  before=$(find "$data" -name 'FVL*.bmp' | wc -l)
  xdotool keydown F9
  wait_for "[ \$(find '$data' -name 'FVL*.bmp' | wc -l) -gt $before ]" || { xdotool keyup F9; fail "no screenshot after F9"; }
  xdotool keyup F9
  ls -1t "$data"/FVL*.bmp | head -n 1
}

# The colour bytes of a rectangle of a BMP of 24 or 32 bits, given in the menus' view units (origin at
# the centre, y up; the shot shows the whole view), one row a line. With "outside" instead of "inside",
# everything but the rectangle.
bmp_region() {
  local file="$1" mode="$2" x0="$3" y0="$4" x1="$5" y1="$6"
  local offset width height bpp
  offset=$(od -An -tu4 -j10 -N4 "$file" | tr -d ' ')
  width=$(od -An -td4 -j18 -N4 "$file" | tr -d ' ')
  height=$(od -An -td4 -j22 -N4 "$file" | tr -d ' ')
  bpp=$(od -An -tu2 -j28 -N2 "$file" | tr -d ' ')
  od -An -v -tu1 -w$(((width * bpp / 8 + 3) / 4 * 4)) -j"$offset" "$file" |
    awk -v width="$width" -v height="$height" -v bytes=$((bpp / 8)) -v mode="$mode" \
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
