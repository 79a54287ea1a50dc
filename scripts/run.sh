#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh program
cmake --preset program
cmake --build --preset program -j"$(nproc)"
exec build-program/src/shell/kestrane "$@"
