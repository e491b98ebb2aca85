#!/bin/bash
# Checks that every C++ source file of the project (src, tests, fuzz, bench, tools; *.cpp, *.h;
# the files git knows) is formatted as .clang-format says.
#
#   scripts/format-check.sh         list each file that is not, with the start of its diff; exit 1 if any
#   scripts/format-check.sh --fix   reformat those files in place
#
# Uses clang-format-14 (or clang-format, or $CLANG_FORMAT): other versions format differently.
set -u

fix=0
case "${1:-}" in
"") ;;
--fix) fix=1 ;;
-h | --help)
    sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
*)
    echo "usage: $0 [--fix]" >&2
    exit 2
    ;;
esac
if [ $# -gt 1 ]; then
    echo "usage: $0 [--fix]" >&2
    exit 2
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd) || exit 2
cd "$root" || exit 2

tool=${CLANG_FORMAT:-}
if [ -z "$tool" ]; then
    for candidate in clang-format-14 clang-format; do
        if command -v "$candidate" >/dev/null 2>&1; then
            tool=$candidate
            break
        fi
    done
fi
if [ -z "$tool" ] || ! command -v "$tool" >/dev/null 2>&1; then
    echo "format-check: clang-format not found (Debian: apt-get install clang-format-14)" >&2
    exit 2
fi
if ! "$tool" --version | grep -q 'version 14\.'; then
    echo "format-check: warning: $("$tool" --version) is not clang-format 14; its output may differ" >&2
fi

maxDiffLines=20
formatted=$(mktemp) || exit 2
trap 'rm -f "$formatted"' EXIT
bad=()
while IFS= read -r -d '' file; do
    case "$file" in
    build*/* | */ui_*.h | */moc_*.cpp | */qrc_*.cpp | *.moc) continue ;;
    esac
    # A file git still lists may have just been moved or deleted in the working tree.
    [ -f "$file" ] || continue
    "$tool" --style=file "$file" >"$formatted" || {
        echo "format-check: $tool failed on $file" >&2
        exit 2
    }
    if ! cmp -s "$file" "$formatted"; then
        bad+=("$file")
        if [ "$fix" -eq 0 ]; then
            echo "$file: not formatted"
            diff -u --label "$file" --label "$file (formatted)" "$file" "$formatted" | head -n $((maxDiffLines + 2))
        fi
    fi
done < <(git ls-files -z -- \
    'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'fuzz/*.cpp' 'fuzz/*.h' \
    'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' 'tools/*.h')

if [ ${#bad[@]} -eq 0 ]; then
    exit 0
fi
if [ "$fix" -eq 1 ]; then
    "$tool" --style=file -i "${bad[@]}" || exit 2
    printf 'reformatted %s\n' "${bad[@]}"
    exit 0
fi
echo "format-check: ${#bad[@]} file(s) not formatted; run $0 --fix" >&2
exit 1
