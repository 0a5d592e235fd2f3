#!/usr/bin/env bash
# Builds every benchmark program in the optimised build and runs those whose
# name contains the given text (all of them without one).
#   ./scripts/bench.sh            # all
#   ./scripts/bench.sh vesknet10  # the compression library's
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
source ./scripts/env.sh
suite_build_release build/release "$(suite_programs_dir)" -DSUITE_BENCH=ON -- benchmarks
find build/release/bench -type f -executable -name "*${1:-}*" | sort | while read -r program; do
  echo "== $program"
  "$program"
done
