#!/usr/bin/env bash
# A laid-out program folder works wherever it is copied: every library its
# programs need is in it, it carries Qt's Portuguese catalogue, and the
# program starts from a copy, with the build folders out of reach and no
# engine folders in the environment, shows its main window on a virtual
# display and ends when told to.
# Usage: scripts/start-check.sh <program folder> <program>
set -euo pipefail
origem=$1
programa=$2
case "$programa" in
  vesk2010) titulo='"Vesk 2010"' ;;
  gdlumo) titulo='"GDLumo' ;;
  *) echo "start-check: unknown program $programa" >&2; exit 2 ;;
esac
# How long the program may take to show its window before the check gives
# up: far more than any start needs, even under the sanitizers on a loaded
# machine; the check passes as soon as the window shows.
limite=${SUITE_START_LIMIT:-300}

destino=$(mktemp -d)
xvfb=""
pid=""
fim() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$destino"
}
trap fim EXIT
falha() {
  echo "$programa: $*" >&2
  if [ -s "$destino/saida" ]; then
    echo "--- what the program wrote:" >&2
    cat "$destino/saida" >&2
  fi
  exit 1
}

cp -a "$origem" "$destino/copia"
[ -x "$destino/copia/$programa" ] || falha "the program folder $origem has no $programa"
[ -f "$destino/copia/translations/qtbase_pt_BR.qm" ] ||
  falha "translations/qtbase_pt_BR.qm is missing from the program folder"

unset FIREBIRD_LOCK FIREBIRD_TMP LD_LIBRARY_PATH LD_PRELOAD
# Every program and library in the folder finds what it links, from the
# folder itself or from the system.
while IFS= read -r -d '' arquivo; do
  [ "$(head -c 4 "$arquivo" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  if ! dependencias=$(ldd "$arquivo" 2>&1); then
    falha "ldd cannot read ${arquivo#"$destino/copia/"}: $dependencias"
  fi
  if faltam=$(grep 'not found' <<<"$dependencias"); then
    falha "${arquivo#"$destino/copia/"} needs libraries the folder lacks:
$faltam"
  fi
done < <(find "$destino/copia" -type f -print0)

# A display of its own: Xvfb writes its number once it accepts connections.
mkdir -p "$destino/home" "$destino/tmp"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$destino/tela" 2>"$destino/xvfb" &
xvfb=$!
for _ in $(seq 600); do
  [ -s "$destino/tela" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$destino/xvfb" >&2; falha "the virtual display did not start"; }
  sleep 0.1
done
[ -s "$destino/tela" ] || falha "the virtual display did not start"
export DISPLAY=":$(tr -dc 0-9 <"$destino/tela")"

HOME="$destino/home" XDG_CONFIG_HOME="$destino/home/.config" TMPDIR="$destino/tmp" \
  QT_QPA_PLATFORM=xcb "$destino/copia/$programa" >"$destino/saida" 2>&1 &
pid=$!

janela_visivel() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | grep -F " $titulo" | awk '{print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
  done
  return 1
}
inicio=$SECONDS
until janela_visivel; do
  if ! kill -0 "$pid" 2>/dev/null; then
    set +e; wait "$pid"; status=$?; set -e
    pid=""
    falha "ended with status $status before it showed its main window"
  fi
  (( SECONDS - inicio < limite )) || falha "showed no main window in $limite s"
  sleep 0.2
done

# Told to end as the session's end tells it; it ends by itself.
kill -TERM "$pid"
inicio=$SECONDS
while kill -0 "$pid" 2>/dev/null && (( SECONDS - inicio < limite )); do sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then
  falha "did not end in $limite s after SIGTERM"
fi
set +e; wait "$pid"; status=$?; set -e
pid=""
# 143: ended by the signal itself, for a program that leaves it to the system.
if [ "$status" -ne 0 ] && [ "$status" -ne 143 ]; then
  falha "ended with status $status after SIGTERM"
fi
if grep -q "error while loading shared libraries" "$destino/saida"; then
  falha "the loader complained"
fi
echo "$programa: started from a copy of its folder, showed its main window and ended"
