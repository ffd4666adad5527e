#!/usr/bin/env bash
# Runs the tests of a Windows build under wine: CTest's, then the game at a
# console (windows_console_test.sh). Wine runs in a prefix of its own,
# BUILD_DIR/wine, made on the first run; at the end only that prefix's server
# is stopped, so other uses of wine on the machine go on.
#   run_windows_tests.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
tests=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=$build/wine WINEDEBUG=-all
trap 'wineserver -k 2> /dev/null || true' EXIT
# wine's server would inherit CTest's output pipe and hold every test up:
# started first and apart, it inherits nothing.
mkdir -p "$WINEPREFIX"  # the server starts only in a folder that is there
setsid wineserver -p < /dev/null > /dev/null 2>&1 || true  # it may run already
wine wineboot < /dev/null > "$build/wineboot.log" 2>&1 || { cat "$build/wineboot.log"; exit 1; }
ctest --test-dir "$build" --output-on-failure --timeout 300
bash "$tests/windows_console_test.sh" "$build/dice-guess.exe"
