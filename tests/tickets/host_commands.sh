#!/usr/bin/env bash
# host_commands.sh SANDBOX BUILD_DIR HOST: the host's commands as a user runs them, documents judged by xmllint.
set -euo pipefail
export LC_ALL=C.UTF-8
host=("$@")
work=$(mktemp -d)
source "$(dirname "$1")/common.sh"
# The commands share one printer, so they run in a sandbox of their own rather than in whichever is free.
mkdir -p "$2/sandboxes"
CORVANE_SANDBOX=$(mktemp -d "$2/sandboxes/commands.XXXXXX")
export CORVANE_SANDBOX
trap 'stop_sandbox "$CORVANE_SANDBOX"; rm -rf "$work" "$CORVANE_SANDBOX".*' EXIT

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
    [[ $code == "$1" ]] && grep -q -- "$2" "$work/error" || fail "${*:3}: $code, $(<"$work/error")"
}

# streams INPUT CODE COMMAND...: runs with its own standard streams, INPUT as standard input; leaves stdout and stderr.
streams() {
    local code=0
    CORVANE_OWN_STREAMS=1 "${host[@]}" "${@:3}" <"$1" >"$work/stdout" 2>"$work/stderr" || code=$?
    [[ $code == "$2" ]] || fail "${*:3}: exit code $code, $(<"$work/stderr")"
}

prints '<psf:PrintCapabilities' capabilities --printer Card
prints '"psk:Portrait"' ticket
sed 's/"psk:Portrait"/"psk:Landscape"/; s|<psf:Value xsi:type="xsd:string" />|<psf:Value>Café</psf:Value>|' "$work/out.xml" |
    iconv -f UTF-8 -t UTF-16 >"$work/étiquette.xml"
head -c 900 "$work/out.xml" >"$work/cut.xml"

prints '>Café<' validate "$work/étiquette.xml"
"${host[@]}" devmode "$work/étiquette.xml" "$work/devmode.bin"
prints '"psk:Landscape"' ticket "$work/devmode.bin"
# A DEVMODE whose private part is damaged, or another model's, gives the ticket of what is left, and says what was left
# out, as an import does: exit code 1.
size=$(stat -c %s "$work/devmode.bin")
while IFS='|' read -r at bytes why; do
    cp "$work/devmode.bin" "$work/other.bin"
    printf '%s' "$bytes" | dd of="$work/other.bin" bs=1 seek=$((size - at)) conv=notrunc status=none
    streams /dev/null 1 ticket "$work/other.bin"
    said="corvane: $work/other.bin: its private part of $((size - 220)) bytes $why, so the ticket leaves out what"
    said+=" it holds and shows the printer's own settings of that part"
    xmllint --noout "$work/stdout" && grep -qxF "$said" "$work/stderr" ||
        fail "ticket of a DEVMODE whose private part $why: $(<"$work/stderr")"
done <<'END'
8|xxx|is damaged or of another driver
5|ZZZ|is of a model with another prefix than CVS
END

# status prints the document of a printer that gives one; every other fails alike, with the reason.
prints '<StatusDetails>Ready</StatusDetails>' status
while IFS='|' read -r printer why; do
    streams /dev/null 1 status --printer "$printer"
    [[ ! -s $work/stdout ]] && grep -qxF "corvane: the printer $printer gives no status: $why" "$work/stderr" ||
        fail "status of $printer: $(<"$work/stderr")"
done <<'END'
Tape|its model has no status monitoring
Color|its status monitoring is turned off in its settings (Monitoring Mode Disabled)
END

refuses 1 'cannot read .*: there is no such file' validate "$work/missing.xml"
refuses 1 "cannot read $work: it is a folder" validate "$work"
refuses 1 'not a Print Ticket' capabilities "$work/cut.xml"
refuses 1 'not a DEVMODE' ticket "$work/étiquette.xml"
refuses 2 'Usage' devmode "$work/cut.xml"

