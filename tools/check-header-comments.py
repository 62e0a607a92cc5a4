#!/usr/bin/env python3
"""Fails when a tracked header does not open with a short comment.

Every header starts with `#pragma once`, then two or three `//` lines saying
what it provides and how it is used, so a reader can tell a header from its
first lines. Run from anywhere; exits 1 with one line per offending header.
"""
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
MIN_LINES, MAX_LINES = 2, 3


def tracked_headers():
    try:
        out = subprocess.run(["git", "-C", ROOT, "ls-files", "-z", "--", "*.h"], check=True,
                             capture_output=True, text=True).stdout
        return sorted(p for p in out.split("\0") if p)
    except (OSError, subprocess.CalledProcessError):
        # Not a checkout (an exported tree): every header below the root.
        found = []
        for folder, dirs, files in os.walk(ROOT):
            dirs[:] = [d for d in dirs if not d.startswith(".") and d != "build"]
            found += [os.path.relpath(os.path.join(folder, f), ROOT) for f in files if f.endswith(".h")]
        return sorted(found)


def problem(lines):
    if not lines or lines[0].strip() != "#pragma once":
        return "does not start with #pragma once"
    comment = 0
    for line in lines[1:]:
        if not line.startswith("//"):
            break
        if not line[2:].strip():
            return "opening comment has an empty line"
        comment += 1
    if comment < MIN_LINES:
        return "no opening comment of two or three // lines right after #pragma once"
    if comment > MAX_LINES:
        return f"opening comment has {comment} lines (two or three; details go beside the code)"
    return None


def main():
    failures = []
    for path in tracked_headers():
        full = os.path.join(ROOT, path)
        if not os.path.isfile(full):  # deleted but not yet committed
            continue
        with open(full, encoding="utf-8") as f:
            reason = problem(f.read().splitlines())
        if reason:
            failures.append(f"{path}: {reason}")
    for line in failures:
        print(line)
    if failures:
        print(f"check-header-comments: {len(failures)} header(s) without an opening comment", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
