# Environment shared by ./run and ./test (sourced, not run).
# Extended by the layers that need process-wide settings.

# Embedded database engine: its lock and temporary files go to a folder of our
# own, so that no server installation or system-wide folder is needed; the
# lock folder, as the programs choose it (FbEnvironment.h), in the user's
# runtime folder when there is one. The engine, its plugins and its messages
# come from the Debian packages.
if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -d "$XDG_RUNTIME_DIR" ] && [ -O "$XDG_RUNTIME_DIR" ] &&
  [ -w "$XDG_RUNTIME_DIR" ] && [ -x "$XDG_RUNTIME_DIR" ]; then
  _suite_lock="$XDG_RUNTIME_DIR/suite-firebird/lock"
else
  _suite_lock="${TMPDIR:-/tmp}/suite-firebird-$(id -u)/lock"
fi
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-$_suite_lock}"
unset _suite_lock
export FIREBIRD_TMP="${FIREBIRD_TMP:-${TMPDIR:-/tmp}/suite-firebird-$(id -u)/tmp}"
mkdir -p "$FIREBIRD_LOCK" "$FIREBIRD_TMP" 2>/dev/null || true

# Sanitizer options of the test builds: leaks inside system libraries (the
# engine's client keeps process-wide buffers until exit, fonts, Qt plugins)
# are listed in tests/lsan.supp; undefined behaviour stops the test.
_suite_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:detect_odr_violation=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$_suite_root/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export SUITE_SOURCE_DIR="$_suite_root"
unset _suite_root

# Compiler cache, kept outside the checkout (ccache's own folder), so that a
# fresh clone, a deleted build folder or a second checkout compiles only what
# no earlier build compiled. Paths inside the checkout are hashed relative to
# it, and the build folder is left out of the hash (it only names the folder
# in the debug information), so every clone shares one cache. The size holds
# both builds of ./test, the sanitizer one and the optimised one, with room
# for a few changes; the cache forgets the oldest files beyond it.
export CCACHE_BASEDIR="$SUITE_SOURCE_DIR" CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# The configure options that build through the cache, when it is there.
suite_cache_options() {
  if command -v ccache >/dev/null; then
    echo "-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
  fi
}

# The optimised build, the one users run: ./run, the benchmarks and the
# check of ./test build through here, so that they build alike.
#   suite_build_release BUILD_FOLDER PROGRAMS_FOLDER [CONFIGURE OPTIONS] -- TARGETS...
suite_build_release() {
  local build=$1 dist=$2
  shift 2
  local options=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  # shellcheck disable=SC2046
  cmake -S "$SUITE_SOURCE_DIR" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSUITE_DIST_DIR="$dist" $(suite_cache_options) "${options[@]}" >/dev/null
  cmake --build "$build" -j "$(nproc)" --target "$@"
}

# Where the optimised build lays the program folders, which hold the user's
# declarations: $SUITE_PROGRAMS when set, else where that build laid them
# last, else build/dist.
suite_programs_dir() {
  local dist=${SUITE_PROGRAMS:-}
  local cache="$SUITE_SOURCE_DIR/build/release/CMakeCache.txt"
  if [ -z "$dist" ] && [ -f "$cache" ]; then
    dist=$(sed -n 's/^SUITE_DIST_DIR:PATH=//p' "$cache")
  fi
  realpath -m "${dist:-$SUITE_SOURCE_DIR/build/dist}"
}
:
