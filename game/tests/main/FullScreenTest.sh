#!/usr/bin/env bash
# Full screen of the real program under a virtual X server, first without a window manager and then
# under openbox: the window covers the whole screen from its top-left corner, nothing cut off at the top
# and no band at the bottom; the network wizard's switch to a window leaves that, and its end returns to
# the whole screen again.
# Arguments: the program folder, the closewindow helper, the fixture maker.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e-helpers.sh"

built_folder="$1"
closewindow="$2"
make_fixture="$3"
e2e_begin
program_folder="$home/program"
install_program "$program_folder" "$built_folder" "$make_fixture"
key_hold_seconds=0.3
read -r screen_width screen_height <<<"$(xdotool getdisplaygeometry)"

covers_screen() {
  window_geometry && [ "$X" -eq 0 ] && [ "$Y" -eq 0 ] && [ "$WIDTH" -eq "$screen_width" ] &&
    [ "$HEIGHT" -eq "$screen_height" ]
}

where() { echo "at ($X, $Y), $WIDTH by $HEIGHT on a $screen_width by $screen_height screen"; }

window_manager_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Starts in full screen on a fresh data folder, reaches the main menu, leaves full screen for the
# network wizard's test and comes back, then closes the program.
full_screen_run() {
  local label="$1"
  use_data_home "$home/$label"
  mkdir -p "$data"
  printf '[RyxGraphics]\r\nbFullScreen=Yes\r\nvideoModeWidth=%d\r\nvideoModeHeight=%d\r\n' \
    "$screen_width" "$screen_height" >"$data/FVL.cfg"
  "$program_folder/frostvale" &
  program=$!
  wait_for "log_has 'Global initialization complete at t='" || fail "$label: the loader did not finish"
  wait_for covers_screen 100 || fail "$label: the full-screen window is $(where)"
  skip_to_main_menu
  enter_name Tester
  local restarts
  restarts=$(log_count 'Restarting to apply configuration.')
  click 0 -150
  click 0 -100
  click 305 -200
  wait_for "[ \$(log_count 'Restarting to apply configuration.') -gt $restarts ]" ||
    fail "$label: the wizard did not switch to a window"
  wait_for '! covers_screen' 100 || fail "$label: the wizard's window still covers the screen"
  restarts=$(log_count 'Restarting to apply configuration.')
  key Escape
  wait_for "[ \$(log_count 'Restarting to apply configuration.') -gt $restarts ]" ||
    fail "$label: leaving the wizard did not return to full screen"
  wait_for covers_screen 100 || fail "$label: back in full screen, the window is $(where)"
  close_program
}

echo "full screen: without a window manager"
full_screen_run bare
! window_manager_ready || fail "a window manager runs before openbox was started"

echo "full screen: under openbox"
openbox --sm-disable >"$home/openbox.log" 2>&1 &
wait_for window_manager_ready 100 || fail "openbox did not start: $(cat "$home/openbox.log")"
full_screen_run openbox
