#!/usr/bin/env bash
# Draws every level of a build's levels archive through the real graphics device (offscreen) as it looks
# a few seconds after its start, the tutorial panels off, and puts the pictures on one contact sheet.
# Usage: scripts/level-sheet.sh BUILD_FOLDER OUT.png [FRAMES]
set -euo pipefail

build=$1
sheet=$2
frames=${3:-200}
tool="$build/bin/ryxtool"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy LP_NUM_THREADS=${LP_NUM_THREADS:-1}
export FROSTVALE_NONINTERACTIVE_ERRORS=1
pictures=()
for number in 0 1 2 3 4 5 6 7 8 9; do
  picture="$work/a$number.png"
  if "$tool" snapshot "./levels/a$number.lev" "$picture" --level-number "$number" --ticks "$frames" \
      --config bInGameHelp=0 2>"$work/a$number.err"; then
    pictures+=(-label "a$number" "$picture")
  else
    echo "a$number: $(tail -n 1 "$work/a$number.err")" >&2
  fi
done
if [ ${#pictures[@]} -eq 0 ]; then
  echo "no level could be drawn" >&2
  exit 1
fi
montage "${pictures[@]}" -tile 2x -geometry 800x480+6+6 -background '#202830' -fill white -pointsize 20 \
  -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$sheet"
echo "$sheet: $(( ${#pictures[@]} / 3 )) levels"
