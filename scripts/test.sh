#!/usr/bin/env bash
# Builds Aeriso and runs the whole test suite. Tests that touch host paths or
# commands run inside tools/aeriso-sandbox, never on the host itself.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2
status=0
ctest --test-dir build --output-on-failure || status=$?
exit "$status"
