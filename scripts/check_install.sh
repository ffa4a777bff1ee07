#!/usr/bin/env bash
# Installs the product, builds the example module against the installed package, and runs both from that folder alone.
set -euo pipefail
source "$(dirname "$0")/common.sh"
preset=${CORVANE_PRESET:-release}
work=$root/build/install-check
prefix=$work/corvane

build "$preset" product
rm -rf "$work"
cmake --install "$root/build/$preset" --prefix "$prefix" >/dev/null

cmake -S "$root/examples/model_module" -B "$work/example" -G Ninja --log-level=WARNING \
    --toolchain "$prefix/lib/cmake/Corvane/toolchain_mingw.cmake" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror"
cmake --build "$work/example"
cmake --install "$work/example" --prefix "$prefix" >/dev/null

trap 'stop_sandboxes "$prefix"' EXIT
sandbox=("$root/scripts/in_sandbox.sh" "$prefix")
"${sandbox[@]}" "$prefix/bin/example_check.exe"
"${sandbox[@]}" "$prefix/bin/corvane.exe" capabilities | xmllint --noout -

fail() {
    echo "$*" >&2
    exit 1
}
# host EXPECTED-CODE COMMAND...: the host with its own streams, left in host.out and host.err.
host() {
    local code=0
    CORVANE_OWN_STREAMS=1 "${sandbox[@]}" "$prefix/bin/corvane.exe" "${@:2}" </dev/null >"$work/host.out" \
        2>"$work/host.err" || code=$?
    [[ $code == "$1" ]] || fail "${*:2}: exit code $code, $(<"$work/host.err")"
}

# The host installs a printer of the module as an author would, and shows the module's setting and page. It checks the
# archive's name only once the module has shown that it is one.
cp "$work/example/bin/Example.ddz" "$work/Other.ddz"
host 1 add-printer Peeler --module "$work/example/bin/Example.dll" --archive "$work/Other.ddz"
grep -qF 'the archive must be named after the module, Example.ddz' "$work/host.err" || fail "$(<"$work/host.err")"
host 0 add-printer Peeler --module "$work/example/bin/Example.dll" --archive "$work/example/bin/Example.ddz"
# Standard output holds documents alone.
[[ ! -s $work/host.out ]] && grep -qx 'Peeler: a .* of the module Example.dll' "$work/host.err" ||
    fail "add-printer said: $(<"$work/host.out") $(<"$work/host.err")"
"${sandbox[@]}" "$prefix/bin/corvane.exe" printers | grep -q '^Peeler ' || fail "printers lists no Peeler"
# A second printer of the same module replaces nothing; one of a changed module says what it replaces, and only once
# the spooler took the printer: a name that it won't take leaves the module as the first printer has it.
host 0 add-printer Trimmer --module "$work/example/bin/Example.dll" --archive "$work/example/bin/Example.ddz"
grep -q 'replace' "$work/host.err" && fail "the same module replaced itself: $(<"$work/host.err")"
host 0 remove-printer Trimmer
mkdir -p "$work/changed"
cp "$work/example/bin/Example.ddz" "$work/changed/"
{ cat "$work/example/bin/Example.dll"; printf 'changed'; } >"$work/changed/Example.dll"
host 2 add-printer "$(head -c 300 /dev/zero | tr '\0' x)" --module "$work/changed/Example.dll" \
    --archive "$work/changed/Example.ddz"
cmp -s "$prefix/bin/Example.dll" "$work/example/bin/Example.dll" || fail "a refused add-printer replaced the module"
host 0 add-printer Trimmer --module "$work/changed/Example.dll" --archive "$work/changed/Example.ddz"
grep -q 'replace the module and archive that the printer Peeler uses too' "$work/host.err" || fail "$(<"$work/host.err")"
host 0 remove-printer Trimmer
grep -qx 'removed Trimmer; the module Example.dll and its archive stay beside the library for Peeler' "$work/host.err" ||
    fail "remove-printer said: $(<"$work/host.err")"
"${sandbox[@]}" "$prefix/bin/corvane.exe" capabilities --printer Peeler >"$work/capabilities.xml"
xmllint --noout "$work/capabilities.xml"
grep -q 'Peel labels' "$work/capabilities.xml" || fail "The capabilities lack the module's setting."
"${sandbox[@]}" "$prefix/bin/example_check.exe" Peeler
host 0 remove-printer Peeler
grep -q 'removed Peeler; .* stay beside the library, used by no printer now' "$work/host.err" || fail "$(<"$work/host.err")"
if "${sandbox[@]}" "$prefix/bin/corvane.exe" capabilities --printer Peeler >/dev/null; then
    echo "remove-printer left Peeler behind" >&2
    exit 1
fi
# The README's steps in a Wine prefix of their own and without a display, where the check program says why it can't
# open the sheet.
(
    export WINEPREFIX=$work/wine WINEDEBUG=-all
    unset DISPLAY
    copy_template "$WINEPREFIX"
    trap 'wineserver -k 2>/dev/null' EXIT
    [[ $(wine "$prefix/bin/example_check.exe" | tr -d '\r') == "control: found, page: found" ]] ||
        fail "example_check found no control or page"
    # add-printer says on standard error what it installed, and why it could not.
    wine "$prefix/bin/corvane.exe" add-printer Peeler --module "$work/example/bin/Example.dll" \
        --archive "$work/example/bin/Example.ddz" 2>"$work/host.err" || fail "add-printer failed: $(<"$work/host.err")"
    code=0
    said=$(wine "$prefix/bin/example_check.exe" Peeler | tr -d '\r') || code=$?
    [[ $code == 1 && $said == *"could not open: windows need a display, and there is none." ]] ||
        fail "example_check without a display: $code, $said"
)
echo "The installed folder works."
