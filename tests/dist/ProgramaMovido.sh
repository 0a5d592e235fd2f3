#!/usr/bin/env bash
# A program folder works wherever it is copied: it carries Qt's Portuguese
# catalogue, and the program starts from the copy with the build folders out
# of reach and no engine folders in the environment.
# Usage: ProgramaMovido.sh <program folder> <program>
set -euo pipefail
origem=$1
programa=$2
destino=$(mktemp -d)
trap 'rm -rf "$destino"' EXIT
cp -a "$origem" "$destino/copia"
# Qt's Portuguese texts travel with the folder.
if [ ! -f "$destino/copia/translations/qtbase_pt_BR.qm" ]; then
  echo "$programa: translations/qtbase_pt_BR.qm is missing from the program folder" >&2
  exit 1
fi
unset FIREBIRD_LOCK FIREBIRD_TMP LD_LIBRARY_PATH
export QT_QPA_PLATFORM=offscreen TMPDIR="$destino"
# Still running after a few seconds means it started; a missing library ends
# it at once with the loader's message.
set +e
timeout 4 "$destino/copia/$programa" >"$destino/saida" 2>&1
status=$?
set -e
if [ "$status" -ne 124 ]; then
  echo "$programa ended with status $status:" >&2
  cat "$destino/saida" >&2
  exit 1
fi
if grep -q "error while loading shared libraries" "$destino/saida"; then
  cat "$destino/saida" >&2
  exit 1
fi
echo "1 passed, 0 failed"
