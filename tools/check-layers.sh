#!/usr/bin/env bash
# Keeps the source tree's layers as they are meant to be:
#  1. arrows between the folders of src/ run one way: a file includes headers
#     of its own folder and of folders below it, never of one above;
#  2. with a build folder given, the core library (and every target that is
#     meant to link only it) is compiled without Qt Widgets on its include path.
# Usage: check-layers.sh [BUILD_DIR]   (exit status 1 and one line per fault)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-}"
[[ -z "$build" ]] || build="$(cd "$build" && pwd)"

# From the bottom up.
layers=(host settings log config monitor apcontrol resources gui app)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

faults=0
cd "$root/src"
for dir in */; do
    dir=${dir%/}
    if [[ -z "${rank[$dir]+set}" ]]; then
        echo "src/$dir: a folder with no place among the layers (${layers[*]})"
        faults=$((faults + 1))
    fi
done
while IFS= read -r -d '' file; do
    own=${file#./}
    own=${own%%/*}
    [[ -n "${rank[$own]+set}" ]] || continue
    while IFS=: read -r line target; do
        [[ -n "${rank[$target]+set}" ]] || continue
        if ((rank[$target] > rank[$own])); then
            echo "src/${file#./}:$line includes $target/, a layer above $own/"
            faults=$((faults + 1))
        fi
    done < <(grep -n -oE '^#include "[a-z]+/' "$file" | sed -E 's/^([0-9]+):#include "([a-z]+)\//\1:\2/')
done < <(find . -name '*.h' -print0 -o -name '*.cpp' -print0)

if [[ -n "$build" ]]; then
    commands="$build/compile_commands.json"
    if [[ ! -f "$commands" ]]; then
        echo "$commands: missing (configure the build first)"
        exit 1
    fi
    # Objects of the core library, of the fuzz targets and of the tests that
    # link the core only (their CMake file marks them CORE).
    core_tests=$(grep -hoE 'aeriso_add_test\((tst_[a-z_]+)[^)]*\bCORE\b' "$root"/tests/*/CMakeLists.txt \
        | sed -E 's/aeriso_add_test\(([a-z_]+).*/\1/' | paste -sd'|' -)
    widgets=$(python3 - "$commands" "$core_tests" <<'PY'
import json, re, sys
entries = json.load(open(sys.argv[1]))
tests = sys.argv[2]
core = re.compile(r'CMakeFiles/(aeriso_core|fuzz_[a-z_]+' + ('|' + tests if tests else '') + r')\.dir/')
for e in entries:
    out = e.get('output') or e.get('command', '')
    cmd = e.get('command') or ' '.join(e.get('arguments', []))
    m = core.search(cmd)
    if m and 'QtWidgets' in cmd:
        print(e['file'] + ' (' + m.group(1) + ')')
PY
)
    if [[ -n "$widgets" ]]; then
        while IFS= read -r entry; do
            echo "$entry: compiled with Qt Widgets on its include path"
            faults=$((faults + 1))
        done <<<"$widgets"
    fi
fi

if ((faults > 0)); then
    echo "check-layers: $faults fault(s)"
    exit 1
fi
echo "check-layers: the layers hold"
