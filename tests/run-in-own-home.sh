#!/usr/bin/env bash
# Runs one test program in a home of its own, so that nothing it does can reach the person's own
# folders, and fails, naming the test, when the program leaves anything in that home's Documents
# folder or in Tindrel's data folder there: a test keeps to its own temporary folders.
#
#   run-in-own-home.sh <test name> <home> <program> [arguments...]
#
# TINDREL_TEST_LAUNCHER, when set, runs the program: `TINDREL_TEST_LAUNCHER=$PWD/scripts/stop-and-go.sh
# ctest` runs the suite as on a machine too busy to give it the CPU.
set -u
name=$1
home=$2
shift 2

rm -rf "$home"
mkdir -p "$home/data" "$home/config" "$home/cache"
export HOME="$home"
export XDG_DATA_HOME="$home/data"
export XDG_CONFIG_HOME="$home/config"
export XDG_CACHE_HOME="$home/cache"
# The person's own folder names (xdg-user-dirs) are read from the config home: none here, so the
# Documents folder is $HOME/Documents.
unset XDG_DOCUMENTS_DIR

${TINDREL_TEST_LAUNCHER:+"$TINDREL_TEST_LAUNCHER"} "$@"
rc=$?

left=()
for place in "$HOME/Documents" "$XDG_DATA_HOME/Kestrune Enterprises" "$HOME/.qttest"; do
    [ -e "$place" ] && left+=("$place")
done
if [ ${#left[@]} -gt 0 ]; then
    echo "$name left files in the home it was given ($home); a test keeps to its own temporary folders:" >&2
    for place in "${left[@]}"; do
        find "$place" -maxdepth 3 | head -n 20 | sed 's/^/  /' >&2
    done
    [ $rc -eq 0 ] && rc=1
elif [ $rc -eq 0 ]; then
    rm -rf "$home"
fi
exit $rc
