#!/usr/bin/env bash
# Runs a program as a machine too busy to give it the CPU would: the program, and whatever it
# starts, is stopped for STOP_MS (300) out of every EVERY_MS (350) milliseconds until it ends.
# The exit status is the program's. A test that waits for a moment rather than for an event
# fails under it.
#
#   scripts/stop-and-go.sh build/tests/ui/ui_tst_sales_screen scansAreHandledInArrivalOrder
#   ROUNDS=20 scripts/stop-and-go.sh build/tests/ui/ui_tst_sales_screen   # 20 runs, counts the failures
set -u
stop_ms=${STOP_MS:-300}
every_ms=${EVERY_MS:-350}
rounds=${ROUNDS:-1}
if [ $# -eq 0 ] || [ "$stop_ms" -ge "$every_ms" ]; then
    echo "usage: [STOP_MS=300] [EVERY_MS=350] [ROUNDS=1] $0 program [arguments...]" >&2
    exit 2
fi

seconds() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }
go=$(seconds $((every_ms - stop_ms)))
stop=$(seconds "$stop_ms")

pid=
# On an interrupt the program's group goes too, and never stays stopped.
trap '[ -n "$pid" ] && { kill -TERM -- "-$pid"; kill -CONT -- "-$pid"; } 2>/dev/null; exit 130' INT TERM

run_once() {
    # A group of its own, so that the stops reach what the program starts. Without job control a
    # background job is no group leader, so setsid makes the group without another fork.
    setsid "$@" &
    pid=$!
    (
        while kill -0 "$pid" 2>/dev/null; do
            sleep "$go"
            kill -STOP -- "-$pid" 2>/dev/null || break
            sleep "$stop"
            kill -CONT -- "-$pid" 2>/dev/null || break
        done
    ) &
    local stutter=$!
    wait "$pid"
    local rc=$?
    kill "$stutter" 2>/dev/null
    wait "$stutter" 2>/dev/null
    # What the program started may still be in the group, stopped.
    kill -CONT -- "-$pid" 2>/dev/null
    pid=
    return $rc
}

if [ "$rounds" -eq 1 ]; then
    run_once "$@"
    exit $?
fi
failed=0
for ((i = 1; i <= rounds; i++)); do
    if run_once "$@" >"${TMPDIR:-/tmp}/stop-and-go.$$.log" 2>&1; then
        echo "round $i: passed"
    else
        failed=$((failed + 1))
        echo "round $i: FAILED"
        tail -n 30 "${TMPDIR:-/tmp}/stop-and-go.$$.log"
    fi
done
rm -f "${TMPDIR:-/tmp}/stop-and-go.$$.log"
echo "$((rounds - failed)) of $rounds passed"
[ "$failed" -eq 0 ]
