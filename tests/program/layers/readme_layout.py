#!/usr/bin/env python3
"""The README's Layout section names every folder of the tree, and only folders
that exist: each folder that git tracks files in is written there as its full
path with a trailing slash (`tests/richtext/effects/`).

    readme_layout.py SOURCE_ROOT [README]

README, when given, is read in place of SOURCE_ROOT/README.md.

Exits 1 naming each folder that is missing from the section or that the
section names but the tree lacks."""
import re
import subprocess
import sys


def layout_section(readme):
    match = re.search(r"^## Layout\n(.*?)^## ", readme, re.S | re.M)
    return match.group(1) if match else ""


def tracked_folders(root):
    files = subprocess.run(["git", "-C", root, "ls-files"], capture_output=True, text=True,
                           check=True).stdout.split("\n")
    folders = set()
    for path in files:
        parts = path.split("/")[:-1]
        for depth in range(1, len(parts) + 1):
            folders.add("/".join(parts[:depth]) + "/")
    return folders


def main():
    root = sys.argv[1]
    readme_path = sys.argv[2] if len(sys.argv) > 2 else root + "/README.md"
    with open(readme_path, encoding="utf-8") as readme:
        section = layout_section(readme.read())
    if not section:
        print("README.md: no '## Layout' section")
        return 1
    named = set(re.findall(r"`([.A-Za-z0-9_/-]+/)`", section))
    folders = tracked_folders(root)
    faults = ["README.md Layout: folder %s is not named" % f for f in sorted(folders - named)]
    faults += ["README.md Layout: %s names no folder of the tree" % f for f in sorted(named - folders)]
    for fault in faults:
        print(fault)
    print("%d folders, %d named, %d faults" % (len(folders), len(named), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
