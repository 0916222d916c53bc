#!/usr/bin/env bash
# The online screens in the real program under a virtual X server, against the loopback server: crash
# files from an earlier run bring up the crash report; its wizard tests the connection (a signed reply
# with a message and a master server), the country is chosen, the files are uploaded by their names
# and are gone after Finish. A failing upload, then Cancel, keeps them. Quitting while a request waits
# on a silent server ends the program with 0 at once. The high-score table of a prepared FVL.hst is
# uploaded as ryxtool writes it, and reset.
# Arguments: the program folder, ryxtool, the fixture maker, the loopback server, the closewindow helper.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e-helpers.sh"

built_folder="$1"
ryxtool="$2"
make_fixture="$3"
server="$4"
closewindow="$5"
e2e_begin
program_folder="$home/program"
install_program "$program_folder" "$built_folder" "$make_fixture"
use_data_home "$home/data"
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
mkdir -p "$data"

# Starts the loopback server with the options given; its address in $address.
start_server() {
  rm -rf "$home/requests" "$home/port"
  mkdir -p "$home/requests"
  "$server" "$home/port" "$home/requests" "$@" &
  server_pid=$!
  wait_for "[ -s '$home/port' ]" || fail "the loopback server did not start"
  address="http://127.0.0.1:$(cat "$home/port")"
}

stop_server() {
  kill "$server_pid"
  wait "$server_pid" || true
}

# Starts the program on the web service at $address and measures its window.
start_online_program() {
  printf '[Online]\nwebService=%s\n' "$address" >"$data/FVL.cfg"
  start_program
  wait_for "xdotool search --pid $program --name Frostvale >/dev/null 2>&1" || fail "no window"
  window_geometry || fail "no window"
}

envelope() {
  python3 - "$1" <<'PY'
import hashlib, struct, sys
payload = sys.argv[1].encode().replace(b"\\n", b"\r\n")
sys.stdout.buffer.write(struct.pack("<II", 0x01020304, len(payload)) + hashlib.md5(payload).digest() + payload)
PY
}

next_button=(305 -200)
cancel_button=(-305 -200)
middle_button=(0 -200)
# "Yes" of the reset's question, whose box sits at the centre.
question_yes=(-85 -34)

# 1. Crash report, network wizard, country, upload, Finish.
echo crashed >"$data/crash.FVL.log"
head -c 3000 /dev/urandom >"$data/crash.FVL.mdmp"
"$ryxtool" userdata "$data/FVL.hst" --set bFullScreen=false || fail "could not prepare FVL.hst"
envelope 'masterServer=10.0.0.1:5000\nmessage=Hello from the test\n' >"$home/signed"
printf 'Report received\n' >"$home/received"
start_server --reply /fvl/nettest.php 200 "$home/signed" --reply /fvl/crashreport.php 200 "$home/received"
start_online_program
wait_for "log_has '> An error report has been found on your computer.'" || fail "no crash report screen"
log_has "> you'll need to run the network wizard first." || fail "the wizard is not asked for"
click "${middle_button[@]}"
wait_for "log_has '> This wizard will help you set up your network.'" || fail "no network wizard"
click "${next_button[@]}"
wait_for "log_has '> Hello from the test'" || fail "the wizard did not show the service's message"
log_has "> Connection test was successful." || fail "no success line"
click "${next_button[@]}"
point_at 128 0
xdotool type --delay 150 n
click "${next_button[@]}"
wait_for "[ -f '$home/requests/0.head' ]" || fail "no connection test request"
click "${next_button[@]}"
wait_for "log_has '> Report received'" || fail "the crash report was not sent"
wait_for "[ -f '$home/requests/1.head' ]" || fail "the server kept no crash report"
grep -qF 'POST /fvl/crashreport.php' "$home/requests/1.head" || fail "the report went elsewhere"
for part in 'name="crashLog"; filename="crash.FVL.log"' 'name="crashMiniDump"; filename="crash.FVL.mdmp"'; do
  grep -qaF "$part" "$home/requests/1.body" || fail "no part $part"
done
[ -f "$data/crash.FVL.log" ] || fail "the crash files went before Finish"
click "${next_button[@]}"
wait_for "[ ! -f '$data/crash.FVL.log' ] && [ ! -f '$data/crash.FVL.mdmp' ]" || fail "the crash files stayed"
close_program
settings="$("$ryxtool" userdata "$data/FVL.hst")"
for line in 'bNetworkConfigured = true' 'countryCode = "NA"' 'countryIndex = 154' \
  'masterServerAddress = family 2, 10.0.0.1 port 5000'; do
  grep -qF "$line" <<<"$settings" || fail "no '$line' in FVL.hst"
done
stop_server

# 2. A failing upload, then Cancel: the files stay.
echo crashed >"$data/crash.FVL.log"
start_server --reply /fvl/crashreport.php 500 "$home/received"
start_online_program
wait_for "log_has '> An error report has been found on your computer.'" || fail "no crash report screen"
click "${next_button[@]}"
wait_for "log_has '> Failed with HTTP status code 500'" || fail "no failure shown"
click "${cancel_button[@]}"
close_program
[ -f "$data/crash.FVL.log" ] || fail "the crash log went after a failed upload"
stop_server

# 3. Quitting while a request waits on a silent server.
start_server --silent /fvl/crashreport.php
start_online_program
wait_for "log_has '> An error report has been found on your computer.'" || fail "no crash report screen"
click "${next_button[@]}"
wait_for "[ -f '$home/requests/0.head' ]" || fail "no request reached the silent server"
"$closewindow" Frostvale || fail "no window to close"
wait_for_exit "$program" status 150
[ "$status" -eq 0 ] || fail "exit code $status while a request waited"
[ -f "$data/crash.FVL.log" ] || fail "the crash log went with an abandoned upload"
stop_server
rm -f "$data"/crash.FVL.*

# 4. The high-score table of a prepared FVL.hst: uploaded as ryxtool writes it, then reset.
"$ryxtool" userdata "$data/FVL.hst" --set "highScores[3].name=Ann" "highScores[3].points=12345" \
  "highScores[3].timeSeconds=75" "highScores[3].score=873" bNetworkConfigured=true || fail "could not prepare the table"
printf 'Scores stored\n' >"$home/stored"
start_server --reply /fvl/highscoreupload.php 200 "$home/stored"
start_online_program
skip_to_main_menu
enter_name Tester
click 0 -100
click 257 -200
click 0 50
wait_for "log_has '> Your data will now be uploaded'" || fail "no upload screen"
click "${next_button[@]}"
wait_for "log_has '> Scores stored'" || fail "the scores were not uploaded"
"$ryxtool" online body scores "$data/FVL.hst" >"$home/expected-body"
cmp -s "$home/requests/0.body" "$home/expected-body" || fail "the uploaded table differs from ryxtool's"
click "${next_button[@]}"
click 0 -50
click "${question_yes[@]}"
close_program
settings="$("$ryxtool" userdata "$data/FVL.hst")"
grep -qF 'highScores[3].points = 0' <<<"$settings" || fail "the table was not reset"
grep -qF 'highScores[3].name = ""' <<<"$settings" || fail "the name stayed after the reset"
stop_server
echo "online screens: ok"
