#!/usr/bin/env python3
"""Reads a trace written by
    strace -f -y -o TRACE -e trace=<TRACED_CALLS> COMMAND
(started in START_DIR) and prints each call that created, renamed or removed
something, or opened a file to write, outside the folders ALLOWED...: made or
only tried, since a call that failed for want of permission would have done it
as root. Exits 1 if there is one.
    writes_outside.py TRACE START_DIR ALLOWED...
"""
import os
import re
import sys

# strace's -e trace= list, for the caller.
TRACED_CALLS = ("creat,open,openat,openat2,mkdir,mkdirat,mknod,mknodat,rename,renameat,renameat2,"
                "unlink,unlinkat,rmdir,link,linkat,symlink,symlinkat,truncate,chdir,fchdir,"
                "clone,clone3,fork,vfork")

# Where a call names a path: (index of the folder argument or None, indexes of path arguments).
PATH_ARGUMENTS = {
    "creat": (None, [0]), "open": (None, [0]), "truncate": (None, [0]),
    "mkdir": (None, [0]), "mknod": (None, [0]), "rmdir": (None, [0]), "unlink": (None, [0]),
    "rename": (None, [0, 1]), "link": (None, [1]), "symlink": (None, [1]),
    "openat": (0, [1]), "openat2": (0, [1]), "mkdirat": (0, [1]), "mknodat": (0, [1]),
    "unlinkat": (0, [1]), "renameat": (0, [1]), "renameat2": (0, [1]), "linkat": (2, [3]),
    "symlinkat": (1, [2]),
}
RENAME_TARGET = {"renameat": (2, 3), "renameat2": (2, 3)}
WRITE_FLAGS = re.compile(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC")
CALL = re.compile(r"^(\d+)\s+(\w+)\((.*)\)\s+=\s+(-?\d+|\?)(.*)$")
DECORATED = re.compile(r"^(?:AT_FDCWD|-?\d+)<(.*)>$")
# Writing to these is no change to the machine.
DEVICES = ("/dev/null", "/dev/tty", "/dev/pts/")


def split_arguments(text):
    """The arguments of a call as strace prints them, split at top-level commas."""
    parts, depth, quoted, current, i = [], 0, False, [], 0
    while i < len(text):
        c = text[i]
        if quoted:
            current.append(c)
            if c == "\\":
                current.append(text[i + 1])
                i += 1
            elif c == '"':
                quoted = False
        elif c == '"':
            quoted = True
            current.append(c)
        elif c in "[{(<":
            depth += 1
            current.append(c)
        elif c in "]})>":
            depth -= 1
            current.append(c)
        elif c == "," and depth == 0:
            parts.append("".join(current).strip())
            current = []
        else:
            current.append(c)
        i += 1
    parts.append("".join(current).strip())
    return parts


def unquote(argument):
    if not argument.startswith('"'):
        return None
    text = argument[1:argument.rindex('"')]
    return text.encode("latin-1", "backslashreplace").decode("unicode_escape")


def inside(path, folders):
    return any(path == f or path.startswith(f.rstrip("/") + "/") for f in folders)


def main():
    trace, start, allowed = sys.argv[1], sys.argv[2], [os.path.realpath(a) for a in sys.argv[3:]]
    cwd = {}  # the working folder of each process
    faults = []
    pending = {}  # the first half of a call that another process interrupted
    for line in open(trace, encoding="latin-1"):
        line = line.rstrip("\n")
        unfinished = re.match(r"^(\d+)\s+(.*) <unfinished \.\.\.>$", line)
        if unfinished:
            pending[unfinished.group(1)] = unfinished.group(2)
            continue
        resumed = re.match(r"^(\d+)\s+<\.\.\. \w+ resumed>(.*)$", line)
        if resumed:
            line = f"{resumed.group(1)} {pending.pop(resumed.group(1), '')}{resumed.group(2)}"
        match = CALL.match(line)
        if not match:
            continue
        pid, call, arguments, result, rest = match.groups()
        here = cwd.setdefault(pid, start)
        arguments = split_arguments(arguments)
        if call in ("clone", "clone3", "fork", "vfork"):
            if result.isdigit():
                cwd[result] = here
            continue
        if call == "chdir":
            if result == "0":
                cwd[pid] = os.path.normpath(os.path.join(here, unquote(arguments[0])))
            continue
        if call == "fchdir":
            decorated = DECORATED.match(arguments[0])
            if result == "0" and decorated:
                cwd[pid] = decorated.group(1)
            continue
        if call in ("open", "openat", "openat2"):
            flags = arguments[1] if call == "open" else arguments[2]
            if not WRITE_FLAGS.search(flags):
                continue
        if call in ("mkdir", "mkdirat") and "EEXIST" in rest:
            continue  # made nothing
        folder_index, path_indexes = PATH_ARGUMENTS[call]
        pairs = [(folder_index, i) for i in path_indexes]
        if call in RENAME_TARGET:
            pairs.append(RENAME_TARGET[call])
        for folder_at, path_at in pairs:
            path = unquote(arguments[path_at])
            if path is None:
                continue
            base = here
            if folder_at is not None and not os.path.isabs(path):
                decorated = DECORATED.match(arguments[folder_at])
                base = decorated.group(1) if decorated else None
            if base is None:
                faults.append(line.strip())
                continue
            if path == "":
                continue  # names nothing
            full = os.path.normpath(os.path.join(base, path))
            if not inside(full, allowed) and not full.startswith(DEVICES):
                faults.append(f"{full}: {line.strip()}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--calls"]:
        print(TRACED_CALLS)
        sys.exit(0)
    sys.exit(main())
