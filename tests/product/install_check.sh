#!/usr/bin/env bash
# The program folder that `cmake --install` lays out: exactly what the programs look for beside
# themselves, and desktop entries that name the folder it was installed into.
#   install_check.sh CMAKE BUILD_FOLDER SOURCE_FOLDER
set -uo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 CMAKE BUILD_FOLDER SOURCE_FOLDER" >&2
    exit 2
fi
cmake=$1
build=$2
source=$3

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

install_into() {
    "$cmake" --install "$build" --prefix "$1" >"$tmp/install.log" 2>&1 ||
        fail "cmake --install --prefix $1 failed: $(cat "$tmp/install.log")"
}

# A blank in the folder shows that the entries keep the path whole.
prefix="$tmp/Run wright"
install_into "$prefix"

expected=$(
    cd "$source" || exit 1
    printf '%s\n' Runwright RWLV icons/runwright.svg icons/rwlv.svg runwright.desktop rwlv.desktop \
        runwright-preset.xml
    for file in SpecFiles/*.rws; do printf '%s\n' "$file"; done
    for file in docs/help/*.html; do printf 'help/%s\n' "${file##*/}"; done
)
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||')
if [ "$(sort <<<"$actual")" != "$(sort <<<"$expected")" ]; then
    fail "installed files differ from the program folder's layout:
$(diff <(sort <<<"$expected") <(sort <<<"$actual"))"
fi
for program in Runwright RWLV; do
    [ -x "$prefix/$program" ] || fail "$program is not executable"
done

for entry in runwright:Runwright rwlv:RWLV; do
    name=${entry%%:*}
    program=${entry#*:}
    file="$prefix/$name.desktop"
    grep -qxF "Exec=\"$prefix/$program\" %f" "$file" ||
        fail "$name.desktop does not start $prefix/$program: $(grep '^Exec=' "$file")"
    grep -qxF "Icon=$prefix/icons/$name.svg" "$file" ||
        fail "$name.desktop names another icon: $(grep '^Icon=' "$file")"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$file" || fail "$name.desktop is not a valid desktop entry"
    fi
done

# The MIME package declares presets as the entry names them, and the desktop's database takes it.
grep -qF '<glob pattern="*.rwp"/>' "$prefix/runwright-preset.xml" ||
    fail "runwright-preset.xml declares no *.rwp files"
mime_type=$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$prefix/runwright.desktop")
grep -qF "<mime-type type=\"$mime_type\">" "$prefix/runwright-preset.xml" ||
    fail "runwright-preset.xml does not declare $mime_type, the type runwright.desktop opens"
if command -v update-mime-database >/dev/null; then
    mkdir -p "$tmp/mime/packages"
    cp "$prefix/runwright-preset.xml" "$tmp/mime/packages/"
    update-mime-database "$tmp/mime" >"$tmp/mime.log" 2>&1 ||
        fail "update-mime-database refused the package: $(cat "$tmp/mime.log")"
    grep -qF "$mime_type:*.rwp" "$tmp/mime/globs2" || fail "the MIME database has no *.rwp glob"
fi

# The help pages are opened from the disk: they may link to the web, but draw nothing from it.
for page in "$prefix"/help/*.html; do
    if grep -qiE '<(img|script|link|iframe)[ >]|url\(|@import' "$page"; then
        fail "${page##*/} needs files besides itself"
    fi
done

# A folder whose name a desktop entry cannot carry safely gets no entries, and a warning.
odd="$tmp/price\$tag"
install_into "$odd"
[ -x "$odd/Runwright" ] || fail "the install into $odd stopped"
[ ! -e "$odd/runwright.desktop" ] || fail "an entry was written for $odd"
grep -q "No desktop entries" "$tmp/install.log" || fail "no warning for $odd"

echo "The program folder is complete"
