#!/usr/bin/env bash
# in_sandbox.sh BUILD_FOLDER PROGRAM [ARGUMENT...]
# Runs a Windows program alone in a Wine prefix with a display of its own, so that programs running side by side share
# neither registry, spooler, pipes nor keyboard focus. A sandbox stays up for the next program until stop_sandboxes,
# and which one the next program gets is chance, unless CORVANE_SANDBOX names one.
set -uo pipefail
source "$(dirname "$0")/common.sh"
build_dir=$1
shift

claim_sandbox() {
    # A script whose programs must see what the earlier ones stored names a sandbox of its own, and stops it itself.
    if [[ -n ${CORVANE_SANDBOX:-} ]]; then
        exec 9>"$CORVANE_SANDBOX.lock"
        flock 9
        export WINEPREFIX=$CORVANE_SANDBOX
        return
    fi
    mkdir -p "$build_dir/sandboxes"
    for ((slot = 0; ; slot++)); do
        exec 9>"$build_dir/sandboxes/$slot.lock"
        flock -n 9 && break
    done
    export WINEPREFIX=$build_dir/sandboxes/$slot
}

start_sandbox() {
    copy_template "$WINEPREFIX"
    mkfifo "$WINEPREFIX/xvfb.ready"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$WINEPREFIX/xvfb.ready" &
    local xvfb=$!
    echo "$xvfb" >"$WINEPREFIX/xvfb.pid"
    DISPLAY=:$(head -n 1 "$WINEPREFIX/xvfb.ready")
    export DISPLAY
    wineserver -p
    # There is no window manager here, and Wine would wait two seconds for one whenever a window is hidden.
    "${wine[@]}" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
    # An idle process keeps Wine's desktop from closing between programs.
    tail --pid="$xvfb" -f /dev/null | "${wine[@]}" cmd &
    echo "$DISPLAY" >"$WINEPREFIX/display"
}

# Turns the lines "frame MODULE OFFSET" of a crash report into source lines.
explain_crash() {
    local module offset base
    sed -n 's/^frame //p' | while read -r module offset; do
        [[ -f $build_dir/bin/$module ]] || continue
        base=$(x86_64-w64-mingw32-objdump -p "$build_dir/bin/$module" | sed -n 's/^ImageBase\s*/0x/p;T;q')
        printf '%s 0x%x\n' "$module" $((base + offset))
    done | awk '$1 != last { printf "%s%s", (NR > 1 ? "\n" : ""), $1; last = $1 } { printf " %s", $2 } END { print "" }' |
        while read -r module offset; do
            [[ -z $module ]] || x86_64-w64-mingw32-addr2line -Cfps -e "$build_dir/bin/$module" $offset | cut -c1-200
        done
}

export LC_ALL=C.UTF-8 WINEPATH="Z:$build_dir/bin" CORVANE_SCREENS="Z:$root/build/screens"
# The host's Node.js, that tests compare the pattern matcher with.
export CORVANE_NODE=${CORVANE_NODE:-$(command -v node || true)}
mkdir -p "$root/build/screens"
claim_sandbox
[[ -f $WINEPREFIX/display ]] || start_sandbox </dev/null >"$WINEPREFIX.log" 2>&1 9>&-
DISPLAY=$(<"$WINEPREFIX/display")
export DISPLAY

limit=${CORVANE_TIME_LIMIT:-300}
# With CORVANE_OWN_STREAMS=1 the program gets the caller's streams: files, since a process that the program leaves
# behind would hold a pipe open.
if [[ ${CORVANE_OWN_STREAMS:-} == 1 ]]; then
    timeout -k 5 "$limit" "${wine[@]}" "$@" 9>&-
    exit
fi
# Otherwise through a file, for the same reason.
timeout -k 5 "$limit" "${wine[@]}" "$@" </dev/null >"$WINEPREFIX.out" 2>&1 9>&-
status=$?
tr -d '\r' <"$WINEPREFIX.out" | grep -av '^frame '
((status == 0)) || tr -d '\r' <"$WINEPREFIX.out" | explain_crash
((status != 124)) || echo "Stopped after $limit seconds."
((status == 0)) || [[ -n ${CORVANE_SANDBOX:-} ]] || stop_sandbox "$WINEPREFIX"
exit "$status"
