#!/usr/bin/env bash
# Start-up cost of the program against an SDL2 program that swaps one cleared frame in an 800 by 480
# OpenGL 3.3 core window, measured alike under the same X server: the CPU time (user + system, from
# /proc) when the program logs "Global initialization complete" (the reference: when it has swapped its
# frame), and the peak resident size (VmHWM) after Escape on the logo and TITLE_SECONDS of the title
# (the reference: after the same wait). Each side runs RUNS times from a fresh data folder; medians.
# Run it under xvfb-run with SDL_AUDIODRIVER=dummy and LP_NUM_THREADS=1, from a Release build.
# Arguments: the program folder (program, static configuration, archives), the reference program,
# [RUNS (5)], [TITLE_SECONDS (10)].
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-helpers.sh"

program_folder="$1"
reference="$2"
runs="${3:-5}"
title_seconds="${4:-10}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
peak_mb() { awk '/VmHWM/ { printf "%.1f\n", $2 / 1024 }' "/proc/$1/status"; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure_program() {
  local run="$1"
  export XDG_DATA_HOME="$work/program-$run"
  local log="$XDG_DATA_HOME/Norwick/FVL/1.11/FVL.log"
  "$program_folder/frostvale" -safe &
  local pid=$!
  wait_for "grep -q 'Global initialization complete' '$log' 2>/dev/null" || { kill "$pid"; return 1; }
  cpu_seconds "$pid" >>"$work/program-cpu"
  xdotool keydown Escape && sleep 0.1 && xdotool keyup Escape
  sleep "$title_seconds"
  peak_mb "$pid" >>"$work/program-rss"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

measure_reference() {
  local run="$1"
  "$reference" >"$work/reference-$run.out" &
  local pid=$!
  wait_for "grep -q ready '$work/reference-$run.out'" || { kill "$pid"; return 1; }
  cpu_seconds "$pid" >>"$work/reference-cpu"
  sleep "$title_seconds"
  peak_mb "$pid" >>"$work/reference-rss"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

for run in $(seq "$runs"); do
  measure_program "$run"
  measure_reference "$run"
done
program_cpu=$(median <"$work/program-cpu")
program_rss=$(median <"$work/program-rss")
reference_cpu=$(median <"$work/reference-cpu")
reference_rss=$(median <"$work/reference-rss")
printf 'start-up CPU:  program %s s, reference %s s, ratio %s (goal: ratio at most 1.5)\n' "$program_cpu" "$reference_cpu" \
  "$(ratio "$program_cpu" "$reference_cpu")"
printf 'peak RSS:      program %s MB, reference %s MB, ratio %s (goal: program at most 110 MB)\n' "$program_rss" "$reference_rss" \
  "$(ratio "$program_rss" "$reference_rss")"
