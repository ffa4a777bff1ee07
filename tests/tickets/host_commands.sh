#!/usr/bin/env bash
# host_commands.sh SANDBOX BUILD_DIR HOST: the host's ticket commands as a user runs them, judged by xmllint.
set -euo pipefail
export LC_ALL=C.UTF-8
host=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# prints PATTERN COMMAND...: the output is sound XML and holds the pattern. It is left in out.xml.
prints() {
    "${host[@]}" "${@:2}" >"$work/out.xml" || fail "${*:2} exited with $?"
    # xmllint only warns of namespace errors.
    [[ -z $(xmllint --noout "$work/out.xml" 2>&1) ]] || fail "${*:2} printed bad XML"
    grep -q "$1" "$work/out.xml" || fail "${*:2} didn't print $1"
}

# refuses CODE PATTERN COMMAND...
refuses() {
    local code=0
    "${host[@]}" "${@:3}" >"$work/error" || code=$?
    [[ $code == "$1" ]] && grep -q "$2" "$work/error" || fail "${*:3}: $code, $(<"$work/error")"
}

prints '<psf:PrintCapabilities' capabilities --printer Card
prints '"psk:Portrait"' ticket
sed 's/"psk:Portrait"/"psk:Landscape"/; s|<psf:Value xsi:type="xsd:string" />|<psf:Value>Café</psf:Value>|' "$work/out.xml" |
    iconv -f UTF-8 -t UTF-16 >"$work/étiquette.xml"
head -c 900 "$work/out.xml" >"$work/cut.xml"

prints '>Café<' validate "$work/étiquette.xml"
"${host[@]}" devmode "$work/étiquette.xml" "$work/devmode.bin"
prints '"psk:Landscape"' ticket "$work/devmode.bin"

refuses 1 'cannot read' validate "$work/missing.xml"
refuses 1 'not a Print Ticket' capabilities "$work/cut.xml"
refuses 1 'not a DEVMODE' ticket "$work/étiquette.xml"
refuses 2 'Usage' devmode "$work/cut.xml"
