#!/usr/bin/env python3
"""install_headers.py DESTINATION ROOT... -- ENTRY...

Copies the headers that a model module builds against into DESTINATION: each entry, which may be a glob relative to
one of the roots, and every header that these include in quotes, keeping their paths below their root."""
import glob
import os
import re
import shutil
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def find(roots, name):
    for root in roots:
        if os.path.isfile(os.path.join(root, name)):
            return root
    return None


def closure(roots, entries):
    wanted, seen = [], {}
    for entry in entries:
        for root in roots:
            wanted += [os.path.relpath(path, root) for path in glob.glob(os.path.join(root, entry))]
    while wanted:
        name = os.path.normpath(wanted.pop())
        root = find(roots, name)
        if name in seen or root is None:
            continue
        seen[name] = root
        with open(os.path.join(root, name), encoding="utf-8") as header:
            wanted += INCLUDE.findall(header.read())
    return seen


def main():
    separator = sys.argv.index("--")
    destination, roots, entries = sys.argv[1], sys.argv[2:separator], sys.argv[separator + 1:]
    headers = closure(roots, entries)
    for name, root in sorted(headers.items()):
        target = os.path.join(destination, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(os.path.join(root, name), target)
    print(f"-- Installed {len(headers)} headers in {destination}")


if __name__ == "__main__":
    main()
