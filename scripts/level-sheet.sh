#!/usr/bin/env bash
# Draws every level of a build's levels archive through the real graphics device (offscreen), the tutorial
# panels off: as it looks a few seconds after its start, and its whole playing area from afar (read from
# the level's script in content/levels). One row a level on one contact sheet.
# Usage: scripts/level-sheet.sh BUILD_FOLDER OUT.png [FRAMES]
set -euo pipefail

build=$1
sheet=$2
frames=${3:-200}
tool="$build/bin/ryxtool"
scripts="$(dirname "$0")/../content/levels"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy LP_NUM_THREADS=${LP_NUM_THREADS:-1}
export FROSTVALE_NONINTERACTIVE_ERRORS=1
pictures=()
# The eye that shows the whole playing area of a level script: its centre, from half its width away.
overview() {
  local script=$1 left right top bottom
  left=$(grep -o 'playingArea.left=-\?[0-9.]*' "$script" | cut -d= -f2)
  right=$(grep -o 'playingArea.right=-\?[0-9.]*' "$script" | cut -d= -f2)
  top=$(grep -o 'playingArea.top=-\?[0-9.]*' "$script" | cut -d= -f2)
  bottom=$(grep -o 'playingArea.bottom=-\?[0-9.]*' "$script" | cut -d= -f2)
  awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" \
    'BEGIN { printf "%d,%d,%d", (l + r) / 2, (t + b) / 2, -0.55 * (r - l) }'
}

for number in 0 1 2 3 4 5 6 7 8 9; do
  level="./levels/a$number.lev"
  common=(--level-number "$number" --ticks "$frames" --config bInGameHelp=0)
  if ! "$tool" snapshot "$level" "$work/a$number.png" "${common[@]}" 2>"$work/a$number.err"; then
    echo "a$number: $(tail -n 1 "$work/a$number.err")" >&2
    continue
  fi
  pictures+=(-label "a$number" "$work/a$number.png")
  if [ -f "$scripts/a$number.level" ]; then
    "$tool" snapshot "$level" "$work/a$number-all.png" "${common[@]}" --at "$(overview "$scripts/a$number.level")"
    pictures+=(-label "a$number, the whole level" "$work/a$number-all.png")
  else
    pictures+=(-label "a$number: no script" null:)
  fi
done
if [ ${#pictures[@]} -eq 0 ]; then
  echo "no level could be drawn" >&2
  exit 1
fi
montage "${pictures[@]}" -tile 2x -geometry 640x384+6+6 -background '#202830' -fill white -pointsize 20 \
  -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -depth 8 "$sheet"
echo "$sheet: $(( ${#pictures[@]} / 6 )) levels"
