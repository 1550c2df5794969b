#!/usr/bin/env bash
# Builds the reply fuzzer with clang and runs it for a bounded time.
# Usage: run_fuzz.sh SOURCE_DIR WORK_DIR SECONDS
set -euo pipefail
src=$1
work=$2
seconds=${3:-20}

command -v clang++ >/dev/null || { echo "clang++ is missing (scripts/setup installs it)" >&2; exit 1; }
mkdir -p "$work/corpus"

# shellcheck disable=SC2046
clang++ -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address \
    $(pkg-config --cflags Qt6Core) -I"$src/editor" \
    "$src/tests/fuzz/fuzz_uploadreply.cpp" "$src/editor/cuploadreply.cpp" \
    $(pkg-config --libs Qt6Core) -o "$work/fuzz_uploadreply"

# Seeds: a well-formed answer, odd escapes and a template with every placeholder.
printf '\x05http://127.0.0.1:8466/v/a\\r[url]\\r<a>\\rhttp://s\\rhttp://127.0.0.1:8466/a.png' \
    > "$work/corpus/answer"
printf '\x04[LINK] [FILE] [THUMBNAIL]\xffp\\\\rq\\nr\r\\r\0tail\\r127.0.0.1:8466/x' \
    > "$work/corpus/template"

"$work/fuzz_uploadreply" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$work/corpus"
