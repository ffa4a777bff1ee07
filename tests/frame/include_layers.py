#!/usr/bin/env python3
"""include_layers.py SOURCE_DIR: includes point down the layers, and the frame reaches pages only through its table.

Pages -> frame -> controls -> ui and printticket -> core. The printer channel, the network policy and the storage sit
above the frame, which owns them from its .cpp files. A header includes no header of a higher layer; a way back up is
taken in a .cpp file. src/ knows no companion but the core, and the core knows nothing of src/.
"""

import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
src = root / "src"

# Folder (longest prefix first) -> rank. A header may include headers of its own rank or lower.
RANKS = [
    ("comm/pages/", 6),
    ("pages/", 6),
    ("comm/", 5),
    ("frame/", 4),
    ("controls/", 3),
    ("fonts/", 2),
    ("ui/", 1),
    ("printticket/", 1),
    ("core/", 0),
    ("configbase_api.h", 0),
]
SRC_LAYERS = ("comm/", "controls/", "fonts/", "frame/", "pages/", "printticket/", "ui/")
OTHER_COMPANIONS = ("family/", "monitor/", "host/")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def rank(path):
    return next((value for prefix, value in RANKS if path.startswith(prefix)), None)


def includes(file):
    return INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace"))


faults = []
for file in sorted(src.rglob("*")):
    if file.suffix not in (".h", ".cpp"):
        continue
    own = file.relative_to(src).as_posix()
    for included in includes(file):
        if included.startswith(OTHER_COMPANIONS):
            faults.append(f"{own} includes the companion {included}")
        if file.suffix == ".h" and rank(own) is not None and (rank(included) or 0) > rank(own):
            faults.append(f"{own} includes {included} of a higher layer")
        # A page class's header includes the page base; the frame meets those only in its page table.
        if own.startswith("frame/") and own != "frame/page_table.cpp" and not included.startswith("frame/"):
            header = src / included
            if header.is_file() and '"frame/prtpage.h"' in header.read_text(encoding="utf-8", errors="replace"):
                faults.append(f"{own} includes the page header {included}")

for file in sorted((root / "companions" / "core").rglob("*")):
    if file.suffix in (".h", ".cpp"):
        faults += [f"{file.relative_to(root)} includes {inc} of the library" for inc in includes(file)
                   if inc.startswith(SRC_LAYERS)]

print("\n".join(faults) or "Includes point down.")
sys.exit(1 if faults else 0)
