#!/usr/bin/env bash
# Builds Aeriso and runs the whole test suite, three times over:
#   1. the normal build (build/);
#   2. a build with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/):
#      the same tests, and the sandboxed ones start the sanitized program; any
#      sanitizer report, a leak included, fails the test that caused it;
#   3. the fuzz targets of the text readers (build-fuzz/, clang and libFuzzer),
#      each run briefly on its seed corpus, and every saved finding replayed.
# Tests that touch host paths or commands run inside tools/aeriso-sandbox, never
# on the host itself. The exit status is 0 only when all three runs pass.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
project=$(pwd)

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
banner() {
    local earlier="all earlier runs passed"
    ((${#failed[@]} == 0)) || earlier="failed so far: ${failed[*]}"
    printf '\n==== test.sh: %s (%s) ====\n' "$1" "$earlier"
}

banner "normal build, build/"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2
ctest --test-dir build --output-on-failure || failed+=("normal")

banner "sanitized build, build-asan/"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAERISO_SANITIZE=ON
cmake --build build-asan -j2
env "${sanitizer_env[@]}" ctest --test-dir build-asan --output-on-failure || failed+=("sanitized")

banner "fuzz targets, build-fuzz/"
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAERISO_FUZZ=ON
cmake --build build-fuzz -j2 --target fuzz_targets
env "${sanitizer_env[@]}" ctest --test-dir build-fuzz -L fuzz --output-on-failure || failed+=("fuzz")

((${#failed[@]} == 0))
