#!/usr/bin/env bash
# Runs the tests of a build folder with CTest, as ./test does, and then
# names every case that did not run as a passing case: failed, ended during
# it or never reached (its process ended early), skipped with its reason,
# or disabled. Arguments that select no test fail, and a case's own name
# given to -R is answered with the test that runs it.
#   scripts/run-tests.sh BUILD_FOLDER [CTEST ARGUMENTS...]
set -uo pipefail
build=$1
shift

listing=$(cd "$build" && ctest -N "$@") || { echo "$listing"; exit 1; }
if [ "$(sed -n 's/^Total Tests: //p' <<<"$listing")" = 0 ]; then
  echo "No test matches: $*" >&2
  # CTest runs the cases of a suite in groups named after the suite
  # (cmake/TestGroups.cmake), so a case's own name matches no test: name the
  # groups of the cases it matches.
  patterns=()
  while [ $# -gt 0 ]; do
    case $1 in
      -R | --tests-regex) [ $# -gt 1 ] && patterns+=("$2"); shift ;;
    esac
    shift
  done
  for pattern in "${patterns[@]}"; do
    (cd "$build" && ctest -N -V) | awk -v re="$pattern" '
      /Test command: .*suite_run_group "/ {
        line = $0
        sub(/^.*suite_run_group "/, "", line)
        sub(/"$/, "", line)
        # The group, its time limit, its program, its cases.
        n = split(line, word, /" "/)
        for (i = 4; i <= n; i++)
          if (word[i] ~ re && shown++ < 10)
            printf "  %s is run by the test %s: ./test -R '\''^%s$'\''; alone: %s --gtest_filter=%s\n", word[i], word[1], word[1], word[3], word[i]
      }' >&2
  done
  echo "Tests are named after their suite (TableTest, or TableTest:2 for its second group of cases)." >&2
  exit 1
fi

records=$(mktemp -d "${TMPDIR:-/tmp}/suite-cases.XXXXXX")
(cd "$build" && SUITE_TEST_RECORDS=$records ctest --output-on-failure --no-tests=error "$@")
status=$?
# The records the groups left (tests/support/runner/RunGroup.cpp), failures first.
shopt -s nullglob
files=("$records"/*.txt)
if [ ${#files[@]} -gt 0 ]; then
  echo
  echo "== Cases that did not run as passing cases, by test:"
  cat "${files[@]}"
else
  echo "== Every case of the tests run passed."
fi
rm -rf "$records"
exit $status
