#!/usr/bin/env python3
"""The trace checker of the packaging test on traces of known calls: which
of them change what lies outside the allowed folders."""
import os
import subprocess
import sys
import tempfile

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "writes_outside.py")


def faults(trace_lines, allowed, start):
    with tempfile.NamedTemporaryFile("w", suffix=".trace", delete=False) as trace:
        trace.write("\n".join(trace_lines) + "\n")
    try:
        run = subprocess.run([sys.executable, CHECKER, trace.name, start, allowed], capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr
    finally:
        os.remove(trace.name)


def main():
    with tempfile.TemporaryDirectory() as top:
        allowed = os.path.join(top, "build (1) sé")
        os.makedirs(allowed)
        os.symlink("/etc", os.path.join(allowed, "to-etc"))
        written = "".join(chr(b) if 32 <= b < 127 else f"\\{b:03o}" for b in allowed.encode())
        # (heading, trace, whether it reaches outside)
        cases = [
            ("a file made in the build folder",
             [f'10 openat(AT_FDCWD<{written}>, "x", O_WRONLY|O_CREAT|O_TRUNC, 0666) = 3<{written}/x>'], False),
            ("a folder tried at the root", ['10 mkdir("/games", 0777) = -1 EACCES (Permission denied)'], True),
            ("a folder that is there already", ['10 mkdir("/tmp", 0777) = -1 EEXIST (File exists)'], False),
            ("a file read outside", ['10 openat(AT_FDCWD</>, "etc/passwd", O_RDONLY|O_CLOEXEC) = 3</etc/passwd>'], False),
            ("a rename of the root", ['10 rename("/", "/games/dice-guess") = -1 ENOENT (No such file)'], True),
            ("through a link to /etc",
             [f'10 openat(AT_FDCWD<{written}>, "to-etc/x", O_WRONLY|O_CREAT, 0666) = -1 EACCES (Permission denied)'],
             True),
            ("a relative path after chdir",
             ['10 chdir("/tmp") = 0', '10 unlinkat(AT_FDCWD</tmp>, "x", 0) = 0'], True),
            ("a child before its parent's vfork returned",
             ['10 chdir("/usr") = 0', "10 vfork( <unfinished ...>", '11 mkdir("made-by-child", 0777) = 0',
              "10 <... vfork resumed>) = 11"], True),
            ("a child in the build folder",
             ["10 vfork( <unfinished ...>", '11 mkdir("made-by-child", 0777) = 0', "10 <... vfork resumed>) = 11"],
             False),
            ("a call cut short by the end of its process", ['12 unlink("/bin" <unfinished ...>'], True),
            ("a call resumed after another process's",
             ['10 unlinkat(AT_FDCWD</>, "bin", 0 <unfinished ...>', '11 mkdir("x", 0777) = 0',
              "10 <... unlinkat resumed>) = -1 EACCES (Permission denied)"], True),
        ]
        wrong = []
        for heading, trace, outside in cases:
            code, output = faults(trace, allowed, allowed)
            if code != (1 if outside else 0):
                wrong.append(f"{heading}: exit {code}, {output.strip()}")
    for line in wrong:
        print("FAIL:", line)
    if wrong:
        sys.exit(1)
    print("writes outside: every call judged as it should be")


if __name__ == "__main__":
    main()
