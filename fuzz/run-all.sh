#!/usr/bin/env bash
# Runs every fuzz target, one after the other, on a copy of its seed corpus and prints runs,
# executions per second and crashes per target.
#
#   fuzz/run-all.sh MINUTES [BUILD_DIR]     each target for MINUTES minutes
#   fuzz/run-all.sh --runs N [BUILD_DIR]    each target for exactly N runs, fixed seed (CI)
#
# shell_quoting runs every input under four real shells, about a thousand times slower than the
# other targets: with --runs it gets N/50 runs.
# BUILD_DIR is a build configured with -DRW_FUZZ=ON (default build-fuzz). Crash inputs are kept
# in BUILD_DIR/fuzz-out/<target>/; the status is not zero when any target crashed.
set -uo pipefail
cd "$(dirname "$0")/.."
source=$PWD

runs=
if [ "${1:-}" = "--runs" ]; then
    runs=${2:?number of runs}
    limit=(-runs="$runs" -seed=1)
    shift 2
else
    limit=(-max_total_time=$((${1:?minutes per target} * 60)))
    shift
fi
build=${1:-build-fuzz}

# Seeds: the tests' fixtures for each reader.
seeds() {
    case $1 in
    specification | template)
        ls "$source"/tests/*/testdata/*.rws "$source"/SpecFiles/*.rws \
            "$source"/fuzz/seeds/template/* 2>/dev/null ;;
    preset) ls "$source"/tests/*/testdata/*.rwp ;;
    config_ini) ls "$source"/tests/persistence/testdata/*.ini ;;
    rwlv_ini | rwlv_settings) ls "$source"/tests/rwlv/testdata/*.ini ;;
    tool_paths) ls "$source"/fuzz/seeds/tool_paths/* ;;
    log_decoding | log_roundtrip) ls "$source"/tests/rwlv/testdata/*.log ;;
    fields) ls "$source"/fuzz/seeds/fields/* ;;
    run_output) ls "$source"/fuzz/seeds/run_output/* ;;
    esac
}

targets=(specification preset config_ini tool_paths template fields shell_quoting run_output
         rwlv_ini rwlv_settings log_decoding log_roundtrip)
out=$build/fuzz-out
status=0
rows=()
for target in "${targets[@]}"; do
    binary=$build/fuzz/fuzz_$target
    if [ ! -x "$binary" ]; then
        echo "missing $binary (configure with -DRW_FUZZ=ON and build fuzz_all)" >&2
        exit 2
    fi
    corpus=$out/$target/corpus
    mkdir -p "$corpus" "$out/$target/crashes"
    while read -r seed; do
        [ -f "$seed" ] && cp -n "$seed" "$corpus/seed-$(basename "$seed")"
    done < <(seeds "$target")
    log=$out/$target/log.txt
    target_limit=("${limit[@]}")
    if [ "$target" = shell_quoting ]; then
        # Its inputs only choose; longer ones from the start choose more.
        target_limit+=(-len_control=0 -max_len=160)
        if [ -n "$runs" ]; then
            target_limit[0]=-runs=$((runs / 50 > 0 ? runs / 50 : 1))
        fi
    fi
    "$binary" "${target_limit[@]}" -print_final_stats=1 -rss_limit_mb=4096 -timeout=30 \
        -artifact_prefix="$out/$target/crashes/" "$corpus" >"$log" 2>&1
    result=$?
    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    # libFuzzer also keeps inputs that merely ran slowly (slow-unit-*): worth a look, not a
    # failure. Crashes, leaks, timeouts and running out of memory are.
    crashes=$(find "$out/$target/crashes" -type f ! -name 'slow-unit-*' | wc -l)
    slow=$(find "$out/$target/crashes" -type f -name 'slow-unit-*' | wc -l)
    [ "$slow" -eq 0 ] || echo "$target: $slow slow inputs kept in $out/$target/crashes" >&2
    if [ "$result" -ne 0 ] || [ "$crashes" -ne 0 ]; then
        status=1
        tail -n 30 "$log" >&2
    fi
    rows+=("$(printf '%-16s %14s %10s %8s' "$target" "${executed:-?}" "${speed:-?}" "$crashes")")
    echo "${rows[-1]}"
done

printf '\n%-16s %14s %10s %8s\n' target runs exec/s crashes
printf '%s\n' "${rows[@]}"
exit $status
