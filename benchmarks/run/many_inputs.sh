#!/usr/bin/env bash
# Many inputs through Runwright against honest floors, side by side in one run; not a test, it
# never fails on speed.
# 1. 50 small generated pictures through a three-stage chain of real tools (ImageMagick's
#    convert twice, then gzip): a plain shell loop running the same commands, Runwright --jobs 1,
#    Runwright --jobs 2 and GNU parallel -j 2 on the same commands; the median of a few rounds.
# 2. Runwright's own cost per input: COUNT trivial inputs (default 10,000) through a one-stage
#    chain whose tool does nothing, against a loop that starts the same shell per input; and the
#    memory per queued input (peak resident size over the run, less that of a run of one input).
# 3. The window's share (bench_queue_window, built beside the programs in bench/): COUNT files
#    dropped on the window at once, and a queue of WINDOW_INPUTS trivial inputs (default 2,000)
#    run by the window against the bare core queue, with the window's input latency meanwhile.
#   many_inputs.sh <path of Runwright> [COUNT] [ROUNDS] [WINDOW_INPUTS]
set -uo pipefail

program=$(realpath "$1")
count=${2:-10000}
rounds=${3:-3}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

convert=/usr/bin/convert
if [ ! -x "$convert" ]; then
    echo "Installing imagemagick for the benchmark"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get install -y -qq imagemagick >/dev/null || { echo "no ImageMagick" >&2; exit 1; }
fi
command -v parallel >/dev/null || { echo "GNU parallel is missing (scripts/setup.sh --tests)" >&2; exit 1; }

prog=$tmp/prog
mkdir -p "$prog/SpecFiles" "$prog/Config" "$tmp/pictures" "$tmp/trivial"
cp "$program" "$prog/Runwright"
export QT_QPA_PLATFORM=offscreen

cat >"$prog/SpecFiles/chain.rws" <<'SPEC'
setup = Chain
{
filter = Pictures (*.png)|*.png
layout:
"$ClassEXE=resize" "$FilePath/$FileName.$FileExt" $ClassParam=resize "$FilePath/$FileName-small.png" || (exit $?)
"$ClassEXE=sheet" "$FilePath/$FileName-small.png" $ClassParam=sheet "$FilePath/$FileName-sheet.png" || (exit $?)
"$ClassEXE=pack" $ClassParam=pack "$FilePath/$FileName-sheet.png" || (exit $?)
}
group = resize
{
requireexe = true
checkbox = Half
{
param = -resize 50%
}
}
group = sheet
{
requireexe = true
checkbox = Border
{
param = -bordercolor white -border 4
}
}
group = pack
{
requireexe = true
checkbox = Force
{
param = -kf
}
}
SPEC
printf 'BasePath = \r\nFileDest = \r\nresize = %s\r\nsheet = %s\r\npack = %s\r\n' \
    "$convert" "$convert" "$(command -v gzip)" >"$prog/Config/chain.path"
printf 'RWP200\r\n\r\n[Header]\r\nSpecFile = chain.rws\r\n\r\n' >"$tmp/chain.rwp"
for group in resize:Half sheet:Border pack:Force; do
    printf '[Class = %s]\r\nRun = True\r\n[Field = %s]\r\nChecked = True\r\n\r\n' \
        "${group%%:*}" "${group#*:}" >>"$tmp/chain.rwp"
done

for i in $(seq -w 1 50); do
    "$convert" -size 160x120 "gradient:#$((10#$i * 3 % 10))0a0f0-#20$((10#$i % 10))0c0" "$tmp/pictures/p$i.png"
