#!/usr/bin/env bash
# Builds Aeriso and runs the whole test suite:
#   0. the format check: every source file as .clang-format says;
#   1. the normal build (build/), every test;
#   2. one clang build with AddressSanitizer, UndefinedBehaviorSanitizer and
#      libFuzzer's coverage (build-asan/): the tests of the program's own code
#      (the packaging, the demonstration and the test tools' own tests have no
#      code of the program for a sanitizer to look at), then the fuzz targets
#      of the text readers, each run briefly on its seed corpus and every saved
#      finding replayed. Any sanitizer report, a leak included, fails the test
#      that caused it.
# Tests that touch host paths or commands run inside tools/aeriso-sandbox, never
# on the host itself. CTest runs them side by side (AERISO_TEST_JOBS, 3 by
# default: most of a sandboxed test's time is spent waiting on daemons). The
# exit status is 0 only when every step passes.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
project=$(pwd)
jobs=${AERISO_TEST_JOBS:-3}

bash scripts/install-deps.sh

# What the sanitizers do on a finding: stop at the first report with a stack
# trace and a failing exit status; leaks are reported when a process ends.
# Leaks inside system libraries are listed, each with its reason, in one file.
sanitizer_env=(
    ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    LSAN_OPTIONS="suppressions=$project/tests/sanitizers/lsan.supp:print_suppressions=0"
)

failed=()
started=$SECONDS
step_started=$SECONDS
banner() {
    local earlier="all earlier steps passed"
    ((${#failed[@]} == 0)) || earlier="failed so far: ${failed[*]}"
    printf '\n==== test.sh: %s (%s; %d s so far) ====\n' "$1" "$earlier" $((SECONDS - started))
    step_started=$SECONDS
}
took() {
    printf '==== test.sh: %s took %d s ====\n' "$1" $((SECONDS - step_started))
}

banner "format check"
bash scripts/format-check.sh || failed+=("format")
took "format check"

banner "normal build, build/"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAERISO_BUILD_BENCH=OFF -DAERISO_BUILD_TOOLS=OFF
cmake --build build -j2
ctest --test-dir build -j"$jobs" --output-on-failure || failed+=("normal")
took "normal build and tests"

banner "sanitized and fuzz build (clang), build-asan/"
# -O1 and line tables only, as the sanitizers' own documentation advises:
# reports keep their file and line, and the tree builds in far less time.
CC=clang-14 CXX=clang++-14 cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DAERISO_SANITIZE=ON -DAERISO_FUZZ=ON -DAERISO_BUILD_BENCH=OFF -DAERISO_BUILD_TOOLS=OFF
cmake --build build-asan -j2
env "${sanitizer_env[@]}" ctest --test-dir build-asan -j"$jobs" -LE 'fuzz|packaging|demo|tooling' \
    --output-on-failure || failed+=("sanitized")
took "sanitized build and tests"

# Apart from the tests above: a fuzzer takes a whole core, and tests that
# watch the time their window needs must not be starved of it.
banner "fuzz targets, build-asan/"
env "${sanitizer_env[@]}" ctest --test-dir build-asan -j2 -L fuzz --output-on-failure || failed+=("fuzz")
took "fuzz targets"

printf '\n==== test.sh: %s after %d s ====\n' \
    "$( ((${#failed[@]} == 0)) && echo "all passed" || echo "failed: ${failed[*]}")" $((SECONDS - started))
((${#failed[@]} == 0))
