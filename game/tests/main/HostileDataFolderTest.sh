#!/usr/bin/env bash
# The program on data folders that fight back. Under a file size limit (RLIMIT_FSIZE) far below the
# length of its log, a write past the limit fails instead of ending the program: the log stops at the
# limit, a close request ends it with 0, and the settings and the profiles, which fit, are saved whole.
# With pipes named like the crash files, it starts without waiting for a writer to them, and leaves
# them as they are; with a pipe in the log's place it runs without a log instead of waiting for a reader.
# Arguments: the program folder, the closewindow helper, ryxtool, the fixture maker.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e-helpers.sh"

built_folder="$1"
closewindow="$2"
ryxtool="$3"
make_fixture="$4"
e2e_begin
program_folder="$home/program"
install_program "$program_folder" "$built_folder" "$make_fixture"

use_data_home "$home/limited"
limit=8192
log_size() { stat -c %s "$data/FVL.log" 2>/dev/null || echo 0; }
prlimit --fsize="$limit" -- "$program_folder/frostvale" -safe &
program=$!
wait_for "[ \$(log_size) -ge $limit ] || ! kill -0 $program 2>/dev/null" || fail "the log did not reach the limit"
kill -0 "$program" 2>/dev/null || { wait_for_exit "$program" status; fail "the program ended with $status at the limit"; }
close_program "$program"
[ "$(log_size)" -eq "$limit" ] || fail "the log holds $(log_size) bytes, not the limit's $limit"
for file in FVL.hst FVL.pro; do
  "$ryxtool" userdata "$data/$file" >/dev/null || fail "$file does not check out"
done
grep -qF "[Ryx]" "$data/FVL.cfg" || fail "FVL.cfg was not saved"

use_data_home "$home/pipes"
mkdir -p "$data"
mkfifo "$data/crash.FVL.log" "$data/crash.FVL.mdmp"
start_program
close_program
[ -p "$data/crash.FVL.log" ] && [ -p "$data/crash.FVL.mdmp" ] || fail "the pipes were replaced"
# A pipe in the log's place: the program runs without a log rather than waiting for a reader, so F9
# saves a screenshot and a close request ends it.
use_data_home "$home/log-pipe"
mkdir -p "$data"
mkfifo "$data/FVL.log"
"$program_folder/frostvale" -safe &
program=$!
screenshot >/dev/null
close_program "$program"
[ -p "$data/FVL.log" ] || fail "the log's pipe was replaced"
echo "hostile data folder: ok"