done
ls "$tmp/pictures"/*.png >"$tmp/pictures.txt"

# The same three commands the chain runs, for the floors.
one() {
    local f=$1 base=${1%.*}
    "$convert" "$f" -resize 50% "$base-small.png" && "$convert" "$base-small.png" -bordercolor white \
        -border 4 "$base-sheet.png" && gzip -kf "$base-sheet.png"
}
export -f one
export convert

clean() { rm -f "$tmp/pictures"/*-small.png "$tmp/pictures"/*-sheet.png "$tmp/pictures"/*.gz; }
seconds() { local start end; start=$(date +%s%N); "$@" >/dev/null 2>&1; end=$(date +%s%N); echo $(((end - start) / 1000000)); }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

loop() { while read -r f; do one "$f"; done <"$tmp/pictures.txt"; }
jobs1() { "$prog/Runwright" --run "$tmp/chain.rwp" --inputs-from "$tmp/pictures.txt" --jobs 1; }
jobs2() { "$prog/Runwright" --run "$tmp/chain.rwp" --inputs-from "$tmp/pictures.txt" --jobs 2; }
# GNU parallel with the commands themselves, no shell function to carry over to each job.
par2() {
    parallel --will-cite -j 2 "$convert {} -resize 50% {.}-small.png && $convert {.}-small.png \
-bordercolor white -border 4 {.}-sheet.png && gzip -kf {.}-sheet.png" <"$tmp/pictures.txt"
}

# The chain must really run; a wrong setup would measure nothing.
clean
jobs2 >/dev/null 2>"$tmp/check" || { echo "the chain failed:" >&2; cat "$tmp/check" >&2; exit 1; }
[ "$(ls "$tmp/pictures"/*.gz | wc -l)" -eq 50 ] || { echo "the chain left no archives" >&2; exit 1; }

declare -A times=()
for round in $(seq "$rounds"); do
    for way in loop jobs1 jobs2 par2; do
        clean
        times[$way]+="$(seconds "$way") "
    done
done
declare -A m=()
for way in loop jobs1 jobs2 par2; do
    m[$way]=$(tr ' ' '\n' <<<"${times[$way]}" | grep . | median)
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "50 pictures, three stages (convert, convert, gzip), $(nproc) processors, median of $rounds rounds:"
printf '  shell loop          %6d ms\n' "${m[loop]}"
printf '  Runwright --jobs 1  %6d ms   %s x the shell loop\n' "${m[jobs1]}" "$(ratio "${m[jobs1]}" "${m[loop]}")"
printf '  Runwright --jobs 2  %6d ms   %s x --jobs 1, %s x parallel -j2\n' "${m[jobs2]}" \
    "$(ratio "${m[jobs2]}" "${m[jobs1]}")" "$(ratio "${m[jobs2]}" "${m[par2]}")"
printf '  parallel -j2        %6d ms\n' "${m[par2]}"

# 2.
cat >"$prog/SpecFiles/nothing.rws" <<'SPEC'
setup = Nothing
{
layout:
"$ClassEXE=nothing" "$FilePath/$FileName.$FileExt"
}
group = nothing
{
requireexe = true
checkbox = Unused
{
param = -u
}
}
SPEC
printf 'BasePath = \r\nFileDest = \r\nnothing = %s\r\n' /bin/true >"$prog/Config/nothing.path"
printf 'RWP200\r\n\r\n[Header]\r\nSpecFile = nothing.rws\r\n\r\n[Class = nothing]\r\nRun = True\r\n' \
    >"$tmp/nothing.rwp"
(cd "$tmp/trivial" && seq -f 'in%05g.txt' 1 "$count" | xargs touch)
ls "$tmp/trivial"/* >"$tmp/trivial.txt"
head -n 1 "$tmp/trivial.txt" >"$tmp/one.txt"
"$prog/Runwright" --script "$tmp/nothing.rwp" --input "$(head -n 1 "$tmp/trivial.txt")" >"$tmp/nothing.sh" ||
    exit 1
trivialCheck=$("$prog/Runwright" --run "$tmp/nothing.rwp" --inputs-from "$tmp/one.txt" 2>&1) ||
    { echo "the trivial chain failed: $trivialCheck" >&2; exit 1; }

# The run's peak resident size (KiB) goes to $tmp/peak.
trivialRun() {
    /usr/bin/time -o "$tmp/peak" -f %M "$prog/Runwright" --run "$tmp/nothing.rwp" --inputs-from "$1" --jobs 1
}
# The floor: what any runner must do per input at least, one shell running the one-line script.
shellLoop() { while read -r f; do sh "$tmp/nothing.sh" "$f"; done <"$tmp/trivial.txt"; }
runwright_ms=$(seconds trivialRun "$tmp/trivial.txt")
peak_many=$(tail -n 1 "$tmp/peak")
floor_ms=$(seconds shellLoop)
trivialRun "$tmp/one.txt" >/dev/null 2>&1
peak_one=$(tail -n 1 "$tmp/peak")
echo "$count trivial inputs, --jobs 1:"
printf '  Runwright           %6d ms   %s ms per input\n' "$runwright_ms" "$(ratio "$runwright_ms" "$count")"
printf '  sh per input (floor)%6d ms   %s ms per input; Runwright %s x the floor\n' "$floor_ms" \
    "$(ratio "$floor_ms" "$count")" "$(ratio "$runwright_ms" "$floor_ms")"
printf '  peak memory         %6d KiB with %d inputs, %d KiB with one: %s KiB per queued input\n' \
    "$peak_many" "$count" "$peak_one" "$(ratio "$((peak_many - peak_one))" "$count")"

# 3.
windowBench=$(dirname "$program")/../bench/bench_queue_window
if [ -x "$windowBench" ]; then
    echo "The window:"
    "$windowBench" --drop "$count" --inputs "${4:-2000}" --rounds 2 2>/dev/null | sed 's/^/  /'
else
    echo "The window: $windowBench is not built"
fi
