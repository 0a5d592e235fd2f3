# Environment shared by ./run and ./test (sourced, not run).
# Extended by the layers that need process-wide settings.

# Embedded database engine: its lock and temporary files go to a folder of our
# own, so that no server installation or system-wide folder is needed; the
# lock folder, as the programs choose it (FbEnvironment.h), in the user's
# runtime folder when there is one, else under the temporary folder, each
# taken only when it is this user's alone (made 0700; refused when another
# user owns it or others may write in it), else in the user's cache folder,
# else in a new folder of this shell's own. The engine, its plugins and its
# messages come from the Debian packages.
# _suite_own_folder TOP FOLDER: TOP and the folders from it down to FOLDER
# made 0700 where missing, each a plain folder of this user that no one
# else may write in (then closed to others); fails otherwise.
_suite_own_folder() {
  local top="$1" folder="$2" d rest mode
  [ -n "$top" ] && [ -n "$folder" ] || return 1
  mkdir -p "$(dirname "$top")" 2>/dev/null
  d="$top"
  rest="${folder#"$top"}"
  while :; do
    [ -e "$d" ] || [ -L "$d" ] || mkdir -m 0700 "$d" 2>/dev/null || return 1
    [ -d "$d" ] && [ ! -L "$d" ] && [ -O "$d" ] || return 1
    mode="$(stat -c %a "$d")" || return 1
    [ $((8#$mode & 8#022)) -eq 0 ] || return 1
    chmod go-rwx "$d" || return 1
    [ -n "$rest" ] || break
    rest="${rest#/}"
    d="$d/${rest%%/*}"
    case "$rest" in */*) rest="${rest#*/}" ;; *) rest="" ;; esac
  done
}
_suite_tmp="${TMPDIR:-/tmp}/suite-firebird-$(id -u)"
_suite_cache=""
if [ -n "${XDG_CACHE_HOME:-}" ]; then _suite_cache="$XDG_CACHE_HOME/suite-firebird"
elif [ -n "${HOME:-}" ]; then _suite_cache="$HOME/.cache/suite-firebird"; fi
if [ -z "${FIREBIRD_LOCK:-}" ]; then
  if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -d "$XDG_RUNTIME_DIR" ] && [ ! -L "$XDG_RUNTIME_DIR" ] &&
    [ -O "$XDG_RUNTIME_DIR" ] && [ $((8#$(stat -c %a "$XDG_RUNTIME_DIR") & 8#077)) -eq 0 ] &&
    [ -w "$XDG_RUNTIME_DIR" ] && [ -x "$XDG_RUNTIME_DIR" ] &&
    _suite_own_folder "$XDG_RUNTIME_DIR/suite-firebird" "$XDG_RUNTIME_DIR/suite-firebird/lock"; then
    FIREBIRD_LOCK="$XDG_RUNTIME_DIR/suite-firebird/lock"
  elif _suite_own_folder "$_suite_tmp" "$_suite_tmp/lock"; then
    FIREBIRD_LOCK="$_suite_tmp/lock"
  elif _suite_own_folder "$_suite_cache" "$_suite_cache/lock"; then
    FIREBIRD_LOCK="$_suite_cache/lock"
  else
    FIREBIRD_LOCK="$(mktemp -d "${TMPDIR:-/tmp}/suite-firebird-$(id -u)-XXXXXX")/lock" && mkdir -m 0700 "$FIREBIRD_LOCK"
  fi
fi
export FIREBIRD_LOCK
if [ -z "${FIREBIRD_TMP:-}" ]; then
  if _suite_own_folder "$_suite_tmp" "$_suite_tmp/tmp"; then
    FIREBIRD_TMP="$_suite_tmp/tmp"
  elif _suite_own_folder "$_suite_cache" "$_suite_cache/tmp"; then
    FIREBIRD_TMP="$_suite_cache/tmp"
  else
    FIREBIRD_TMP="$(mktemp -d "${TMPDIR:-/tmp}/suite-firebird-$(id -u)-XXXXXX")/tmp" && mkdir -m 0700 "$FIREBIRD_TMP"
  fi
fi
export FIREBIRD_TMP
mkdir -p "$FIREBIRD_LOCK" "$FIREBIRD_TMP" 2>/dev/null || true
unset _suite_tmp _suite_cache
unset -f _suite_own_folder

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