# Asking for help or the version is no wrong usage; wrong usage says what was wrong, then the usage. Help after a
# command is that command's usage, and the command reads, writes and changes nothing.
for words in help --help -h; do
    streams /dev/null 0 "$words"
    grep -q '^Usage: corvane COMMAND' "$work/stdout" && [[ ! -s $work/stderr ]] || fail "$words: $(<"$work/stderr")"
done
(
    cd "$work"
    for words in 'export --help' 'import -h' 'capabilities --help' 'devmode -h in.xml' 'add-printer --help'; do
        # shellcheck disable=SC2086
        streams /dev/null 0 $words
        grep -q "^Usage: corvane ${words%% *} " "$work/stdout" && [[ ! -s $work/stderr ]] || fail "$words: $(<"$work/stderr")"
        [[ ! -e help && ! -e --help && ! -e -h ]] || fail "$words wrote a file"
    done
)
# "help COMMAND" is that command's usage too.
streams /dev/null 0 help export
grep -q '^Usage: corvane export FILE' "$work/stdout" && [[ ! -s $work/stderr ]] || fail "help export: $(<"$work/stderr")"
streams /dev/null 0 --version
grep -q '^Corvane_ConfigBase ' "$work/stdout" || fail "--version printed $(<"$work/stdout")"
(
    cd "$work"
    streams /dev/null 0 export --version
    grep -q '^Corvane_ConfigBase ' "$work/stdout" && [[ ! -e version ]] || fail "export --version: $(<"$work/stdout")"
)
while IFS='|' read -r message words; do
    # shellcheck disable=SC2086
    streams /dev/null 2 $words
    [[ ! -s $work/stdout ]] && grep -qxF "corvane: $message" "$work/stderr" && grep -q '^Usage:' "$work/stderr" ||
        fail "$words: $(<"$work/stderr")"
done <<'END'
no command given|
unknown command 'bogus'|bogus
validate needs a TICKET|validate
devmode needs TICKET OUT|devmode
devmode needs an OUT|devmode in.xml
devmode takes only TICKET OUT; 'more' is one too many|devmode in.xml out.bin more
validate takes only TICKET; 'extra' is one too many|validate t.xml extra
version takes no arguments; 'now' is one too many|version now
unknown option '--colour'|capabilities --colour
unknown option '-x'|capabilities -x
unknown option '-x'|-x
validate takes only TICKET; '--' is one too many|validate -- -x --
'Bad\Name' can't be a printer's name: it holds "\", which a file name can't hold|add-printer Bad\Name --module a.dll --archive a.ddz
'Shelf,2' can't be a printer's name: it holds ",", which separates the names in the spooler's lists|add-printer Shelf,2 --module a.dll --archive a.ddz
--printer needs a value|capabilities --printer
add-printer needs --module DLL and --archive DDZ|add-printer Peeler --module Example.dll
only add-printer takes --module and --archive|capabilities --module Example.dll
--module is given more than once|add-printer Peeler --module a.dll --module=b.dll --archive a.ddz
--archive is given more than once|add-printer Peeler --module a.dll --archive a.ddz --archive a.ddz
--printer is given more than once|capabilities --printer Card --printer Label
END

# What the spooler refuses, or takes and then can't list, or lists as a blank row, is refused before it is asked.
for name in '' '   ' "$(head -c 221 /dev/zero | tr '\0' x)"; do
    streams /dev/null 2 add-printer "$name" --module a.dll --archive a.ddz
    grep -qF "corvane: '$name' can't be a printer's name" "$work/stderr" || fail "add-printer '$name': $(<"$work/stderr")"
done
# Wrong usage is followed by the usage of the command that it was for, and the whole list only when there is none.
takers='only preferences, properties, capabilities, ticket, validate, devmode, export, import and status take --printer'
while IFS='|' read -r message usage words; do
    # shellcheck disable=SC2086
    streams /dev/null 2 $words
    [[ ! -s $work/stdout ]] && grep -qxF "corvane: $message" "$work/stderr" &&
        grep -q "^Usage: corvane ${usage:-COMMAND}\( \|$\)" "$work/stderr" || fail "$words: $(<"$work/stderr")"
