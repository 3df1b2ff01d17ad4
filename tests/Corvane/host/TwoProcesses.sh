#!/usr/bin/env bash
# Runs two users of the temporary folder at once, since a Windows test program cannot start
# another here: the first waits on its input until the second has ended.
#
#   TwoProcesses.sh [EMULATOR] PROGRAM
set -euo pipefail

fifo=$(mktemp -u)
mkfifo "$fifo"
trap 'rm -f "$fifo"' EXIT

"$@" --gtest_brief=1 --gtest_filter=TempFolderAcrossProcesses.FirstUser <"$fifo" &
first=$!
exec 3>"$fifo"

status=0
"$@" --gtest_brief=1 --gtest_filter=TempFolderAcrossProcesses.SecondUser || status=$?
echo "the second has ended" >&3
exec 3>&-
wait "$first" || status=$?
exit "$status"
