#!/usr/bin/env bash
# add_printer.sh SANDBOX BUILD_DIR HOST STUBBORN_MODULE PRINTER_TESTS: add-printer reads a model module's archive whole before it copies anything.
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
# The printer tests' program beside those files reads a printer's model as the library installed there does.
cp -l "$5" "$work/bin/"
tests=$work/bin/$(basename "$5")
host=("$1" "$2" "$work/bin/corvane.exe")

# A Windows program in the sandbox, beside the host's one at a time: several at once, or Wine's own.
build=$2
direct() {
    WINEPREFIX=$CORVANE_SANDBOX DISPLAY=$(<"$CORVANE_SANDBOX/display") WINEPATH="Z:$build/bin" "${wine[@]}" "$@"
}
spooled='HKLM\System\CurrentControlSet\Control\Print\Printers'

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
    "large-language-module": dict(whole, **{"CVS-r[enu].dll": whole["CVS-r[enu].dll"].ljust((16 << 20) + 1, b"\0")}),
    "large-profile": dict(whole, **{"Shelf.icm": bytes((16 << 20) + 1)}),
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
large-language-module|Shelf.ddz: CVS-r[enu].dll is no language module: it is larger than 16 MiB
large-profile|Shelf.ddz: Shelf.icm is too large to install: it is larger than 16 MiB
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

