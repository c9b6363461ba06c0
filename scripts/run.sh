#!/usr/bin/env bash
# Builds and starts Runwright on the bundled example with its chain ready to run: the example's
# input file is copied into build/, a preset naming that copy is made from the example's
# template, and the stages get the system's tools unless Options > Setup has chosen others.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

program_dir="$PWD/build/bin"
work="$PWD/build/examples/hello-c"
mkdir -p "$work" "$program_dir/Config"

# The tools write their output beside the input file, so the input lives in build/ and the
# source tree stays clean.
input="$work/hello.c"
cp examples/hello-c/hello.c "$input"

tool_paths="$program_dir/Config/hello-c.path"
if [ ! -f "$tool_paths" ]; then
    printf 'BasePath = \r\nFileDest = \r\ncompile = %s\r\nstrip = %s\r\npack = %s\r\n' \
        "$(command -v gcc || true)" "$(command -v strip || true)" "$(command -v gzip || true)" \
        >"$tool_paths"
fi

# Presets keep absolute paths: the template's @HELLO_C@ becomes this copy's path. Lines keep
# their CR LF ends.
preset="$work/hello.rwp"
while IFS= read -r line || [ -n "$line" ]; do
    printf '%s\n' "${line//@HELLO_C@/"$input"}"
done <examples/hello-c/hello.rwp >"$preset"

exec "$program_dir/Runwright" "$preset"