done <<END
unknown option '-x'|validate|validate -x
unknown option '--bogus'|export|export --bogus --help
unknown option '--bogus'|export|--bogus export
unknown command 'frob'||frob --help
unknown command 'frob'|help|help frob
$takers|printers|printers --printer Card
$takers|version|version --printer Nowhere
$takers|version|--version --printer Label
$takers|help|--help --printer Label
$takers|help|help export --printer Label
$takers|remove-printer|remove-printer Foo --printer Card
END
# printers describes each sample printer as the README's table does.
"${host[@]}" printers | tr -d '\r' | sed -E 's/  +/|/' >"$work/printers"
awk -F ' [|] ' '/^[|] Sample printer [|]/ { table = 1; next } table && !/^[|]/ { exit }
    table && !/^[|]-/ { sub(/^[|] /, ""); sub(/ [|]$/, ""); print $1 "|" $2 }' "$(dirname "$1")/../README.md" |
    cmp -s - "$work/printers" || fail "printers differs from the README's table: $(<"$work/printers")"
# After "--" a word that starts with "-" is a file.
refuses 1 "cannot read -x: there is no such file" validate -- -x

# One wording for one failure, and --printer=NAME as --printer NAME.
refuses 1 "corvane: cannot read $work/missing.kds" import "$work/missing.kds"
refuses 1 'corvane: there is no printer "Nowhere"' --printer=Nowhere capabilities
prints 'corvane.driver.base:StockCR-80' capabilities --printer=Card

# "-" is standard input or output; a write that keeps nothing fails.
streams "$work/étiquette.xml" 0 validate -
xmllint --noout "$work/stdout" && grep -q '>Café<' "$work/stdout" || fail "validate - printed $(<"$work/stdout")"
streams "$work/étiquette.xml" 0 devmode - -
cmp -s "$work/stdout" "$work/devmode.bin" || fail "devmode - - wrote another DEVMODE than devmode to a file"
streams "$work/devmode.bin" 0 ticket -
grep -q '"psk:Landscape"' "$work/stdout" || fail "ticket - read no DEVMODE"
# Every failed write says so in one wording, with why, standard output among them.
refuses 1 "corvane: cannot write /dev/full: " devmode "$work/étiquette.xml" /dev/full
for words in capabilities 'devmode - -' 'export -' help; do
    code=0
    # shellcheck disable=SC2086
    CORVANE_OWN_STREAMS=1 "${host[@]}" $words <"$work/étiquette.xml" >/dev/full 2>"$work/stderr" || code=$?
    [[ $code == 1 ]] && grep -qxF 'corvane: cannot write the standard output: the disk is full' "$work/stderr" ||
        fail "$words > /dev/full: $code, $(<"$work/stderr")"
done
# Any other failure of standard output says why too.
code=0
CORVANE_OWN_STREAMS=1 "${host[@]}" help 1</dev/null 2>"$work/stderr" || code=$?
[[ $code == 1 ]] && grep -qx 'corvane: cannot write the standard output: [^:]*[^:. ]' "$work/stderr" ||
    fail "help to a stream that can't be written: $code, $(<"$work/stderr")"
while IFS='|' read -r reason target; do
    refuses 1 "corvane: cannot write $target: $reason\$" devmode "$work/étiquette.xml" "$target"
    refuses 1 "corvane: cannot write $target: $reason\$" export "$target"
done <<END
there is no such folder|$work/missing/devmode.bin
it is a folder|$work
no file can be made there|/proc/corvane.out
the disk is full|/dev/full
END