# The archive as it is installed now, which each refusal must leave byte for byte.
mkdir -p "$work/kept"
keep() { cp "$work/bin/Shelf.ddz" "$work/bin/Shelf.dll" "$work/kept/"; }
unchanged() {
    cmp -s "$work/bin/Shelf.ddz" "$work/kept/Shelf.ddz" && cmp -s "$work/bin/Shelf.dll" "$work/kept/Shelf.dll" ||
        fail "$1: a refused archive changed the installed files"
    ! compgen -G "$work/bin/~*" >/dev/null || fail "$1: the archive that was tried stayed beside the library"
}
# Archives made from the whole one: each line of the table names a member and the facts to set in it, "-" leaving one
# out, and gets the archive $work/cases/NUMBER/Shelf.ddz.
variants() {
    python3 - "$work/whole/Shelf.ddz" "$work/cases" "$1" <<'END'
import os, shutil, sys, zipfile
whole = zipfile.ZipFile(sys.argv[1])
members = {name: whole.read(name) for name in whole.namelist()}
shutil.rmtree(sys.argv[2], ignore_errors=True)
for number, line in enumerate(open(sys.argv[3]).read().splitlines()):
    member, changes = line.split("|")[:2]
    text = members[member].decode().splitlines()
    for change in changes.split(";"):
        fact, value = (part.strip() for part in change.split("=", 1))
        # The fact goes wherever it is stated: "Section.Name" may be stated as Name in its [Section] too.
        section, _, name = fact.rpartition(".")
        kept, current = [], ""
        for each in text:
            if each.strip().startswith("[") and each.strip().endswith("]"):
                current = each.strip()[1:-1]
            stated = each.split("=")[0].strip()
            if stated != fact and not (section and current == section and stated == name):
                kept.append(each)
        text = kept
        if value != "-":
            text.insert(0, f"{fact} = {value}")
    os.makedirs(os.path.join(sys.argv[2], str(number)))
    with zipfile.ZipFile(os.path.join(sys.argv[2], str(number), "Shelf.ddz"), "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in members.items():
            archive.writestr(name, "\n".join(text).encode() if name == member else data)
END
}

# Each fact of the model's table at an end of its range, just inside it and just outside it, as a module's author may
# write it. An archive that holds installs a printer, which goes again; one that doesn't is refused with the member, the
# fact and the range, before anything is replaced.
cat >"$work/facts" <<'END'
Common.model|MaxCopies = 1|ok
Common.model|MaxCopies = 2|ok
Common.model|MaxCopies = 0|Common.model states MaxCopies = 0, which must be a whole number from 1 to 32767
Common.model|MaxCopies = 32767|ok
Common.model|MaxCopies = 32766|ok
Common.model|MaxCopies = 32768|Common.model states MaxCopies = 32768, which must be a whole number from 1 to 32767
Common.model|MaxCopies = -5|Common.model states MaxCopies = -5, which must be a whole number from 1 to 32767
Common.model|MaxCopies = lots|Common.model states MaxCopies = lots, which must be a whole number from 1 to 32767
Common.model|MaxCopies = 99999999999|Common.model states MaxCopies = 99999999999, which must be a whole number from 1 to 32767
Common.model|MaxCopies = -|Shelf Label.model states no MaxCopies, which must be a whole number from 1 to 32767
Shelf Label.model|XResolution = 24; YResolution = 24; Resolutions = 24x24|ok
Shelf Label.model|XResolution = 25; YResolution = 25; Resolutions = 25x25|ok
Shelf Label.model|XResolution = 23; YResolution = 203; Resolutions = 23x203|Shelf Label.model states XResolution = 23, which must be a whole number from 24 to 9600
Shelf Label.model|XResolution = 9600; YResolution = 9600; Resolutions = 9600x9600|ok
Shelf Label.model|XResolution = 9599; YResolution = 9599; Resolutions = 9599x9599|ok
Shelf Label.model|XResolution = 9601|Shelf Label.model states XResolution = 9601, which must be a whole number from 24 to 9600
Shelf Label.model|YResolution = 9601|Shelf Label.model states YResolution = 9601, which must be a whole number from 24 to 9600
Shelf Label.model|XResolution = 0|Shelf Label.model states XResolution = 0, which must be a whole number from 24 to 9600
Shelf Label.model|XResolution = banana|Shelf Label.model states XResolution = banana, which must be a whole number from 24 to 9600
Shelf Label.model|Resolutions = 0x0|Shelf Label.model states Resolutions = 0x0, which must be a list of at least one XxY, each from 24 to 9600 dots per inch
Shelf Label.model|Resolutions = 203x203, 23x203|Shelf Label.model states Resolutions = 203x203, 23x203, which must be a list of at least one XxY, each from 24 to 9600 dots per inch
Shelf Label.model|Resolutions = 203x203, 300x9601|Shelf Label.model states Resolutions = 203x203, 300x9601, which must be a list of at least one XxY, each from 24 to 9600 dots per inch
Shelf Label.model|PaperWidthMax = 10 mm; DefaultPaperWidth = 10 mm; PrintableWidth = 10 mm|ok
Shelf Label.model|PaperWidthMax = 11 mm; DefaultPaperWidth = 11 mm; PrintableWidth = 11 mm|ok
Shelf Label.model|PaperWidthMax = 9 mm|Shelf Label.model states PaperWidthMax = 9 mm, which must be a length with its unit from PaperWidthMin (10 mm) to 3251.2 mm
Shelf Label.model|PaperWidthMax = 1 mm|Shelf Label.model states PaperWidthMax = 1 mm, which must be a length with its unit from PaperWidthMin (10 mm) to 3251.2 mm
Shelf Label.model|PaperWidthMax = 3251.2 mm|ok
Shelf Label.model|PaperWidthMax = 3251.1 mm|ok
Shelf Label.model|PaperWidthMax = 3251.3 mm|Shelf Label.model states PaperWidthMax = 3251.3 mm, which must be a length with its unit from PaperWidthMin (10 mm) to 3251.2 mm
Shelf Label.model|PaperWidthMax = 9.999 mm|Shelf Label.model states PaperWidthMax = 9.999 mm, which must be a length with its unit from PaperWidthMin (10 mm) to 3251.2 mm
Shelf Label.model|PaperLengthMin = 0.999 mm|Shelf Label.model states PaperLengthMin = 0.999 mm, which must be a length with its unit from 1 mm to 3251.2 mm
Shelf Label.model|PaperLengthMin = 1 mm|ok
Shelf Label.model|PaperLengthMin = 1.001 mm|ok
Shelf Label.model|PaperLengthMin = 3251.2 mm; PaperLengthMax = 3251.2 mm; DefaultPaperLength = 3251.2 mm|ok
Shelf Label.model|PaperLengthMin = 3251.3 mm|Shelf Label.model states PaperLengthMin = 3251.3 mm, which must be a length with its unit from 1 mm to 3251.2 mm
Shelf Label.model|DefaultHorizontalOffset = -300000 mm|ok
Shelf Label.model|DefaultHorizontalOffset = -300000.001 mm|Shelf Label.model states DefaultHorizontalOffset = -300000.001 mm, which must be a length with its unit from -300000 mm to 300000 mm
Shelf Label.model|DefaultHorizontalOffset = 300000 mm|ok
Shelf Label.model|DefaultHorizontalOffset = -299999.999 mm|ok
Shelf Label.model|DefaultHorizontalOffset = 299999.999 mm|ok
Shelf Label.model|DefaultHorizontalOffset = 300000.001 mm|Shelf Label.model states DefaultHorizontalOffset = 300000.001 mm, which must be a length with its unit from -300000 mm to 300000 mm
Common.model|CanMirror = TRUE|ok
Common.model|CanMirror = yes|Common.model states CanMirror = yes, which must be true or false
Common.model|DefaultSpeed = 200|ok
Common.model|DefaultSpeed = 500|Common.model states DefaultSpeed = 500, which must be one of Speeds: 100, 140, 200
Common.model|DefaultDarkness = 30|ok
Common.model|DefaultDarkness = 0|ok
Common.model|DefaultDarkness = 1|ok
Common.model|DefaultDarkness = 29|ok
Common.model|DefaultDarkness = 31|Common.model states DefaultDarkness = 31, which must be a whole number from 0 to MaxDarkness (30)
Common.model|DefaultDarkness = 99|Common.model states DefaultDarkness = 99, which must be a whole number from 0 to MaxDarkness (30)
Common.model|DefaultDarkness = -1|Common.model states DefaultDarkness = -1, which must be a whole number from 0 to MaxDarkness (30)
Shelf Label.model|DefaultPredefinedStock = 50 x 25 mm|ok
Shelf Label.model|DefaultPredefinedStock = Nope|Shelf Label.model states DefaultPredefinedStock = Nope, which must be one of [Stocks]: 4 x 6, 4 x 4,
Common.model|SerialPortDefaultBaudRate = 110|ok
Common.model|SerialPortDefaultBaudRate = 256000|ok
Common.model|SerialPortDefaultBaudRate = 111|ok
Common.model|SerialPortDefaultBaudRate = 255999|ok
Common.model|SerialPortDefaultBaudRate = 109|Common.model states SerialPortDefaultBaudRate = 109, which must be a whole number from 110 to 256000
Common.model|SerialPortDefaultBaudRate = 256001|Common.model states SerialPortDefaultBaudRate = 256001, which must be a whole number from 110 to 256000
Common.model|SerialPortDefaultByteSize = 5|ok
Common.model|SerialPortDefaultByteSize = 6|ok
Common.model|SerialPortDefaultByteSize = 7|ok
Common.model|SerialPortDefaultByteSize = 4|Common.model states SerialPortDefaultByteSize = 4, which must be a whole number from 5 to 8
Common.model|SerialPortDefaultByteSize = 8|ok
Common.model|SerialPortDefaultByteSize = 9|Common.model states SerialPortDefaultByteSize = 9, which must be a whole number from 5 to 8
Common.model|SerialPortDefaultParity = even|ok
Common.model|SerialPortDefaultParity = Sideways|Common.model states SerialPortDefaultParity = Sideways, which must be one of None, Even, Odd, Mark, Space
Common.model|SerialPortDefaultStopBits = 1.5|ok
Common.model|SerialPortDefaultStopBits = 3|Common.model states SerialPortDefaultStopBits = 3, which must be one of 1, 1.5, 2
Shelf Label.model|DataFontKinds = 0xB|ok
Shelf Label.model|DataFontKinds = 0x4|Shelf Label.model states DataFontKinds = 0x4, which must be a whole number of no bits but those of 0xB
Shelf Label.model|DataFontKinds = -1|Shelf Label.model states DataFontKinds = -1, which must be a whole number of no bits but those of 0xB
Shelf Label.model|ColorSupport = 0xFF|ok
Shelf Label.model|ColorSupport = 0x100|Shelf Label.model states ColorSupport = 0x100, which must be a whole number of no bits but those of 0xFF
Shelf Label.model|ClockTestPoints = 360|ok
Shelf Label.model|ClockTestPoints = 361|Shelf Label.model states ClockTestPoints = 361, which must be a whole number from 0 to 360
Shelf Label.model|ClockTestPoints = 0|ok
Shelf Label.model|ClockTestPoints = 359|ok
Shelf Label.model|ClockTestPoints = -1|Shelf Label.model states ClockTestPoints = -1, which must be a whole number from 0 to 360
Shelf Label.model|CleaningReminderCountMinimum = 10; CleaningReminderCountMaximum = 10|ok
Shelf Label.model|CleaningReminderCountMinimum = 10; CleaningReminderCountMaximum = 9|Shelf Label.model states CleaningReminderCountMaximum = 9, which must be a whole number from CleaningReminderCountMinimum (10) to 999999
Shelf Label.model|CleaningReminderCountMinimum = 1; CleaningReminderCountMaximum = 999999|ok
Shelf Label.model|CleaningReminderCountMinimum = 1; CleaningReminderCountMaximum = 1000000|Shelf Label.model states CleaningReminderCountMaximum = 1000000, which must be a whole number from CleaningReminderCountMinimum (1) to 999999
Common.model|Prefix = ../CVS|Common.model states Prefix = ../CVS, which must be from 1 to 16 letters or digits
Common.model|MifareDefaultKey = 7C3E9A15D2BG|Common.model states MifareDefaultKey = 7C3E9A15D2BG, which must be 12 hexadecimal digits
Common.model|MifareDefaultKey = 7C3E9A15D2B|Common.model states MifareDefaultKey = 7C3E9A15D2B, which must be 12 hexadecimal digits
Common.model|MifareDefaultKey = 7C3E9A15D2B4|ok
Shelf Label.model|FontPrefix = ABCDEFGHIJKLMNOPQRSTUVWXYZabcde|ok
Shelf Label.model|FontPrefix = ABCDEFGHIJKLMNOPQRSTUVWXYZabcd|ok
Shelf Label.model|FontPrefix = ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef|Shelf Label.model states FontPrefix = ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef, which must be a text of at most 31 characters
Shelf Label.model|RFIDTags = Odd; Odd.Type = 0x1000; Odd.Segments = 0x41C|ok
Shelf Label.model|RFIDTags = Odd; Odd.Type = 0x2|Shelf Label.model states Odd.Type = 0x2, which must be a whole number of no bits but those of 0xFF9D04
Shelf Label.model|RFIDTags = Odd; Odd.Segments = 0x8000|Shelf Label.model states Odd.Segments = 0x8000, which must be a whole number of no bits but those of 0x7F1F
Shelf Label.model|RFIDTags = Odd; Odd.FirstBlock = -1|Shelf Label.model states Odd.FirstBlock = -1, which must be a whole number from 0 to 32767
Shelf Label.model|RFIDTags = Odd; Odd.FirstBlock = 0|ok
Shelf Label.model|RFIDTags = Odd; Odd.FirstBlock = 32767|ok
Shelf Label.model|RFIDTags = Odd; Odd.FirstBlock = 32768|Shelf Label.model states Odd.FirstBlock = 32768, which must be a whole number from 0 to 32767
Shelf Label.model|XResolution = 300; YResolution = 300|ok
Shelf Label.model|XResolution = 300; Resolutions = 300x203|ok
Shelf Label.model|YResolution = 300|Shelf Label.model states XResolution = 203, which must be with YResolution (300), one of Resolutions: 203x203, 300x300
Shelf Label.model|Resolutions = 300x300|Shelf Label.model states XResolution = 203, which must be with YResolution (203), one of Resolutions: 300x300
Common.model|SupportedPageOrientations = 0x1; DefaultPageOrientation = 1|ok
Common.model|SupportedPageOrientations = 0x8; DefaultPageOrientation = 4|ok
Common.model|SupportedPageOrientations = 0xE; DefaultPageOrientation = 1|Common.model states DefaultPageOrientation = 1, which must be one of those that SupportedPageOrientations (0xE) offers: 2, 3, 4
Common.model|SupportedPageOrientations = 0x2|Shelf Label.model states no DefaultPageOrientation, which must be one of those that SupportedPageOrientations (0x2) offers: 2
Common.model|SupportedPageOrientations = 0; DefaultPageOrientation = 1|Common.model states SupportedPageOrientations = 0, which must be a whole number from 1 to 15
Common.model|SupportedPageOrientations = 0xF; DefaultPageOrientation = 1|ok
Common.model|SupportedPageOrientations = 0x10; DefaultPageOrientation = 1|Common.model states SupportedPageOrientations = 0x10, which must be a whole number from 1 to 15
Shelf Label.model|Stocks.Stock named in 31 characters ok = 4 in, 2 in; DefaultPredefinedStock = Stock named in 31 characters ok|ok
Shelf Label.model|Stocks.Stock named in 32 characters: no = 4 in, 2 in; DefaultPredefinedStock = Stock named in 32 characters: no|Shelf Label.model states Stocks.Stock named in 32 characters: no = 4 in, 2 in, which must be named in at most 31 characters, a width and a length
Common.model|NoVerifyCompleteFlags = 0x1FFF|ok
Common.model|NoVerifyCompleteFlags = 0x2000|Common.model states NoVerifyCompleteFlags = 0x2000, which must be a whole number from 0 to 8191
Common.model|NoVerifyCompleteFlags = 0|ok
Common.model|NoVerifyCompleteFlags = 1|ok
Common.model|NoVerifyCompleteFlags = 0x1FFE|ok
Common.model|NoVerifyCompleteFlags = -1|Common.model states NoVerifyCompleteFlags = -1, which must be a whole number from 0 to 8191
Shelf Label.model|SimultaneousStatusPortFlags = 0x1FF|ok
Shelf Label.model|SimultaneousStatusPortFlags = 0x200|Shelf Label.model states SimultaneousStatusPortFlags = 0x200, which must be a whole number from 0 to 511
Shelf Label.model|SimultaneousStatusPortFlags = 0|ok
Shelf Label.model|SimultaneousStatusPortFlags = 1|ok
Shelf Label.model|SimultaneousStatusPortFlags = 0x1FE|ok
Shelf Label.model|SimultaneousStatusPortFlags = -1|Shelf Label.model states SimultaneousStatusPortFlags = -1, which must be a whole number from 0 to 511
Shelf Label.model|SymbologyFlags.16 = 0xFFFFFFFF|ok
END
variants "$work/facts"
# Whether the model of the printer Edge reports each fact as the changes state it, its text and, for a whole number,
# the number that the library reads, a hexadecimal one as 32 bits; what differs is left in $work/reported.faults.
reported() {
    local facts
    facts=$(sed -E 's/ *= *[^;]*//g' <<<"$1")
    CORVANE_CHILD_TEST=1 CORVANE_FACTS_PRINTER=Edge CORVANE_FACTS="$facts" direct "$tests" \
        --gtest_also_run_disabled_tests --gtest_filter=DISABLED_ModelFacts.Reported >"$work/reported" 2>&1 ||
        { cp "$work/reported" "$work/reported.faults"; return 1; }
    python3 - "$1" "$work/reported" "$work/reported.faults" <<'END'
import sys
changes, output, faults = sys.argv[1:]
lines = [line.rstrip("\r\n")[len("reported: "):] for line in open(output, encoding="utf-8", errors="replace")
         if line.startswith("reported: ")]
texts = dict(line.split(" = ", 1) for line in lines if " = " in line)
numbers = dict(line.split(" # ", 1) for line in lines if " # " in line)
differs = []
for change in changes.split(";"):
    fact, value = (part.strip() for part in change.split("=", 1))
    if value == "-":
        continue
    if texts.get(fact) != value:
        differs.append(f"{fact} = {texts.get(fact)}")
        continue
    try:
        number = int(value, 0)
    except ValueError:
        continue
    number = number - (1 << 32) if value.startswith("0x") and number >= 1 << 31 else number
    if numbers.get(fact) != str(number):
        differs.append(f"{fact} as the number {numbers.get(fact)}")
open(faults, "w").write("; ".join(differs))
sys.exit(1 if differs else 0)
END
}
number=0
while IFS='|' read -r member changes expected; do
    case="$member: $changes"
    archive=$work/cases/$number/Shelf.ddz
    ((++number))
    keep
    code=0
    "${host[@]}" add-printer Edge --module "$work/Shelf.dll" --archive "$archive" 2>"$work/error" || code=$?
    if [[ $expected == ok ]]; then
        [[ $code == 0 ]] || fail "$case was refused: $(<"$work/error")"
        reported "$changes" || fail "$case: the model of Edge reports $(<"$work/reported.faults")"
        "${host[@]}" remove-printer Edge 2>/dev/null || fail "$case: Edge could not be removed"
        continue
    fi
    [[ $code == 1 ]] && grep -qF "corvane: Shelf.ddz: $expected" "$work/error" || fail "$case: $code, $(<"$work/error")"
    unchanged "$case"
done <"$work/facts"
"${host[@]}" printers | grep -q '^Edge ' && fail "a refused archive has a printer"

# An archive put beside the library by hand is read through the same table: a fact outside its range is the model's
# default, so the printer still offers at least one copy.
cp "$work/cases/2/Shelf.ddz" "$work/bin/Shelf.ddz"
"${host[@]}" capabilities --printer Shelf >"$work/hand.xml" || fail "capabilities of a hand-installed archive failed"
most_copies() {
    sed -n '/ParameterDef name="psk:JobCopiesAllDocuments"/,/ParameterDef>/p' "$1" |
        sed -n '/name="psf:MaxValue"/{n;s/.*>\([-0-9]*\)<.*/\1/p}'
}
[[ $(most_copies "$work/hand.xml") == 1 ]] ||
    fail "a hand-installed MaxCopies = 0 offers at most $(most_copies "$work/hand.xml") copies"
cp "$work/whole/Shelf.ddz" "$work/bin/Shelf.ddz"

# Archives of a model of another name, in a folder of their own: FOLDER FILE MODEL [CHANGE], where the change puts a
# byte-order mark before Common.model or makes the model's description larger than a description may be.
renamed() {
    mkdir -p "$work/$1"
    python3 - "$work/whole/Shelf.ddz" "$work/$1/$2" "$3" "${4:-}" <<'END'
import sys, zipfile
whole = zipfile.ZipFile(sys.argv[1])
members = {name: whole.read(name) for name in whole.namelist()}
members[sys.argv[3] + ".model"] = members.pop("Shelf Label.model")
if sys.argv[4] == "mark":
    common = [line for line in members["Common.model"].split(b"\n") if not line.startswith(b"Prefix")]
    members["Common.model"] = b"\xef\xbb\xbfPrefix = CVS\n" + b"\n".join(common)
if sys.argv[4] == "large":
    members[sys.argv[3] + ".model"] += b"# a comment\n" * (1024 * 1024 // 12 + 1)
with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as archive:
    for name, data in members.items():
        archive.writestr(name, data)
END
    cp "$work/Shelf.dll" "$work/$1/${2%.ddz}.dll"
}
refused() {
    local case=$1 message=$2 code=0
    shift 2
    "${host[@]}" "$@" 2>"$work/error" || code=$?
    [[ $code == 1 ]] && grep -qxF "corvane: $message" "$work/error" || fail "$case: $code, $(<"$work/error")"
    unchanged "$case"
}
keep

# A module's model and files are its own, and its printers keep their model.
renamed other Shelf.ddz "Other Label"
refused "another model over Shelf's" \
    "Shelf.ddz describes Other Label and no longer Shelf Label, which the printer Shelf uses; remove it first, or give the module another name" \
    add-printer Other --module "$work/other/Shelf.dll" --archive "$work/other/Shelf.ddz"
for model in "Corvane Tape" "Corvane Label"; do
    renamed "$model" "$model.ddz" "$model"
    refused "$model" "$model.ddz describes $model, a model of the sample family; a module's model needs a name of its own" \
        add-printer Other --module "$work/$model/$model.dll" --archive "$work/$model/$model.ddz"
    [[ -e "$work/bin/$model.dll" || -e "$work/bin/$model.ddz" ]] && fail "$model: the module was copied"
done
renamed second Second.ddz "Shelf Label"
refused "a second module of Shelf Label" \
    "Second.ddz describes Shelf Label, which is the model module Shelf's, used by the printer Shelf" \
    add-printer Other --module "$work/second/Second.dll" --archive "$work/second/Second.ddz"
cp "$work/bin/Corvane_PrintTicketResources.ddz" "$work/resources.ddz"
for file in Corvane_PrintTicketResources.ddz Corvane_Sample.dll; do
    family=${file%.*}
    renamed "$family" "$family.ddz" "Resource Label"
    refused "$family" "$file is the name of one of the library's own files; a model module needs a name of its own" \
        add-printer Other --module "$work/$family/$family.dll" --archive "$work/$family/$family.ddz"
done
cmp -s "$work/bin/Corvane_PrintTicketResources.ddz" "$work/resources.ddz" || fail "the library's own archive was replaced"

# What the module's own code builds from a whole description is tried before anything is copied: a module whose
# validation changes the default ticket that it gives itself is refused with the change.
renamed stubborn Stubborn.ddz "Stubborn Label"
cp "$4" "$work/stubborn/Stubborn.dll"
refused "a module whose default ticket doesn't hold" \
    "Stubborn.ddz: the default ticket of Stubborn Label doesn't hold against its own capabilities: Stubborn OptYes became OptNo" \
    add-printer Stubborn --module "$work/stubborn/Stubborn.dll" --archive "$work/stubborn/Stubborn.ddz"
[[ -e "$work/bin/Stubborn.dll" || -e "$work/bin/Stubborn.ddz" ]] && fail "the stubborn module was copied"
"${host[@]}" printers | grep -q '^Stubborn ' && fail "a refused module has a printer"

# A printer's name is no path: each is refused before anything is made.
while IFS='|' read -r name fault; do
    code=0
    "${host[@]}" add-printer "$name" --module "$work/Shelf.dll" --archive "$work/whole/Shelf.ddz" 2>"$work/error" ||
        code=$?
    [[ $code == 2 ]] && grep -qxF "corvane: '$name' can't be a printer's name: $fault" "$work/error" ||
        fail "the name $name: $code, $(<"$work/error")"
    unchanged "the name $name"
done <<'END'
x/../Card|it holds "/", which a file name can't hold
x\..\Card|it holds "\", which a file name can't hold
C:Card|it holds ":", which a file name can't hold
Card*|it holds "*", which a file name can't hold
..|it holds "..", which a path reads as the folder above
Card.|it begins or ends with a blank or a dot, which a file name loses
 Card|it begins or ends with a blank or a dot, which a file name loses
NUL|it is the name of a device
com1.prn|it is the name of a device
END
refused "removing x/../Card" 'there is no printer "x/../Card" of a model module' remove-printer 'x/../Card'
"${host[@]}" printers | grep -q '^Card ' || fail "the sample printer Card is gone"

# A description is read as the library reads it, a byte-order mark and all, and a large one is refused unread.
renamed marked Marked.ddz "Marked Label" mark
"${host[@]}" add-printer Marked --module "$work/marked/Marked.dll" --archive "$work/marked/Marked.ddz" 2>"$work/error" ||
    fail "a description after a byte-order mark was refused: $(<"$work/error")"
"${host[@]}" capabilities --printer Marked >/dev/null || fail "the library can't read a description after a byte-order mark"
"${host[@]}" remove-printer Marked 2>/dev/null
renamed large Shelf.ddz "Shelf Label" large
refused "a large description" "Shelf.ddz: Shelf Label.model is no description: it is larger than 1024 KiB" \
    add-printer Other --module "$work/large/Shelf.dll" --archive "$work/large/Shelf.ddz"

# A printer made under a name that an earlier printer's settings are left under has none of them from its add-printer
# on, before any other process can open it and read them.
settings='HKLM\SOFTWARE\Corvanix\Drivers\Printers\Gone'
direct reg add "$settings" /v Identity /d '{00000000-0000-0000-0000-000000000001}' /f >/dev/null 2>&1 &&
    direct reg add "$settings\Admin\Model Facts" /v MaxCopies /d 7 /f >/dev/null 2>&1 || fail "no setting was planted"
renamed gone Gone.ddz "Gone Label"
"${host[@]}" add-printer Gone --module "$work/gone/Gone.dll" --archive "$work/gone/Gone.ddz" 2>/dev/null ||
    fail "Gone was refused"
direct reg query "$settings\Admin\Model Facts" >/dev/null 2>&1 && fail "Gone has an earlier printer's settings"

# A printer whose module's files went can still be removed, and its settings go with it.
rm "$work/bin/Gone.ddz"
"${host[@]}" printers | grep -qxE 'Gone +a printer of the model module Gone, whose files are gone: remove-printer removes it' ||
    fail "printers lists Gone as $("${host[@]}" printers | grep Gone)"
code=0
"${host[@]}" capabilities --printer Gone >/dev/null 2>"$work/error" || code=$?
[[ $code == 1 ]] && grep -qF "the printer Gone has lost its model module Gone.dll" "$work/error" ||
    fail "capabilities of Gone: $code, $(<"$work/error")"
direct reg add "$settings\Admin\Model Facts" /v MaxCopies /d 7 /f >/dev/null 2>&1 || fail "no setting was planted"
# While another process keeps the lock that matches printers with their settings, it removes nothing and says why.
hold=$work/hold
CORVANE_CHILD_TEST=1 CORVANE_LOCK_HOLD="Z:$hold" direct "$5" --gtest_also_run_disabled_tests \
    --gtest_filter=DISABLED_IdentityLock.HeldUntilReleased >"$work/holder" 2>&1 &
holder=$!
for ((tries = 0; tries < 1200; ++tries)); do
    [[ -e $hold.held ]] && break
    sleep 0.1
done
[[ -e $hold.held ]] || fail "nothing held the lock: $(<"$work/holder")"
code=0
"${host[@]}" remove-printer Gone 2>"$work/error" || code=$?
touch "$hold.release"
wait "$holder" || fail "the lock's holder failed: $(<"$work/holder")"
[[ $code == 1 ]] && grep -qxF "corvane: did not remove Gone: another process is still matching printers with their \
settings; try again when it has ended" "$work/error" || fail "remove-printer under a held lock: $code, $(<"$work/error")"
"${host[@]}" printers | grep -q '^Gone ' || fail "Gone went while the lock was held"
direct reg query "$settings\Admin\Model Facts" >/dev/null 2>&1 || fail "the settings of Gone went while the lock was held"
"${host[@]}" remove-printer Gone 2>"$work/error" || fail "Gone could not be removed: $(<"$work/error")"
direct reg query "$settings" >/dev/null 2>&1 && fail "the settings of Gone stayed"
"${host[@]}" printers | grep -q '^Gone ' && fail "Gone is still listed"

# A printer whose settings can't be deleted now goes all the same, and the administrator is told that they stay. By its
# identity its key is that of a printer renamed since, whose own key is a third's, and the place where a key waits
# while they are untangled is taken.
for printer in Tangled Untangler 'Third Tangle'; do
    "${host[@]}" add-printer "$printer" --module "$work/Shelf.dll" --archive "$work/whole/Shelf.ddz" 2>/dev/null ||
        fail "$printer was refused"
done
kept='HKLM\SOFTWARE\Corvanix\Drivers\Printers'
first='{00000000-0000-0000-0000-0000000000A1}' second='{00000000-0000-0000-0000-0000000000A2}'
plant() {
    direct reg add "$1" /v "$2" /d "$3" /f >/dev/null 2>&1 || fail "$1 $2 was not planted"
}
plant "$spooled\Tangled\PrinterDriverData" 'Corvane Settings Identity' "$first"
plant "$spooled\Untangler\PrinterDriverData" 'Corvane Settings Identity' "$first"
plant "$spooled\Third Tangle\PrinterDriverData" 'Corvane Settings Identity' "$second"
plant "$kept\Tangled" Identity "$first"
plant "$kept\Tangled\Admin\Model Facts" MaxCopies 7
plant "$kept\Untangler" Identity "$second"
plant "$kept\<$second>" Identity "$second"
port=$CORVANE_SANDBOX/drive_c/ProgramData/Corvane/Ports/Tangled.prn
echo job >"$port"
code=0
"${host[@]}" remove-printer Tangled 2>"$work/error" || code=$?
[[ $code == 1 ]] && grep -qxF "corvane: removed Tangled from the spooler, but its settings could not be cleared away \
now: they stay under its name until a printer's settings are next matched, which moves them to the printer renamed from \
it whose they are, or deletes them" "$work/error" ||
    fail "remove-printer of settings that can't be deleted now: $code, $(<"$work/error")"
"${host[@]}" printers | grep -q '^Tangled ' && fail "Tangled is still listed"
[[ -e $port ]] && fail "the port of Tangled stayed"
direct reg query "$kept\Tangled\Admin\Model Facts" /v MaxCopies >/dev/null 2>&1 ||
    fail "the settings of Tangled went, or went elsewhere"
direct reg query "$kept\Untangler" /v Identity 2>/dev/null | grep -qF "$second" || fail "the key of Untangler moved"
direct reg delete "$kept\<$second>" /f >/dev/null 2>&1 || fail "the place could not be freed"
for printer in Untangler 'Third Tangle'; do
    "${host[@]}" remove-printer "$printer" 2>"$work/error" || fail "$printer could not be removed: $(<"$work/error")"
done

# A printer that the spooler renames keeps its port, and so stays a printer of its module: it is listed, a printer made
# under its old name shares nothing but the port's file, and each can be removed, the file going with the last.
"${host[@]}" add-printer Moved --module "$work/Shelf.dll" --archive "$work/whole/Shelf.ddz" 2>/dev/null ||
    fail "Moved was refused"
# As a spooler renames it: the printer's key, its data and the library's identity among them, under the new name.
direct reg copy "$spooled\Moved" "$spooled\Moved Along" /s /f >/dev/null 2>&1 &&
    direct reg add "$spooled\Moved Along" /v Name /d 'Moved Along' /f >/dev/null 2>&1 &&
    direct reg delete "$spooled\Moved" /f >/dev/null 2>&1 || fail "Moved could not be renamed"
"${host[@]}" printers >"$work/printers"
grep -qxE 'Moved Along +a printer of the model module Shelf' "$work/printers" && ! grep -qE '^Moved +a ' "$work/printers" ||
    fail "printers after the rename: $(<"$work/printers")"
"${host[@]}" add-printer Moved --module "$work/Shelf.dll" --archive "$work/whole/Shelf.ddz" 2>/dev/null ||
    fail "a printer under the old name Moved was refused"
# The file that the port's last job left.
port=$CORVANE_SANDBOX/drive_c/ProgramData/Corvane/Ports/Moved.prn
[[ -d $(dirname "$port") ]] || fail "no folder of the ports at $(dirname "$port")"
echo job >"$port"
"${host[@]}" remove-printer 'Moved Along' 2>"$work/error" || fail "Moved Along could not be removed: $(<"$work/error")"
[[ -e $port ]] || fail "removing Moved Along took the port of Moved"
"${host[@]}" remove-printer Moved 2>"$work/error" || fail "Moved could not be removed: $(<"$work/error")"
[[ -e $port ]] && fail "the port of Moved stayed"
"${host[@]}" printers | grep -q '^Moved' && fail "Moved is still listed"

# Two installations of one name at once, as two administrators might start them: one succeeds, the other is told.
for round in 1 2 3; do
    for command in add remove; do
        arguments=("$command-printer" Twin)
        [[ $command == add ]] && arguments+=(--module "$work/Shelf.dll" --archive "$work/whole/Shelf.ddz")
        direct "$work/bin/corvane.exe" "${arguments[@]}" >/dev/null 2>"$work/race.1" &
        first=$!
        direct "$work/bin/corvane.exe" "${arguments[@]}" >/dev/null 2>"$work/race.2" &
        second=$!
        codes=0
        wait $first || codes=$((codes + $?))
        wait $second || codes=$((codes + $?))
        told=$(cat "$work/race.1" "$work/race.2" | tr -d '\r' | grep -cxF \
            "$([[ $command == add ]] && echo 'corvane: there is a printer "Twin" already' ||
                echo 'corvane: there is no printer "Twin" of a model module')")
        [[ $codes == 1 && $told == 1 ]] ||
            fail "round $round of two ${command}-printer Twin: $(cat "$work/race.1" "$work/race.2")"
    done
done

"${host[@]}" remove-printer Shelf 2>/dev/null
