# What the shell tests that drive the real programs share; sourced, not run.
#   fail MESSAGE                    prints FAIL: MESSAGE and ends the test
#   $tmp                            a folder of the test's own, removed at the end
#   pids+=("$!")                    a process started in the background, ended at the end
#   wait_for SECONDS WHAT COMMAND…  runs COMMAND every quarter second until it succeeds

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tmp=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null
    done
    rm -rf "$tmp"
}
trap cleanup EXIT

wait_for() {
    local seconds=$1 what=$2
    shift 2
    local tries=$((seconds * 4))
    while ((tries-- > 0)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.25
    done
    fail "timed out after ${seconds}s waiting for $what"
}
