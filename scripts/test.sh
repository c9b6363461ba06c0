#!/usr/bin/env bash
# Builds and runs every test through CTest, without a display. BUILD_DIR picks another folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
bash scripts/build.sh
cd "${BUILD_DIR:-build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-label-summary --parallel "$(nproc)"
