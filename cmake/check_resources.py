"""check_resources.py SCRIPT: fails when a preprocessed resource script defines a string, dialog or menu twice.

The resource compiler would silently keep the last definition.
"""
import re
import sys

LINE_MARKER = re.compile(r'# (\d+) "(.*)"')
NAMED = re.compile(r'\s*("[^"]+"|\w+)\s+(DIALOG|MENU)(EX)?\b')
STRING = re.compile(r'\s*([(\d][\s\dA-Fa-fx()+*-]*),?\s*(L?"|$)')


def source_lines(script):
    """Yields (place, text), rejoining the pieces into which the preprocessor breaks a line."""
    lines, file, number = {}, "", 0
    for line in script:
        if marker := LINE_MARKER.match(line):
            number, file = int(marker[1]), marker[2]
            continue
        if file.endswith(".rc"):
            lines[f"{file}:{number}"] = lines.get(f"{file}:{number}", "") + line.rstrip("\n")
        number += 1
    return lines.items()


def definitions(script):
    in_table = False
    for place, line in source_lines(script):
        if line.lstrip().startswith("STRINGTABLE"):
            in_table = True
        elif line.strip() in ("END", "}"):
            in_table = False
        elif in_table and (string := STRING.match(line)):
            yield f"string {eval(string[1], {})}", place
        elif named := NAMED.match(line):
            yield f"{named[2].lower()} {named[1].upper()}", place


first, failed = {}, False
with open(sys.argv[1], encoding="utf-8") as text:
    for name, where in definitions(text):
        if first.setdefault(name, where) != where:
            print(f"{where}: error: {name} is already defined at {first[name]}", file=sys.stderr)
            failed = True
sys.exit(failed)
