#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, when it is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
    ca-certificates ccache clang-format cmake dpkg-dev fonts-liberation g++-mingw-w64-x86-64-posix googletest
    libxml2-utils libz-mingw-w64-dev lld ninja-build patch python3 python3-pyftpdlib wine wine64 xvfb
)

# Runs an apt command, again while another installation holds a lock it needs, for at most 15 minutes. Says what
# apt said when it fails.
apt_waiting() {
    local output tries
    for ((tries = 0; tries < 180; tries++)); do
        output=$("$@" 2>&1) && return 0
        grep -q 'Could not get lock' <<<"$output" || break
        ((tries)) || echo "Waiting for another installation to finish" >&2
        sleep 5
    done
    ((tries < 180)) || echo "Another installation still holds the package locks after 15 minutes" >&2
    printf '%s\n' "$output" >&2
    return 1
}

install_packages() {
    local missing sudo=()
    mapfile -t missing < <(comm -23 <(printf '%s\n' "${packages[@]}" | sort) \
        <(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p' | sort))
    # The tests compare the pattern matcher with Node.js: any that runs will do, and Debian's where there is none.
    command -v node >/dev/null || missing+=(nodejs)
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || sudo=(sudo)
    echo "Installing ${missing[*]}"
    # Another installation may hold the package locks, such as the system's own updates. apt waits for the lock of
    # the installed packages itself, and not for those of the package lists and of the downloads.
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=900)
    # One unreachable source must not stop us: the installation fails by itself if it matters.
    apt_waiting "${apt[@]}" update || true
    apt_waiting "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
}

# Copies the machine's own Debian sources, of both file formats, into a folder as sources of source packages.
write_source_lists() {
    local file name
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.{list,sources}; do
        [[ -f $file ]] && grep -q bookworm "$file" || continue
        name=$(basename "$file")
        sed -E '/^deb-src /d; s/^deb /deb-src /; s/^Types:.*/Types: deb-src/' "$file" >"$1/$name"
    done
}

# Debian's source of TinyXML with its security patches, but with TinyXML's own string class.
fetch_tinyxml() {
    local target=$root/build/deps/tinyxml work=$root/build/deps/apt
    [[ -d $target ]] && return
    echo "Fetching TinyXML"
    rm -rf "$work"
    mkdir -p "$work"/{sources,lists/partial,cache}
    write_source_lists "$work/sources"
    local apt=(apt-get -qq -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/sources"
        -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o "APT::Sandbox::User=$(id -un)")
    "${apt[@]}" update >"$work/update.log" 2>&1 || true
    (
        cd "$work"
        "${apt[@]}" source --download-only tinyxml || { cat update.log; exit 1; }
        dpkg-source -q --no-check --skip-patches -x tinyxml_*.dsc source
        grep -v -e '^#' -e '^$' -e enforce-use-stl source/debian/patches/series | while read -r name; do
            patch -s -p1 -d source -i "debian/patches/$name"
        done
    )
    mv "$work/source" "$target"
    rm -rf "$work"
}

# ./test and ./run started at once set up one after the other: the second finds the first's work done.
mkdir -p "$root/build"
exec 7>"$root/build/setup.lock"
flock 7
install_packages
fetch_tinyxml
