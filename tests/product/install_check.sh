#!/usr/bin/env bash
# The system install that `cmake --install` lays out: exactly the files of the hierarchy, no
# Config/ and no file "portable" (an installed copy never writes beside itself), desktop entries
# that name the installed programs, a MIME package the database takes, valid metadata and
# readable manual pages.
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

# The build's own program folder stays portable: what runs from it keeps its files beside it.
[ -f "$build/bin/portable" ] || fail "the build's bin/ has no file portable"

# A blank in the folder shows that the entries keep the path whole.
prefix="$tmp/Run wright"
install_into "$prefix"

pictures=()
if command -v rsvg-convert >/dev/null; then
    for size in 16 22 24 32 48 64 128 256; do
        for icon in runwright rwlv; do
            pictures+=("share/icons/hicolor/${size}x$size/apps/$icon.png")
        done
    done
fi
expected=$(
    cd "$source" || exit 1
    printf '%s\n' bin/Runwright bin/RWLV bin/runwright bin/rwlv \
        share/applications/runwright.desktop share/applications/rwlv.desktop \
        share/mime/packages/runwright-preset.xml \
        share/metainfo/org.runwright.Runwright.metainfo.xml \
        share/icons/hicolor/scalable/apps/runwright.svg share/icons/hicolor/scalable/apps/rwlv.svg \
        share/man/man1/runwright.1.gz share/man/man1/rwlv.1.gz \
        share/man/man1/Runwright.1.gz share/man/man1/RWLV.1.gz \
        share/doc/runwright/copyright share/doc/runwright/changelog.Debian.gz \
        "${pictures[@]}"
    for file in SpecFiles/*.rws; do printf 'share/runwright/%s\n' "$file"; done
    for file in docs/help/*.html; do printf 'share/doc/runwright/help/%s\n' "${file##*/}"; done
    find examples -type f | sed 's|^|share/doc/runwright/|'
)
actual=$(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||')
if [ "$(sort <<<"$actual")" != "$(sort <<<"$expected")" ]; then
    fail "installed files differ from the system layout:
$(diff <(sort <<<"$expected") <(sort <<<"$actual"))"
fi
for program in Runwright RWLV runwright rwlv; do
    [ -x "$prefix/bin/$program" ] || fail "$program is not executable"
done
[ "$(readlink "$prefix/bin/runwright")" = Runwright ] || fail "runwright links elsewhere"
[ "$(readlink "$prefix/bin/rwlv")" = RWLV ] || fail "rwlv links elsewhere"
[ ! -x "$prefix/share/doc/runwright/examples/prepare.sh" ] ||
    fail "a documentation file is executable"

for entry in runwright:Runwright rwlv:RWLV; do
    name=${entry%%:*}
    program=${entry#*:}
    file="$prefix/share/applications/$name.desktop"
    exec="$prefix/bin/$program"
    case $prefix in *[[:space:]\'\>\<~\|\&\;\*\?\#\(\)]*) exec="\"$exec\"" ;; esac
    grep -qxF "Exec=$exec %f" "$file" ||
        fail "$name.desktop does not start $prefix/bin/$program: $(grep '^Exec=' "$file")"
    grep -qxF "Icon=$name" "$file" || fail "$name.desktop names another icon: $(grep '^Icon=' "$file")"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$file" || fail "$name.desktop is not a valid desktop entry"
    fi
done

# The MIME package declares presets as the entry names them, and the desktop's database takes it.
package="$prefix/share/mime/packages/runwright-preset.xml"
grep -qF '<glob pattern="*.rwp"/>' "$package" || fail "runwright-preset.xml declares no *.rwp files"
mime_type=$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$prefix/share/applications/runwright.desktop")
grep -qF "<mime-type type=\"$mime_type\">" "$package" ||
    fail "runwright-preset.xml does not declare $mime_type, the type runwright.desktop opens"
if command -v update-mime-database >/dev/null; then
    update-mime-database "$prefix/share/mime" >"$tmp/mime.log" 2>&1 ||
        fail "update-mime-database refused the package: $(cat "$tmp/mime.log")"
    grep -qF "$mime_type:*.rwp" "$prefix/share/mime/globs2" || fail "the MIME database has no *.rwp glob"
fi

if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/org.runwright.Runwright.metainfo.xml" \
        >"$tmp/appstream.log" 2>&1 || fail "appstreamcli refused the metadata: $(cat "$tmp/appstream.log")"
fi

# Each manual page is read without a warning and has every section a user looks for.
if command -v man >/dev/null; then
    for page in runwright rwlv; do
        text=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>"$tmp/man.log") ||
            fail "man cannot read $page.1"
        [ ! -s "$tmp/man.log" ] || fail "$page.1 has problems: $(cat "$tmp/man.log")"
        for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" FILES ENVIRONMENT; do
            grep -qx "$section" <<<"$text" || fail "$page.1 has no $section section"
        done
    done
fi

# The help pages are opened from the disk: they may link to the web, but draw nothing from it.
for page in "$prefix"/share/doc/runwright/help/*.html; do
    if grep -qiE '<(img|script|link|iframe)[ >]|url\(|@import' "$page"; then
        fail "${page##*/} needs files besides itself"
    fi
done

# A folder whose name a desktop entry cannot carry safely gets no entries, and a warning.
odd="$tmp/price\$tag"
install_into "$odd"
[ -x "$odd/bin/Runwright" ] || fail "the install into $odd stopped"
[ ! -e "$odd/share/applications/runwright.desktop" ] || fail "an entry was written for $odd"
grep -q "No desktop entries" "$tmp/install.log" || fail "no warning for $odd"

echo "The system install is complete"
