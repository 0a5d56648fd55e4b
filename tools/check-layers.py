#!/usr/bin/env python3
"""Fails when a library includes from one that is not below it.

Each top-level folder is one library; LIBRARIES says which folders each may
include from. Tests and benchmarks stand above everything and are not checked.
"""
import pathlib
import re
import sys

LIBRARIES = {
    "model": set(),
    "layout_files": {"model"},
    "printing": {"model"},
    "barcode": {"model"},
    "pdf": {"model", "barcode"},
    "scheduler": {"model", "layout_files", "printing"},
    "report": {"model", "layout_files", "printing", "barcode", "pdf", "scheduler"},
    "window": {"model", "layout_files", "printing", "barcode", "pdf", "scheduler", "report"},
    "batch": {"model", "layout_files", "printing", "barcode", "pdf", "scheduler", "report"},
    "app": {"model", "layout_files", "printing", "barcode", "pdf", "scheduler", "report", "window"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent
    faults = []
    for library, allowed in LIBRARIES.items():
        for source in sorted((root / library).rglob("*")):
            if source.suffix not in (".cpp", ".h"):
                continue
            lines = source.read_text(encoding="utf-8").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1).split("/")[0]
                # A bare name is a file of the same folder (a .moc, say).
                if "/" not in match.group(1) or target == library:
                    continue
                if target not in allowed:
                    where = source.relative_to(root)
                    faults.append(f"{where}:{number}: {library} includes {match.group(1)}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) reach a library that is not below", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