# validate says on standard error what the driver changed, and prints the ticket alone.
"${host[@]}" ticket >"$work/default.xml"
awk '/JobCopiesAllDocuments/ { copies = 1 } copies && /<psf:Value/ { sub(/>[0-9]+</, ">999999999<"); copies = 0 } 1' \
    "$work/default.xml" >"$work/many.xml"
streams /dev/null 0 validate "$work/many.xml"
grep -qxF 'CopiesAllDocuments 999999999 became 999' "$work/stderr" || fail "validate said: $(<"$work/stderr")"
xmllint --noout "$work/stdout" || fail "validate printed more than the ticket"

# An import names each refused section and exits 1; the file it refused leaves the printer as it was, here with a
# server port of its own.
"${host[@]}" export "$work/label.kds" >/dev/null
sed 's/^"XPML Server Port"=dword:.*/"XPML Server Port"=dword:00001B58/' "$work/label.kds" >"$work/port.kds"
"${host[@]}" import "$work/port.kds" 2>/dev/null
"${host[@]}" export "$work/label.kds" >/dev/null
grep -q '^"XPML Server Port"=dword:00001B58' "$work/label.kds" || fail "an import didn't keep the server port 7000"
sed '0,/^Width=101600/s//Width=-5/' "$work/label.kds" >"$work/damaged.kds"
streams /dev/null 1 import "$work/damaged.kds"
grep -q '^corvane: refused stock "USER": its Width -5 is not above 0' "$work/stderr" &&
    grep -q '^corvane: imported .*; refused stock "USER"$' "$work/stderr" || fail "import said: $(<"$work/stderr")"
# Meanwhile another test takes a shared sandbox, as in a full run: the next commands still reach this printer.
mkdir -p "$2/sandboxes"
for ((slot = 0; ; slot++)); do
    exec 8>"$2/sandboxes/$slot.lock"
    flock -n 8 && break
done
"${host[@]}" export "$work/after.kds" >/dev/null
cmp -s "$work/label.kds" "$work/after.kds" || fail "a refused import changed the settings"
exec 8>&-
streams /dev/null 0 export -
cmp -s "$work/stdout" "$work/label.kds" || fail "export - wrote another file than export to a file"
streams "$work/label.kds" 0 import -
grep -q '^imported [0-9]* stocks' "$work/stderr" || fail "import - said: $(<"$work/stderr")"
# Standard input that never ends is refused once it has passed the bound, without being read to an end.
code=0
CORVANE_OWN_STREAMS=1 "${host[@]}" import - < <(yes '') >/dev/null 2>"$work/stderr" || code=$?
[[ $code == 1 ]] && grep -qxF 'corvane: cannot read the standard input: it is larger than the 16 MiB that a settings file may hold' \
    "$work/stderr" || fail "import - of an endless stream: $code, $(<"$work/stderr")"
# Every other command that reads a file or standard input reads no more than its bound either, and says so.
while IFS='|' read -r bound what words; do
    code=0
    CORVANE_OWN_STREAMS=1 "${host[@]}" $words - </dev/zero >/dev/null 2>"$work/stderr" || code=$?
    [[ $code == 1 ]] && grep -qxF "corvane: cannot read the standard input: it is larger than the $bound that $what may hold" \
        "$work/stderr" || fail "$words - of /dev/zero: $code, $(<"$work/stderr")"
done <<END
4 MiB|a ticket|validate
4 MiB|a ticket|capabilities
131070 bytes|a DEVMODE|ticket
4 MiB|a ticket|devmode -
END
truncate -s 5M "$work/big.xml"
refuses 1 "corvane: cannot read $work/big.xml: it is larger than the 4 MiB that a ticket may hold" validate "$work/big.xml"
# A file that brings nothing in did not do what it was for.
printf "<driver version='6.6'>\r\n" >"$work/nothing.kds"
streams /dev/null 1 import "$work/nothing.kds"
grep -qxF 'corvane: imported nothing' "$work/stderr" || fail "import of nothing said: $(<"$work/stderr")"
# The sample models share one prefix; a DEVMODE or a preset of a model that shares no settings with the printer's is
# still refused, with a word, and one of a model that shares them comes in.
for sample in Card RFID; do
    "${host[@]}" ticket --printer $sample >"$work/$sample.xml"
    "${host[@]}" devmode --printer $sample "$work/$sample.xml" "$work/$sample.bin"
