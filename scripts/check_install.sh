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

# The host installs a printer of the module as an author would, and shows the module's setting and page.
"${sandbox[@]}" "$prefix/bin/corvane.exe" add-printer Peeler --module "$work/example/bin/Example.dll" \
    --archive "$work/example/bin/Example.ddz"
"${sandbox[@]}" "$prefix/bin/corvane.exe" printers | grep -q '^Peeler ' || { echo "printers lists no Peeler" >&2; exit 1; }
"${sandbox[@]}" "$prefix/bin/corvane.exe" capabilities --printer Peeler >"$work/capabilities.xml"
xmllint --noout "$work/capabilities.xml"
grep -q 'Peel labels' "$work/capabilities.xml" || { echo "The capabilities lack the module's setting." >&2; exit 1; }
"${sandbox[@]}" "$prefix/bin/example_check.exe" Peeler
"${sandbox[@]}" "$prefix/bin/corvane.exe" remove-printer Peeler
if "${sandbox[@]}" "$prefix/bin/corvane.exe" capabilities --printer Peeler >/dev/null; then
    echo "remove-printer left Peeler behind" >&2
    exit 1
fi
echo "The installed folder works."
