# Building, and the Wine prefixes of a build folder. Sourced by the other scripts.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
template=$root/build/wine-template

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe=d'

# Debian's Wine has no preloader to reserve the addresses that Windows programs need, so with a randomised address
# space about one start in a few thousand fails. Child processes inherit the fixed layout.
wine=(wine)
if setarch -R true 2>/dev/null; then
    wine=(setarch -R wine)
fi

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    "$root/scripts/setup.sh" || return
    # Two commands of one checkout that build at once build one after the other: ninja can't share a folder.
    (
        exec 9>"$root/build/$preset.lock"
        flock 9
        if [[ ! -f $root/build/$preset/build.ninja ]]; then
            cmake -S "$root" --preset "$preset" --log-level=WARNING 9>&- || exit
        fi
        # CORVANE_JOBS caps the compilers that run at once, for checkouts that build side by side.
        local ninja=(ninja -C "$root/build/$preset" -k 0 ${CORVANE_JOBS:+-j "$CORVANE_JOBS"})
        [[ -t 1 ]] || ninja+=(--quiet)
        "${ninja[@]}" "$@" 9>&-
    )
}

# The prefix that all others are copied from, since a copy costs neither time nor space.
make_template() (
    mkdir -p "$root/build"
    exec 8>"$template.lock"
    flock 8
    [[ -f $template/ready ]] && return
    rm -rf "$template"
    export WINEPREFIX=$template DISPLAY= LC_ALL=C.UTF-8
    {
        "${wine[@]}" wineboot --init && "${wine[@]}" winecfg -v win10 &&
            "${wine[@]}" regedit /S "$root/scripts/prefix.reg" && wineserver -w
    } >"$template.log" 2>&1 8>&- || { cat "$template.log" >&2; return 1; }
    touch "$template/ready"
)

# copy_template FOLDER. Wine rewrites its settings in place, so those are real copies and the rest is hard links.
copy_template() {
    make_template
    rm -rf "$1"
    mkdir -p "$(dirname "$1")"
    cp -al "$template" "$1"
    cp --remove-destination "$template"/*.reg "$template/.update-timestamp" "$1"
    cp --remove-destination "$template"/drive_c/windows/*.ini "$1/drive_c/windows"
}

# stop_sandbox FOLDER: ends its Wine processes and its display, and deletes it.
stop_sandbox() {
    [[ -d $1 ]] || return 0
    WINEPREFIX=$1 wineserver -k 2>/dev/null && WINEPREFIX=$1 wineserver -w 2>/dev/null
    # A sandbox that is still starting, or that its own program's script stops at the same time, may have no display
    # yet or none any more.
    local xvfb
    xvfb=$(cat "$1/xvfb.pid" 2>/dev/null) || xvfb=
    if [[ $xvfb =~ ^[0-9]+$ && $(cat "/proc/$xvfb/comm" 2>/dev/null) == Xvfb ]]; then
        kill "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$1" 2>/dev/null || true
}

# stop_sandboxes BUILD_FOLDER
stop_sandboxes() {
    local sandbox stopping=()
    for sandbox in "$1"/sandboxes/*/; do
        stop_sandbox "${sandbox%/}" &
        stopping+=($!)
    done
    wait "${stopping[@]}"
}
