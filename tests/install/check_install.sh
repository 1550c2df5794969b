#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the program, its menu
# entry and its icon; the entry must also pass desktop-file-validate when the
# tool is there.
# Usage: check_install.sh CMAKE BUILD_DIR SOURCE_ICON
set -euo pipefail

cmake=$1
build=$2
source_icon=$3

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1 ||
    { cat "$prefix/install.log"; exit 1; }

status=0
fail() { echo "FAIL: $*"; status=1; }

program=$prefix/bin/quorvane
entry=$prefix/share/applications/quorvane.desktop
icon=$prefix/share/icons/hicolor/32x32/apps/quorvane.png

[[ -x $program ]] || fail "no executable $program"
[[ -f $entry ]] || fail "no desktop entry $entry"
[[ -f $icon ]] || fail "no icon $icon"
[[ ! -f $icon ]] || cmp -s "$icon" "$source_icon" || fail "the icon is not the tray picture"

if [[ -f $entry ]]; then
    # The entry must start the installed program by name and show its icon.
    for line in 'Type=Application' 'Name=Quorvane' 'Exec=quorvane' 'Icon=quorvane' \
        'Categories=Graphics;Utility;'; do
        grep -qxF "$line" "$entry" || fail "desktop entry lacks '$line'"
    done
    for key in 'Name[de]' 'Name[ru]' 'Comment' 'Comment[de]' 'Comment[ru]'; do
        grep -q "^${key//[/\\[}=." "$entry" || fail "desktop entry lacks $key"
    done
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
    else
        echo "desktop-file-validate not installed: validation skipped"
    fi
fi

exit $status
