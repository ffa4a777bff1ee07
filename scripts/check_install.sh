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
"$root/scripts/in_sandbox.sh" "$prefix" "$prefix/bin/example_check.exe"
"$root/scripts/in_sandbox.sh" "$prefix" "$prefix/bin/corvane.exe" capabilities | xmllint --noout -
echo "The installed folder works."
