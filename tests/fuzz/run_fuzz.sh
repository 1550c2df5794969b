#!/usr/bin/env bash
# Builds one fuzzer with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs it for a bounded time.
# Usage: run_fuzz.sh SOURCE_DIR WORK_DIR SECONDS [uploadreply|storedsettings]
set -euo pipefail
src=$1
work=$2
seconds=${3:-20}
target=${4:-uploadreply}

command -v clang++ >/dev/null || { echo "clang++ is missing (scripts/setup installs it)" >&2; exit 1; }
corpus=$work/corpus-$target
mkdir -p "$corpus"

# Any undefined behaviour ends the run as a finding, as a crash does.
sanitize=(-fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
options=()
case $target in
uploadreply)
    modules=(Qt6Core)
    sources=("$src/editor/upload/cuploadreply.cpp")
    # Seeds: a well-formed answer, odd escapes and a template with every placeholder.
    printf '\x05http://127.0.0.1:8466/v/a\\r[url]\\r<a>\\rhttp://s\\rhttp://127.0.0.1:8466/a.png' \
        > "$corpus/answer"
    printf '\x04[LINK] [FILE] [THUMBNAIL]\xffp\\\\rq\\nr\r\\r\0tail\\r127.0.0.1:8466/x' \
        > "$corpus/template"
    ;;
storedsettings)
    modules=(Qt6Widgets)
    sources=("$src/editor/settings/cstoredsettings.cpp" "$src/editor/ui/cwindowplacement.cpp"
             "$src/editor/upload/cuploadreply.cpp")
    # Seeds: a file as the program writes it; nothing at the ends of the range.
    cp "$src/tests/fuzz/storedsettings.conf" "$corpus/written"
    options=(-dict="$src/tests/fuzz/storedsettings.dict")
    ;;
*)
    echo "unknown fuzzer: $target" >&2
    exit 1
    ;;
esac

# shellcheck disable=SC2046
clang++ -std=c++17 -g -O1 -fPIC "${sanitize[@]}" \
    $(pkg-config --cflags "${modules[@]}") -I"$src/editor" \
    "$src/tests/fuzz/fuzz_$target.cpp" "${sources[@]}" \
    $(pkg-config --libs "${modules[@]}") -o "$work/fuzz_$target"

UBSAN_OPTIONS=print_stacktrace=1 \
"$work/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/" "${options[@]}" "$corpus"
