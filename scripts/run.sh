#!/usr/bin/env bash
# Builds and starts Runwright on the bundled example.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
example="$PWD/examples/hello-c/hello.rwp"
if [ -f "$example" ]; then
    exec build/bin/Runwright "$example"
fi
exec build/bin/Runwright
