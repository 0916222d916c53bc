# shellcheck shell=bash
# Helpers of the benchmark scripts that measure a running program against a reference; sourced by them.

# Waits for a condition, checked every twentieth of a second for at most 30 seconds.
wait_for() {
  local what="$1" tries=600
  until eval "$what"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.05
  done
}

# The CPU seconds (user + system) a process has spent so far, from /proc.
cpu_seconds() {
  local fields
  read -r -a fields <<<"$(sed 's/.*) //' "/proc/$1/stat")"
  awk -v u="${fields[11]}" -v s="${fields[12]}" -v t="$(getconf CLK_TCK)" 'BEGIN { printf "%.3f\n", (u + s) / t }'
}
