#!/usr/bin/env bash
# Fails when a C++ source of the project is not formatted as .clang-format says,
# and names each file that is not.
# Usage: check_format.sh CLANG_FORMAT SOURCE_DIR
set -euo pipefail
clang_format=$1
cd "$2"
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h')
"$clang_format" --dry-run -Werror "${files[@]}"
