#!/usr/bin/env bash
# Builds and starts Runwright on the bundled example with its chain ready to run: the examples'
# input files are copied into build/examples/, presets naming those copies are made from the
# examples' templates, and the stages get the system's tools unless Options > Setup has chosen
# others (examples/prepare.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

program_dir="$PWD/build/bin"
bash examples/prepare.sh "$program_dir" "$PWD/build/examples"

exec "$program_dir/Runwright" "$PWD/build/examples/hello-c/hello.rwp"
