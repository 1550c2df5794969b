#!/usr/bin/env bash
# Fails when a text that the code passes to the translation functions has no
# finished translation in one of the committed .ts files, and names each one.
# Usage: check_translations.sh LUPDATE SOURCE_DIR TS_FILE...
set -euo pipefail

lupdate=$1
source_dir=$2
shift 2

# Captions that are replaced as the settings form loads by texts that are
# never translated, so they need no translation of their own.
left_out=$'CSettings\tSettings...\nCSettings\tx1 Turbo'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for ts in "$@"; do
    name=$(basename "$ts")
    merged=$work/$name
    cp "$ts" "$merged"
    # Merging into a copy keeps every finished translation and marks each text
    # the code has and the file lacks as unfinished; texts the code no longer
    # has are dropped, since they do no harm.
    "$lupdate" -silent -locations none -no-obsolete \
        "$source_dir/editor" "$source_dir/shell" "$source_dir/main.cpp" -ts "$merged" \
        >"$work/lupdate.log" 2>&1 || { cat "$work/lupdate.log"; exit 2; }

    missing=$(awk -v left_out="$left_out" '
        function unescape(s) {
            gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
            gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s)
            return s
        }
        BEGIN {
            n = split(left_out, lines, "\n")
            for (i = 1; i <= n; i++) skip[lines[i]] = 1
        }
        /<name>/ { ctx = $0; sub(/.*<name>/, "", ctx); sub(/<\/name>.*/, "", ctx) }
        /<source>/ { insrc = 1; src = ""; first = 1; sub(/.*<source>/, "") }
        insrc {
            line = $0
            done = sub(/<\/source>.*/, "", line)
            src = first ? line : src "\n" line
            first = 0
            if (done) { insrc = 0; src = unescape(src) }
            next
        }
        /<translation/ {
            unfinished = ($0 ~ /type="unfinished"/) || ($0 ~ /<translation><\/translation>/) \
                         || ($0 ~ /<translation\/>/)
            if (unfinished && !((ctx "\t" src) in skip))
                printf "  [%s] \"%s\"\n", ctx, src
        }
    ' "$merged")
    if [[ -n $missing ]]; then
        echo "$name lacks finished translations for:"
        echo "$missing"
        status=1
    fi
done
exit $status
