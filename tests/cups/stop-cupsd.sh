#!/usr/bin/env bash
# Stops the scheduler that start-cupsd.sh started in folder $1, by its own process id.
set -uo pipefail

dir="${1:?usage: stop-cupsd.sh FOLDER}"
pidfile="$dir/cupsd.pid"
[ -f "$pidfile" ] || exit 0
pid="$(cat "$pidfile")"
rm -f "$pidfile"
# Only a cupsd that this folder's configuration started.
if [ -n "$pid" ] && grep -q "$dir/conf/cupsd.conf" "/proc/$pid/cmdline" 2>/dev/null; then
  kill "$pid" 2>/dev/null
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || exit 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null
fi
exit 0
