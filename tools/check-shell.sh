#!/usr/bin/env bash
# Fails, naming each finding, when shellcheck finds anything in a shell
# script under version control (every *.sh, and the scripts without the
# ending that start with a shell's #!). Sourced files are followed from the
# folder of the script that sources them, as the scripts do (.shellcheckrc).
set -euo pipefail
cd "$(dirname "$0")/.."

files=()
while IFS= read -r f; do
  case $f in
  *.sh) files+=("$f") ;;
  *) if head -n 1 "$f" 2>/dev/null | grep -qE '^#!.*\b(ba|da)?sh$'; then files+=("$f"); fi ;;
  esac
done < <(git ls-files)

if ! shellcheck "${files[@]}"; then
  echo "check-shell: shellcheck has findings (above); a directive that silences one says why" >&2
  exit 1
fi
echo "check-shell: ${#files[@]} scripts clean"
