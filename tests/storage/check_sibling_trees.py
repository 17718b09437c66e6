"""Checks the sibling trees of compound files through python3-olefile's directory entries.

Usage: check_sibling_trees.py FILE...
Each storage's children must form a red-black tree in the format's order: the shorter name
first, names of equal length compared code unit by code unit after upper-casing; the tree's
root black, no red node with a red child, the same number of black nodes on every path.
Prints "ok" when every file passes, otherwise one line per problem, and exits non-zero.
"""
import sys

import olefile

NOSTREAM = 0xFFFFFFFF
RED, BLACK = 0, 1


def key(name):
    raw = name.encode("utf-16-le")
    units = []
    for i in range(0, len(raw), 2):
        unit = raw[i] | raw[i + 1] << 8
        upper = chr(unit).upper() if not 0xD800 <= unit <= 0xDFFF else ""
        units.append(ord(upper) if len(upper) == 1 and ord(upper) <= 0xFFFF else unit)
    return (len(units), units)


def check_tree(path, entries, top, problems):
    """Checks the sibling tree under `top`; returns the storages found in it."""
    storages = []
    if top == NOSTREAM:
        return storages
    if entries[top].color != BLACK:
        problems.append(f"{path}: a sibling tree has a red root")
    # Iterative post-order walk: (sid, low key, high key, children done).
    heights = {}
    pending = [(top, None, None, False)]
    while pending:
        sid, low, high, done = pending.pop()
        entry = entries[sid]
        k = key(entry.name)
        if not done:
            if (low is not None and not low < k) or (high is not None and not k < high):
                problems.append(f"{path}: {entry.name!r} is out of order")
            if entry.entry_type == olefile.STGTY_STORAGE:
                storages.append(sid)
            pending.append((sid, low, high, True))
            for child, lo, hi in ((entry.sid_left, low, k), (entry.sid_right, k, high)):
                if child != NOSTREAM:
                    if entry.color == RED and entries[child].color == RED:
                        problems.append(f"{path}: red {entries[child].name!r} under red {entry.name!r}")
                    pending.append((child, lo, hi, False))
            continue
        left = heights.get(entry.sid_left, 0) if entry.sid_left != NOSTREAM else 0
        right = heights.get(entry.sid_right, 0) if entry.sid_right != NOSTREAM else 0
        if left != right:
            problems.append(f"{path}: black heights {left} and {right} under {entry.name!r}")
        heights[sid] = max(left, right) + (1 if entry.color == BLACK else 0)
    return storages


def main():
    problems = []
    for path in sys.argv[1:]:
        with olefile.OleFileIO(path) as ole:
            entries = ole.direntries
            storages = [0]
            while storages:
                storages += check_tree(path, entries, entries[storages.pop()].sid_child, problems)
    print("\n".join(problems) if problems else "ok")
    sys.exit(1 if problems else 0)


main()