done
streams /dev/null 1 ticket "$work/Card.bin"
said="corvane: $work/Card.bin: its private part of $(($(stat -c %s "$work/Card.bin") - 220)) bytes is of another model"
said+=" than the Corvane Label, which shares no settings with it, so the ticket leaves out what it holds and shows the"
said+=" printer's own settings of that part"
xmllint --noout "$work/stdout" && grep -qxF "$said" "$work/stderr" || fail "ticket of a Card DEVMODE: $(<"$work/stderr")"
streams /dev/null 0 ticket "$work/RFID.bin"
"${host[@]}" export --printer Card "$work/card.kds"
{
    printf "<driver version='6.6'>\r\n\r\n"
    sed -n "/^<preset default='true'/,/^<\/preset>/p" "$work/card.kds" | sed "s/ model='[^']*'//"
} >"$work/cardpreset.kds"
grep -q '^Data=' "$work/cardpreset.kds" || fail "Card's export holds no current settings"
streams /dev/null 1 import "$work/cardpreset.kds"
grep -qxF "corvane: refused the printer's current settings: they are of another model than the Corvane Label, which shares no settings with it" \
    "$work/stderr" || fail "import of Card's settings: $(<"$work/stderr")"
# A section of a kind that this driver doesn't know is named, and the rest of the file still comes in.
{ cat "$work/label.kds"; printf '<encoder>\r\nName=Next year\r\n</encoder>\r\n'; } >"$work/unknown.kds"
streams /dev/null 1 import "$work/unknown.kds"
grep -qxF 'corvane: refused encoder "Next year": unknown section' "$work/stderr" &&
    grep -q '^corvane: imported [0-9]* stocks, .*; refused encoder "Next year"$' "$work/stderr" ||
    fail "import said: $(<"$work/stderr")"

# A section that the model can't take is refused like any other: a Card takes no Label's stocks.
streams /dev/null 1 import --printer Card "$work/label.kds"
[[ $(grep -c '^corvane: refused stock ".*": the Corvane Card takes no stocks from a file$' "$work/stderr") == \
    $(grep -c '^<stock ' "$work/label.kds") ]] || fail "import into Card said: $(<"$work/stderr")"
# The summary tells of no group that it refused.
grep -v '^</security>' "$work/label.kds" >"$work/open.kds"
streams /dev/null 1 import "$work/open.kds"
grep -q '^corvane: refused security settings: the section has no closing line' "$work/stderr" &&
    grep -q '^corvane: imported .*network settings; refused security settings$' "$work/stderr" || fail "import said: $(<"$work/stderr")"
# A whole security section before the cut one still came in, and says so.
{ cat "$work/label.kds"; printf '<security>\r\nPassword=x\r\n'; } >"$work/second.kds"
streams /dev/null 1 import "$work/second.kds"
grep -q '^corvane: imported .*, security settings; refused security settings$' "$work/stderr" ||
    fail "import said: $(<"$work/stderr")"
# One of a kind is counted as one.
awk 'NR == 1 { print; next } /^<stock / { s++ } s == 1 { print } s == 1 && /^<\/stock>/ { exit }' "$work/label.kds" \
    >"$work/one.kds"
streams /dev/null 0 import "$work/one.kds"
grep -qx 'imported 1 stock' "$work/stderr" || fail "import of one stock said: $(<"$work/stderr")"
streams /dev/null 0 import "$work/label.kds"
grep -q '^imported .*, network settings, security settings$' "$work/stderr" || fail "import said: $(<"$work/stderr")"
# A file in UTF-16 is read as its UTF-8 form, with a byte-order mark or without.
for encoding in UTF-16 UTF-16LE UTF-16BE; do
    iconv -f UTF-8 -t $encoding "$work/label.kds" >"$work/wide.kds"
    streams /dev/null 0 import "$work/wide.kds"
    grep -q '^imported [0-9]* stocks' "$work/stderr" || fail "import of $encoding said: $(<"$work/stderr")"
