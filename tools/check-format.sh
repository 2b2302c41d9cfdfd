#!/usr/bin/env bash
# Fails, naming the files, when a C++ source under version control is not
# formatted as .clang-format says. With --fix it formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi

# Many files to a clang-format, one per core: a process per file spent most
# of the step starting them. Every file out of shape is named in a
# diagnostic line "<file>:<line>:<column>: error: ...".
status=0
report=$(printf '%s\n' "${files[@]}" |
  xargs -P "$(nproc)" -n 40 clang-format --dry-run --Werror 2>&1 >/dev/null) || status=$?
mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' <<<"$report" | sort -u)
if [ "$status" -ne 0 ] && [ ${#unformatted[@]} -eq 0 ]; then
  echo "check-format: clang-format failed:" >&2
  echo "$report" >&2
  exit 1
fi
if [ ${#unformatted[@]} -ne 0 ]; then
  echo "check-format: not formatted (run tools/check-format.sh --fix):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
