#!/usr/bin/env bash
# Keeps the source tree's layers as they are meant to be:
#  1. arrows between the folders of src/ run one way: a file includes headers
#     of its own folder and of folders below it, never of one above;
#  2. no include circle between the files of src/: a class's header and its
#     .cpp count as one (apcontrol/HostChanges), and either of them including
#     "x/Y.h" is an arrow to x/Y; arrows that lead back to where they started
#     are a fault, within one folder too;
#  3. with a build folder given, the core library (and every target that is
#     meant to link only it) is compiled without Qt Widgets on its include path.
# Usage: check-layers.sh [--src DIR] [BUILD_DIR]   (exit status 1 and one line
# per fault). --src looks at another source folder than the project's src/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
src="$root/src"
if [[ "${1:-}" == --src ]]; then
    src="$(cd "${2:?--src needs a folder}" && pwd)"
    shift 2
fi
build="${1:-}"
[[ -z "$build" ]] || build="$(cd "$build" && pwd)"

# From the bottom up.
layers=(host settings log config monitor apcontrol resources gui app)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

faults=0
cd "$src"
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

# Include circles, one line each: the classes around it, and the include
# that makes each arrow.
circles=$(python3 - <<'PY'
import os, re
include = re.compile(r'^#include "([a-z]+/[A-Za-z0-9_]+)\.h"')
files = {}
for folder, _, names in os.walk('.'):
    for name in sorted(names):
        stem, ext = os.path.splitext(name)
        if ext in ('.h', '.cpp'):
            unit = os.path.relpath(os.path.join(folder, stem), '.')
            files.setdefault(unit, []).append(os.path.relpath(os.path.join(folder, name), '.'))
arrows = {unit: {} for unit in files}
for unit, paths in files.items():
    for path in sorted(paths):
        with open(path, encoding='utf-8', errors='replace') as text:
            for number, line in enumerate(text, 1):
                m = include.match(line)
                if m and m.group(1) != unit and m.group(1) in files:
                    arrows[unit].setdefault(m.group(1), '%s:%d' % (path, number))
# Strongly connected parts (Tarjan's), without recursion.
index, low, on, stack, parts = {}, {}, set(), [], []
for start in sorted(arrows):
    if start in index:
        continue
    index[start] = low[start] = len(index)
    stack.append(start)
    on.add(start)
    work = [(start, iter(sorted(arrows[start])))]
    while work:
        unit, rest = work[-1]
        step = next(rest, None)
        if step is not None:
            if step not in index:
                index[step] = low[step] = len(index)
                stack.append(step)
                on.add(step)
                work.append((step, iter(sorted(arrows[step]))))
            elif step in on:
                low[unit] = min(low[unit], index[step])
            continue
        work.pop()
        if work:
            low[work[-1][0]] = min(low[work[-1][0]], low[unit])
        if low[unit] == index[unit]:
            part = set()
            while True:
                member = stack.pop()
                on.discard(member)
                part.add(member)
                if member == unit:
                    break
            if len(part) > 1:
                parts.append(part)
# For each part, the shortest way from its first class back to it.
for part in sorted(parts, key=min):
    first = min(part)
    came = {first: None}
    queue = [first]
    back = None
    while queue and back is None:
        unit = queue.pop(0)
        for step in sorted(arrows[unit]):
            if step == first:
                back = unit
                break
            if step in part and step not in came:
                came[step] = unit
                queue.append(step)
    way = [first]
    unit = back
    while unit != first:
        way.insert(1, unit)
        unit = came[unit]
    way.append(first)
    where = ', '.join('%s includes %s.h' % (arrows[a][b], b) for a, b in zip(way, way[1:]))
    others = sorted(part - set(way))
    also = ' (with %s)' % ', '.join(others) if others else ''
    print('include circle: %s%s: %s' % (' -> '.join(way), also, where))
PY
)
if [[ -n "$circles" ]]; then
    while IFS= read -r circle; do
        echo "src: $circle"
        faults=$((faults + 1))
    done <<<"$circles"
fi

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
