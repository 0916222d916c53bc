#!/usr/bin/env bash
# "ryxtool play --serve" and "ryxtool join" as two processes on real sockets: the joining client
# receives the state the server sent, so both print one tree digest.
# Usage: LevelServeJoinTest.sh RYXTOOL MAKEFIXTURE WORK
set -euo pipefail
ryxtool="$1"
makefixture="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
"$makefixture" "$work/program"
"$ryxtool" newlevel "$work/new.lev" --program "$work/program"
"$ryxtool" play "$work/new.lev" --serve --timeout 60 --ticks 320 --program "$work/program" > "$work/serve.out" 2>&1 &
server=$!
trap 'kill "$server" 2> /dev/null || true' EXIT
address=""
for _ in $(seq 1 600); do
  address=$(sed -n 's/^listening //p' "$work/serve.out")
  [ -n "$address" ] && break
  sleep 0.1
done
if [ -z "$address" ]; then
  echo "the server did not listen:"; cat "$work/serve.out"; exit 1
fi
"$ryxtool" join "$address" --timeout 60 --ticks 10 --program "$work/program" > "$work/join.out"
wait "$server"
trap - EXIT
served=$(sed -n 's/^joined tree //p' "$work/serve.out")
joined=$(sed -n 's/^tree //p' "$work/join.out")
if [ -z "$served" ] || [ "$served" != "$joined" ]; then
  echo "server: '$served', client: '$joined'"; cat "$work/serve.out" "$work/join.out"; exit 1
fi
echo "one tree: $served"
