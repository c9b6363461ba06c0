#!/usr/bin/env bash
# Configures and builds into build/ (the program folder is build/bin). BUILD_DIR picks another
# folder; ccache is used when it is installed; RW_WERROR=1 makes every warning an error (CI).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build_dir=${BUILD_DIR:-build}
options=(-DRW_WERROR="$([ -n "${RW_WERROR:-}" ] && echo ON || echo OFF)")
if command -v ccache >/dev/null 2>&1; then options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
