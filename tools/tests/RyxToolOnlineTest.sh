#!/usr/bin/env bash
# ryxtool online and userdata --set: the exact bodies, the reading of a connection-test reply and real
# requests to the loopback server. Arguments: ryxtool, the loopback server program.
set -euo pipefail

ryxtool="$1"
server="$2"
work="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
export XDG_DATA_HOME="$work/data"
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY

fail() {
  echo "FAIL: $*"
  exit 1
}

size_of() { "$ryxtool" online body "$@" | wc -c; }

[ "$(size_of nettest)" -eq 451 ] || fail "nettest body of $(size_of nettest) bytes"

"$ryxtool" userdata FVL.hst --set "highScores[3].name=Ann" "highScores[3].points=12345" \
  "highScores[3].timeSeconds=75" "highScores[3].score=873" || fail "userdata --set on a missing file"
settings="$("$ryxtool" userdata FVL.hst)"
for line in 'highScores[3].name = "Ann"' 'highScores[3].points = 12345' '(signed and valid)'; do
  grep -qF "$line" <<<"$settings" || fail "no '$line' after --set"
done
status=0
"$ryxtool" userdata FVL.hst --set nosuchfield=1 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "an unknown field gave $status"
[ "$(size_of scores FVL.hst)" -eq 3679 ] || fail "score body of $(size_of scores FVL.hst) bytes"
"$ryxtool" online body scores FVL.hst | tail -c +560 | head -c 3072 >record
[ "$(tail -c +17 record | head -c 3)" = "FVL" ] || fail "the record does not start with the settings at 16"

mkdir crash
head -c 1234567 /dev/zero >crash/crash.FVL.mdmp
[ "$(size_of crash crash)" -eq 1235187 ] || fail "crash body of $(size_of crash crash) bytes"
echo log >crash/crash.FVL.log
echo jpg >crash/crash.FVL.jpg
echo net >crash/crash.FVL.net
order="$("$ryxtool" online body crash crash | grep -ao 'name="crash[A-Za-z]*"; filename="[^"]*"' | tr '\n' ' ')"
expected='name="crashLog"; filename="crash.FVL.log" name="crashMiniDump"; filename="crash.FVL.mdmp" name="crashScreenshot"; filename="crash.FVL.jpg" name="crashNetTraffic"; filename="crash.FVL.net" '
[ "$order" = "$expected" ] || fail "crash parts: $order"

printf 'OK' >ok
[ "$("$ryxtool" online reply ok)" = "$(printf 'show: OK\nmasterServer = 0.0.0.0:0')" ] || fail "reply OK"
printf '\001OK' >unprintable
grep -qx 'log: Received unprintable reply!' <("$ryxtool" online reply unprintable) || fail "unprintable reply"

printf 'Thanks\r\nfor the scores\r\n' >thanks
"$server" port requests --reply /fvl/highscoreupload.php 200 thanks --reply /fvl/nettest.php 500 thanks &
server_pid=$!
mkdir -p requests
tries=100
until [ -s port ] || [ "$tries" -eq 0 ]; do
  tries=$((tries - 1))
  sleep 0.1
done
address="http://127.0.0.1:$(cat port)"
[ "$("$ryxtool" online send "$address" scores FVL.hst)" = "$(printf 'state 3\nThanks\nfor the scores')" ] ||
  fail "send scores"
# The server writes a request's files after answering it: its head comes last.
tries=100
until [ -e requests/0.head ] || [ "$tries" -eq 0 ]; do
  tries=$((tries - 1))
  sleep 0.1
done
"$ryxtool" online body scores FVL.hst >sent
cmp -s requests/0.body sent || fail "the server got another body"
status=0
output="$("$ryxtool" online send "$address" nettest --timeout 5)" || status=$?
[ "$status" -eq 1 ] && [ "$output" = "$(printf 'state 2\nFailed with HTTP status code 500')" ] ||
  fail "send to a failing page: $status $output"
echo "ryxtool online: ok"
