#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the tree is not as the root .clang-format writes it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mapfile -t sources < <(git -C "$here" ls-files --cached --others --exclude-standard '*.cpp' '*.h')
unformatted=()
for f in "${sources[@]}"; do
  [ -f "$here/$f" ] || continue
  clang-format --dry-run -Werror "$here/$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "not formatted (clang-format -i FILE mends it):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
