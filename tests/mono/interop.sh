#!/usr/bin/env bash
# The save file against the runtime's own serializer (Mono): it reads the save the game
# writes (tests/data/nrbf/game_save.nrbf) and writes one that `grimhold --check-save` reads.
set -euo pipefail
grimhold=$1
source=$2
if ! command -v mcs >/dev/null || ! command -v mono >/dev/null; then
  echo "Mono is missing: tools/setup.sh installs it (apt-get install mono-mcs mono-runtime)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mcs -nologo -out:"$work/Grimhold.exe" "$source/tests/mono/SaveInterop.cs"
mono "$work/Grimhold.exe" "$source/tests/data/nrbf/game_save.nrbf" "$work/runtime.snap"
"$grimhold" --check-save "$work/runtime.snap" > "$work/contents.txt"
cat "$work/contents.txt"
expect() {
  grep -qxF "$1" "$work/contents.txt" || { echo "missing: $1" >&2; exit 1; }
}
expect "M-count  Runtime.count = Int32 7"
expect "M-position  Runtime.position = [Single 4, Single 5, Single 6]"
expect "M-items  Runtime.items = [Grimhold.InventorySystem.ItemState {Id: \"E_Bottle\", ItemGuid: \"M-b\", UsageCount: Int32 3}, null]"
expect "__level  SaveSystem.ActiveLevel = \"Level_E\""
echo "save interoperability passed"