done
# A version that is no number, and a name that no page could store, are refused.
while IFS='|' read -r version reason; do
    sed "s/^<driver version='6.6'>/<driver version='$version'>/" "$work/label.kds" >"$work/version.kds"
    refuses 1 "refused the file: $reason" import "$work/version.kds"
done <<'END'
abc|its version 'abc' is no number
6.x|its version '6.x' is no number
6.6.1|its version '6.6.1' has more parts than a major and a minor number
999999999999|it was written by a later driver (version 999999999999)
END
# A stock's name must fit the form name of a DEVMODE, 31 characters.
for length in 100000 32; do
    awk -v long="Name=$(head -c $length /dev/zero | tr '\0' x)" '!done && /^Name=4 x 6/ { $0 = long; done = 1 } 1' \
        "$work/label.kds" >"$work/long.kds"
    refuses 1 'refused stock "x*\(\.\.\.\)\?": its Name is longer than 31 characters' import "$work/long.kds"
    "${host[@]}" export "$work/after.kds" >/dev/null
    grep -q '^Name=xxxx' "$work/after.kds" && fail "a stock of $length characters was stored"
done

# add-printer and remove-printer refuse what would leave a printer that can't work, and keep the sample printers.
# add-printer checks its words in the order they are read, and installs no module that doesn't load as one.
refuses 1 "cannot read $work/Shelf.dll: there is no such file" add-printer Shelf --module "$work/Shelf.dll" --archive "$work/Other.ddz"
mkdir "$work/Folder.dll"
refuses 1 "cannot read $work/Folder.dll: it is a folder" add-printer Shelf --module "$work/Folder.dll" \
    --archive "$work/Folder.ddz"
head -c 4096 /dev/urandom >"$work/Shelf.dll"
refuses 1 "$work/Shelf.dll is no model module: it is no Windows DLL" add-printer Shelf --module "$work/Shelf.dll" \
    --archive "$work/Shelf.ddz"
# A DLL for another machine is named as one; one whose headers are all that is left won't load.
cp "$(dirname "$3")/zlib1.dll" "$work/Shelf.dll"
headers=$(od -An -tu4 -j60 -N4 "$work/Shelf.dll" | tr -d ' ')
printf '\x4c\x01' | dd of="$work/Shelf.dll" bs=1 seek=$((headers + 4)) conv=notrunc status=none
refuses 1 "$work/Shelf.dll is no model module: it is a 32-bit DLL" add-printer Shelf --module "$work/Shelf.dll" \
    --archive "$work/Shelf.ddz"
head -c 1024 "$(dirname "$3")/zlib1.dll" >"$work/Shelf.dll"
refuses 1 "$work/Shelf.dll is no model module that loads here: .*Shelf.dll" add-printer Shelf --module "$work/Shelf.dll" \
    --archive "$work/Shelf.ddz"
grep -q '%1' "$work/error" && fail "add-printer left a blank in: $(<"$work/error")"
cp "$(dirname "$3")/zlib1.dll" "$work/Shelf.dll"
refuses 1 "$work/Shelf.dll is no model module: it exports none" add-printer Shelf --module "$work/Shelf.dll" \
    --archive "$work/Shelf.ddz"
"${host[@]}" printers | grep -q '^Shelf ' && fail "a module that failed its checks has a printer"
refuses 1 'there is a printer "Label" already' add-printer Label --module "$work/Shelf.dll" --archive "$work/Shelf.ddz"
refuses 1 'Label is a sample printer, which stays' remove-printer Label
refuses 1 'there is no printer "Shelf" of a model module' remove-printer Shelf
