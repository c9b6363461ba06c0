#!/usr/bin/env bash
# Start-up and a big specification, each against a bare Qt program of the same shape, run side by
# side in one Xvfb so the machine's load touches both alike. Prints medians and their ratios to
# the floor; never fails on speed.
#
#   benchmarks/window/bench_window.sh [BUILD_DIR] [ROUNDS]      (defaults: build, 7)
#   CASES="controls big" benchmarks/window/bench_window.sh      only some of the cases
#
# Cases: the bare window, Runwright and RWLV until their window is mapped, with the icon theme's
# cache files and with a copy of the themes that has none (as on minimal systems); the bare
# controls of 2,000 fields in 20 groups, and Runwright opening a preset of a specification of
# the same fields. Needs Xvfb and mapwait (built where the X11 headers are installed).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
rounds=${2:-7}
bin=$build/bin
bench=$build/bench
for tool in "$bench/mapwait" "$bench/bench_floor" "$bin/Runwright" "$bin/RWLV"; do
    [ -x "$tool" ] || { echo "missing $tool: build first" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }

work=$(mktemp -d)
server=
cleanup() { [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

display=:$((RANDOM % 400 + 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
unset QT_QPA_PLATFORM

# Program folders of their own: the settings each program keeps beside itself start empty.
mkdir -p "$work/plain" "$work/big" "$work/home"
cp "$bin/Runwright" "$bin/RWLV" "$work/plain/"
cp -r "$bin/SpecFiles" "$work/plain/"
cp "$bin/Runwright" "$work/big/"
"$bench/bench_floor" spec 2000 20 "$work/big"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config

# The installed themes without their icon-theme.cache files.
mkdir -p "$work/share"
cp -r /usr/share/icons "$work/share/icons"
find "$work/share/icons" -name icon-theme.cache -delete
nocache=(env XDG_DATA_DIRS="$work/share")

read -r -a cases <<<"${CASES:-window runwright rwlv window-nocache runwright-nocache rwlv-nocache controls big}"
command_of() {
    case $1 in
    window) echo "$bench/bench_floor window" ;;
    runwright) echo "$work/plain/Runwright" ;;
    rwlv) echo "$work/plain/RWLV" ;;
    window-nocache) echo "${nocache[*]} $bench/bench_floor window" ;;
    runwright-nocache) echo "${nocache[*]} $work/plain/Runwright" ;;
    rwlv-nocache) echo "${nocache[*]} $work/plain/RWLV" ;;
    controls) echo "$bench/bench_floor controls 2000 20" ;;
    big) echo "$work/big/Runwright $work/big/big.rwp" ;;
    esac
}

declare -A times mems
for round in $(seq "$rounds"); do
    for name in "${cases[@]}"; do
        # shellcheck disable=SC2046
        read -r ms kib < <("$bench/mapwait" $(command_of "$name"))
        times[$name]+="$ms "
        mems[$name]+="$kib "
    done
    echo "round $round of $rounds done" >&2
done

median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
printf '%-18s %10s %9s %12s %11s\n' case "ms" "MiB" "time ratio" "mem ratio"
row() { # name floor
    local t m ft fm
    [ -n "${times[$1]:-}" ] && [ -n "${times[$2]:-}" ] || return 0
    t=$(median <<<"${times[$1]}")
    m=$(median <<<"${mems[$1]}")
    ft=$(median <<<"${times[$2]}")
    fm=$(median <<<"${mems[$2]}")
    awk -v n="$1" -v t="$t" -v m="$m" -v ft="$ft" -v fm="$fm" -v f="$2" \
        'BEGIN {printf "%-18s %10.1f %9.1f %11.2fx %10.2fx  (floor: %s)\n", n, t, m/1024, t/ft, m/fm, f}'
}
row window window
row runwright window
row rwlv window
row window-nocache window-nocache
row runwright-nocache window-nocache
row rwlv-nocache window-nocache
row controls controls
row big controls
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); rounds: $rounds"
