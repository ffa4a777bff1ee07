"""make_archive.py ARCHIVE [MEMBER=]PATH...: packs files into a ZIP archive."""
import os
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED, strict_timestamps=False) as archive:
    for entry in sys.argv[2:]:
        member, _, path = entry.rpartition("=")
        archive.write(path, member or os.path.basename(path))
