#!/usr/bin/env bash
# CPU time per second and frames per second of the program idling on its main menu, against an SDL2
# renderer program drawing in kind what the menu draws (a full-window picture, 128 blended sprites and
# six button frames) at the program's frame rate in a window of the same size, both under the same X
# server. The program starts from a fresh data folder in its 800 by 480 safe-mode window; Escape closes
# the logo and the title, a name is typed for the greeting's name entry, and after WARM_UP seconds its
# CPU time (user + system, from /proc) is taken over SECONDS. Its frame rate is the difference of the
# frames it logs at exit between a run closed right after the warm-up and a run closed after the measured
# window, over the difference of their lifetimes. Run it under xvfb-run with SDL_AUDIODRIVER=dummy and
# LP_NUM_THREADS=1, from a Release build. Arguments: the program folder (program, static configuration,
# archives), the reference program, the close-request helper, [SECONDS (10)].
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-helpers.sh"

program_folder="$1"
reference="$2"
closewindow="$3"
seconds="${4:-10}"
warm_up=1
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
now() { date +%s.%N; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }
per() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "-" }'; }

tap_key() { xdotool keydown "$1" && sleep 0.1 && xdotool keyup "$1"; }

# Runs the program to its idle main menu, idles WINDOW more seconds and closes it. Prints the frames it
# logged, its lifetime in seconds and the CPU seconds spent in the window.
run_program() {
  local window="$1" data="$work/data-$1"
  export XDG_DATA_HOME="$data"
  local log="$data/Norwick/FVL/1.11/FVL.log"
  local started
  started=$(now)
  "$program_folder/frostvale" -safe &
  local pid=$!
  wait_for "grep -q 'Global initialization complete' '$log' 2>/dev/null" || { kill "$pid"; return 1; }
  tap_key Escape
  sleep 0.5
  tap_key Escape
  sleep 0.5
  xdotool type --delay 50 Bench
  tap_key Return
  sleep "$warm_up"
  local cpu_before cpu_after
  cpu_before=$(cpu_seconds "$pid")
  sleep "$window"
  cpu_after=$(cpu_seconds "$pid")
  "$closewindow" Frostvale
  wait "$pid"
  local ended frames
  ended=$(now)
  frames=$(sed -n 's/.*Rendered \([0-9]*\) frames.*/\1/p' "$log")
  echo "$frames $(minus "$ended" "$started") $(minus "$cpu_after" "$cpu_before")"
}

read -r short_frames short_life _ <<<"$(run_program 0)"
read -r long_frames long_life program_cpu <<<"$(run_program "$seconds")"
program_fps=$(per "$((long_frames - short_frames))" "$(minus "$long_life" "$short_life")")
rate=$(awk -v f="$program_fps" 'BEGIN { r = int(f + 0.5); print (r > 0) ? r : 100 }')

"$reference" "$rate" 800 480 >"$work/reference.out" &
reference_pid=$!
wait_for "grep -q ready '$work/reference.out'" || { kill "$reference_pid"; exit 1; }
sleep "$warm_up"
reference_before=$(cpu_seconds "$reference_pid")
sleep "$seconds"
reference_after=$(cpu_seconds "$reference_pid")
kill -TERM "$reference_pid"
wait "$reference_pid"
reference_cpu=$(minus "$reference_after" "$reference_before")
reference_fps=$(per "$(sed -n 's/^frames //p' "$work/reference.out")" "$(sed -n 's/^seconds //p' "$work/reference.out")")

program_load=$(per "$program_cpu" "$seconds")
reference_load=$(per "$reference_cpu" "$seconds")
printf 'menu idle CPU:  program %s s/s, reference %s s/s, ratio %s (goal: program at most 0.5 s/s, half a core)\n' "$program_load" \
  "$reference_load" "$(per "$program_load" "$reference_load")"
printf 'frame rate:     program %s fps, reference %s fps\n' "$program_fps" "$reference_fps"
