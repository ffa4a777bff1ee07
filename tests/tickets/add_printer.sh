#!/usr/bin/env bash
# add_printer.sh SANDBOX BUILD_DIR HOST: add-printer reads a model module's archive whole before it copies anything.
# The host runs from a folder of its own, since add-printer puts modules beside the library.
set -euo pipefail
export LC_ALL=C.UTF-8 CORVANE_OWN_STREAMS=1
source "$(dirname "$1")/common.sh"
mkdir -p "$2/sandboxes"
CORVANE_SANDBOX=$(mktemp -d "$2/sandboxes/modules.XXXXXX")
export CORVANE_SANDBOX
work=$CORVANE_SANDBOX.files
trap 'stop_sandbox "$CORVANE_SANDBOX"; rm -rf "$work" "$CORVANE_SANDBOX".*' EXIT
bin=$(dirname "$3")
mkdir -p "$work/bin"
cp -l "$bin"/*.dll "$bin"/*.ddz "$bin"/*.ppd "$bin"/Defaults.kds "$bin"/corvane.exe "$bin"/Corvane_*.exe "$work/bin/"
host=("$1" "$2" "$work/bin/corvane.exe")

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# The sample family's module under another name, and archives of one model that includes the family's base: one whole,
# and one for each fault.
cp "$bin/Corvane_Sample.dll" "$work/Shelf.dll"
python3 - "$bin/Corvane_Sample.ddz" "$work" <<'END'
import os, sys, zipfile
sample = zipfile.ZipFile(sys.argv[1])
whole = {name: sample.read(name) for name in sample.namelist() if not name.endswith(".model")}
whole["Common.model"] = sample.read("Common.model")
whole["Shelf Label.model"] = sample.read("Corvane Label.model")
cases = {
    "whole": whole,
    "garbage": dict(whole, **{"Shelf Label.model": os.urandom(3000)}),
    "unreadable": dict(whole, **{"Shelf Label.model": b"this is no fact\n" + whole["Shelf Label.model"]}),
    "missing-include": {name: data for name, data in whole.items() if name != "Common.model"},
    "cut-language-module": dict(whole, **{"CVS-r[enu].dll": whole["CVS-r[enu].dll"][:2000]}),
    "no-language-module": {name: data for name, data in whole.items() if name != "CVS-r[enu].dll"},
}
for case, members in cases.items():
    os.makedirs(os.path.join(sys.argv[2], case))
    with zipfile.ZipFile(os.path.join(sys.argv[2], case, "Shelf.ddz"), "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in members.items():
            archive.writestr(name, data)
END

"${host[@]}" add-printer Shelf --module "$work/Shelf.dll" --archive "$work/whole/Shelf.ddz" 2>"$work/error" ||
    fail "a whole archive was refused: $(<"$work/error")"
grep -qx 'Shelf: a Shelf Label of the module Shelf.dll' "$work/error" || fail "add-printer said $(<"$work/error")"
cp "$work/bin/Shelf.dll" "$work/bin/Shelf.ddz" "$work/whole/"
# The printer's clock is the one thing in them that moves.
capabilities() {
    "${host[@]}" capabilities --printer Shelf | grep -v '[0-9]:[0-9][0-9]:[0-9][0-9] [AP]M'
}
capabilities >"$work/before.xml"

# Each is refused with the member and its fault, and the printer that uses the family keeps its files as they were.
while IFS='|' read -r case message; do
    code=0
    "${host[@]}" add-printer Other --module "$work/Shelf.dll" --archive "$work/$case/Shelf.ddz" 2>"$work/error" ||
        code=$?
    [[ $code == 1 ]] && grep -qxF "corvane: $message" "$work/error" || fail "$case: $code, $(<"$work/error")"
    cmp -s "$work/bin/Shelf.ddz" "$work/whole/Shelf.ddz" && cmp -s "$work/bin/Shelf.dll" "$work/whole/Shelf.dll" ||
        fail "$case: a refused archive changed the installed files"
    compgen -G "$work/bin/~*" >/dev/null && fail "$case: the archive that was tried stayed beside the library"
done <<'END'
garbage|Shelf.ddz: Shelf Label.model is no description: it is not UTF-8 text
unreadable|Shelf.ddz: Shelf Label.model line 1 is neither "Name = value" nor "[Section]": "this is no fact"
missing-include|Shelf.ddz: Shelf Label.model includes Common, which the archive lacks
cut-language-module|Shelf.ddz: CVS-r[enu].dll is damaged: it doesn't load as a language module
no-language-module|Shelf.ddz lacks the language module CVS-r[enu].dll, which holds the texts of its pages
END
"${host[@]}" printers | grep -q '^Other ' && fail "a refused archive has a printer"
capabilities | cmp -s - "$work/before.xml" || fail "Shelf's capabilities changed"
# A printer of a module is installed without two-way communication, and says so as every printer without status does.
code=0
"${host[@]}" status --printer Shelf >"$work/status" 2>"$work/error" || code=$?
[[ $code == 1 && ! -s $work/status ]] && grep -qx 'corvane: the printer Shelf gives no status: .*two-way.*' "$work/error" ||
    fail "status of Shelf: $code, $(<"$work/error")"
# The list's summaries line up after the widest name, counted in a terminal's columns: its East Asian characters take
# two.
"${host[@]}" add-printer 'Étiquette 标签' --module "$work/Shelf.dll" --archive "$work/whole/Shelf.ddz" 2>"$work/error" ||
    fail "add-printer 'Étiquette 标签': $(<"$work/error")"
"${host[@]}" printers >"$work/printers"
grep -qx 'Étiquette 标签  a printer of the model module Shelf' "$work/printers" &&
    grep -qxE 'Label {11}thermal labels .*' "$work/printers" && grep -qxE 'Shelf {11}a printer of .*' "$work/printers" ||
    fail "printers: $(<"$work/printers")"
"${host[@]}" remove-printer 'Étiquette 标签' 2>/dev/null
"${host[@]}" remove-printer Shelf 2>/dev/null
