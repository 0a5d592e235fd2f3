#!/usr/bin/env bash
# The build users run, checked as the tests are: the optimised programs and
# their program folders built as ./run builds them, the benchmark programs
# built (not run), and each program started from a fresh copy of its folder
# until it shows its main window (scripts/start-check.sh). Its own build
# folder, so that the program folders ./run lays out, with the user's
# declarations, are not touched; the compiler cache makes it cheap after
# ./run or an earlier check. ./test builds the programs here first, for the
# outside-in tests, and runs this check at its end.
set -euo pipefail
cd "$(dirname "$0")/.."
source ./scripts/env.sh
build="$SUITE_SOURCE_DIR/build/release-check"
suite_build_release "$build" "$build/dist" -DSUITE_BENCH=ON -- \
  vesk2010 vesk2010_dist gdlumo gdlumo_dist benchmarks
for programa in vesk2010 gdlumo; do
  ./scripts/start-check.sh "$build/dist/$programa" "$programa"
done
