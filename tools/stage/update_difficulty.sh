#!/usr/bin/env bash
# Writes the difficulty table — the straight walk and the bot's play of
# every stage, 20 seeds each — into resources/DIFFICULTY.md and the README's
# "Stages and difficulty" section, from `puddlestep-stage solve --markdown`
# of a build (default build/release; an optimised build takes a few minutes).
# Run it after changing the data files; the tests compare both with solve.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build/release}
tool="$build/bin/puddlestep-stage"
if [ ! -x "$tool" ]; then
  echo "update_difficulty: no $tool; build the target puddlestep-stage first" >&2
  exit 2
fi

table=$(mktemp)
trap 'rm -f "$table"' EXIT
"$tool" solve --markdown --resources resources >"$table"
cp "$table" resources/DIFFICULTY.md

# The README holds the same table between these two lines.
python3 - "$table" README.md <<'PY'
import sys
table = open(sys.argv[1], encoding="utf-8").read()
path = sys.argv[2]
text = open(path, encoding="utf-8").read()
start_marker = "<summary>Difficulty table</summary>\n\n"
end_marker = "\n</details>"
start = text.index(start_marker) + len(start_marker)
end = text.index(end_marker, start)
open(path, "w", encoding="utf-8").write(text[:start] + table + text[end:])
PY
echo "update_difficulty: resources/DIFFICULTY.md and README.md written"
