#!/usr/bin/env bash
# Builds every benchmark program in the optimised build and runs those whose
# name contains the given text (all of them without one).
#   ./scripts/bench.sh            # all
#   ./scripts/bench.sh vesknet10  # the compression library's
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
source ./scripts/env.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSUITE_DIST_DIR="$(suite_programs_dir)" -DSUITE_BENCH=ON >/dev/null
cmake --build build/release -j "$(nproc)" --target benchmarks
find build/release/bench -type f -executable -name "*${1:-}*" | sort | while read -r program; do
  echo "== $program"
  "$program"
done
