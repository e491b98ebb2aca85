#!/usr/bin/env bash
# tools/check-layers.sh on small source trees of its own: a tree whose arrows
# run one way passes; an include circle (between two classes, through three,
# within one folder or across two) fails with a line that names the classes
# and the includes; an arrow to a layer above still fails as before.
# Usage: check_layers_test.sh TOOL
set -euo pipefail
tool=${1:?usage: check_layers_test.sh TOOL}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# file PATH [INCLUDED...]: a source file under the tree that includes the
# named headers, one line each, after a line of its own.
file() {
    local path=$1
    shift
    mkdir -p "$tree/$(dirname "$path")"
    {
        echo "// $path"
        local header
        for header in "$@"; do
            echo "#include \"$header\""
        done
    } >"$tree/$path"
}

# run NAME: the tool on the tree; sets status and output.
run() {
    status=0
    output=$(bash "$tool" --src "$tree" 2>&1) || status=$?
}

expect_pass() {
    run
    ((status == 0)) || fail "$1: status $status, expected 0: $output"
    [[ $output == "check-layers: the layers hold" ]] || fail "$1: said: $output"
}

# expect_fault NAME FAULTS LINE...: fails with exactly these lines of faults.
expect_fault() {
    local name=$1 count=$2
    shift 2
    run
    ((status == 1)) || fail "$name: status $status, expected 1: $output"
    local expected
    expected=$(printf '%s\n' "$@" "check-layers: $count fault(s)")
    [[ $output == "$expected" ]] || fail "$name: said
$output
expected
$expected"
}

new_tree() {
    tree=$work/$1/src
    mkdir -p "$tree"
}

# One way: a class includes its own header and those of classes below it;
# a header that is not in the tree (a system's) is no arrow.
new_tree clean
file host/Journal.h
file host/Journal.cpp host/Journal.h
file host/Rules.h host/Journal.h
file host/Rules.cpp host/Rules.h host/Journal.h host/Missing.h
file apcontrol/Road.h host/Rules.h
file apcontrol/Road.cpp apcontrol/Road.h host/Journal.h
expect_pass "one way"

# Two classes of one folder whose .cpp files include each other's header.
new_tree pair
file apcontrol/Changes.h
file apcontrol/Changes.cpp apcontrol/Changes.h apcontrol/Opening.h
file apcontrol/Opening.h
file apcontrol/Opening.cpp apcontrol/Opening.h apcontrol/Changes.h
expect_fault "two classes" 1 \
    "src: include circle: apcontrol/Changes -> apcontrol/Opening -> apcontrol/Changes: apcontrol/Changes.cpp:3 includes apcontrol/Opening.h, apcontrol/Opening.cpp:3 includes apcontrol/Changes.h"

# Three classes, through headers and a .cpp, one of them in a folder below:
# no arrow runs upwards, yet they go round.
new_tree three
file host/A.h host/B.h
file host/A.cpp host/A.h
file host/B.h
file host/B.cpp host/B.h host/C.h
file host/C.h host/A.h
expect_fault "three classes" 1 \
    "src: include circle: host/A -> host/B -> host/C -> host/A: host/A.h:2 includes host/B.h, host/B.cpp:3 includes host/C.h, host/C.h:2 includes host/A.h"

# Two circles apart: each is named; a class that is part of a circle but
# not on its shortest way back is named with it.
new_tree two
file config/P.h config/Q.h
file config/Q.cpp config/P.h config/R.h
file config/R.h config/P.h
file monitor/S.cpp monitor/T.h
file monitor/T.h monitor/S.h
file monitor/S.h
expect_fault "two circles" 2 \
    "src: include circle: config/P -> config/Q -> config/P (with config/R): config/P.h:2 includes config/Q.h, config/Q.cpp:2 includes config/P.h" \
    "src: include circle: monitor/S -> monitor/T -> monitor/S: monitor/S.cpp:2 includes monitor/T.h, monitor/T.h:2 includes monitor/S.h"

# An arrow to a layer above, without a circle: the fault it always was.
new_tree upwards
file host/A.cpp gui/W.h
file gui/W.h
expect_fault "upwards" 1 "src/host/A.cpp:2 includes gui/, a layer above host/"

if ((failures > 0)); then
    echo "check_layers_test: $failures failure(s)"
    exit 1
fi
echo "check_layers_test: passed"
