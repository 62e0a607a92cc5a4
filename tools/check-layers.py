#!/usr/bin/env python3
"""Fails when a module file includes a header of a module folder its folder's
target does not depend on (directly or through the folders it depends on).

The folders and their dependencies are read from the holvaru_module_folder()
declarations of the top CMakeLists.txt, so the build and this check share one
list. Run from anywhere; exits 1 with one line per offending include.
"""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

# Includes that run against the layers for now, as (including folder, header).
ALLOWED: set = set()

# Where module folders live; a header under one of these that belongs to no
# declared folder is an error too.
MODULE_ROOTS = ("runtime", "experts", "initializers", "calibration", "eeprom", "devices")

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def read_declarations(path):
    with open(path, encoding="utf-8") as f:
        text = "\n".join(line.split("#", 1)[0] for line in f)
    folders = {}  # target -> (folder, [dependencies])
    for args in re.findall(r"holvaru_module_folder\s*\(([^)]*)\)", text):
        words = args.split()
        if len(words) < 2 or (len(words) > 2 and words[2] != "DEPENDS"):
            sys.exit(f"check-layers: cannot read holvaru_module_folder({args.strip()})")
        folders[words[0]] = (words[1].strip("/"), words[3:])
    return folders


def closure(folders):
    reach = {}

    def visit(target, path):
        if target in reach:
            return reach[target]
        if target in path:
            sys.exit("check-layers: dependency cycle " + " -> ".join(path + [target]))
        if target not in folders:
            sys.exit(f"check-layers: {path[-1]} depends on undeclared {target}")
        found = {target}
        for dep in folders[target][1]:
            found |= visit(dep, path + [target])
        reach[target] = found
        return found

    for target in folders:
        visit(target, [])
    return reach


def owner(relpath, by_folder):
    # The deepest declared folder holding the file.
    best = None
    for folder in by_folder:
        if relpath.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def main():
    folders = read_declarations(os.path.join(ROOT, "CMakeLists.txt"))
    reach = closure(folders)
    by_folder = {folder: target for target, (folder, _) in folders.items()}
    failures = []
    used = set()
    for folder, target in sorted(by_folder.items()):
        top = os.path.join(ROOT, folder)
        for dirpath, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith((".h", ".hpp", ".cpp", ".inc")):
                    continue
                path = os.path.join(dirpath, name)
                relpath = os.path.relpath(path, ROOT)
                if owner(relpath, by_folder) != folder:
                    continue  # a nested folder of its own
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        header = resolve(match.group(1), dirpath)
                        if header is None:
                            continue  # platform or system header
                        home = owner(header, by_folder)
                        where = f"{relpath}:{number}: includes {header}"
                        if home is None:
                            failures.append(f"{where}, which is in no module folder")
                        elif by_folder[home] not in reach[target]:
                            if (folder, header) in ALLOWED:
                                used.add((folder, header))
                                continue
                            failures.append(f"{where} of {by_folder[home]}, but {target} does not depend on it")
    for folder, header in sorted(ALLOWED - used):
        print(f"check-layers: note: {folder} no longer includes {header}; drop it from ALLOWED")
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"check-layers: {len(by_folder)} module folders, includes follow the layers")
    return 0


def resolve(include, dirpath):
    # As the compiler would: beside the file first, then from the tree root.
    for base in (dirpath, ROOT):
        candidate = os.path.normpath(os.path.join(base, include))
        if os.path.isfile(candidate):
            relpath = os.path.relpath(candidate, ROOT)
            if relpath.split(os.sep, 1)[0] in MODULE_ROOTS:
                return relpath.replace(os.sep, "/")
            return None
    first = include.split("/", 1)[0]
    if first in MODULE_ROOTS and "/" in include:
        return include  # a module path that is not there: let its folder decide
    return None


if __name__ == "__main__":
    sys.exit(main())
