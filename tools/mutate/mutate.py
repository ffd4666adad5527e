#!/usr/bin/env python3
"""Mutation testing of src/: puts one small fault into the code at a time, in
a copy of the tree, builds it and runs the quick tests; a fault that no test
notices is a test that is missing, unless known_mutants.txt lists it as one
that cannot change what the game does.

    mutate.py [--sample N --seed S] [--since REV] [--files GLOB ...]
              [--windows | --web] [--sanitize] [--work DIR] [--list]
    mutate.py --self-check

The real source tree is never written: the tool copies the tracked files
(with their changes in the working tree) to DIR/tree, builds in DIR/build and
mutates only files inside DIR/tree."""

import argparse
import fnmatch
import hashlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time
from dataclasses import dataclass, field

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
KNOWN = os.path.join(HERE, "known_mutants.txt")

# Generated: checked against ICU by its own test, and not written by hand.
GENERATED = {"src/game/unicode_tables.h"}
# The code that only the Windows build compiles; the rest is the Linux build's.
WINDOWS_FILES = ["src/console/windows_platform.cpp", "src/console/utf16.h", "src/game/system_seed_windows.cpp"]
LINUX_ONLY = ["src/console/posix_platform.cpp", "src/game/system_seed_posix.cpp"]
# The browser's, which only the Emscripten build compiles and only the page's
# tests in Chromium (the CTest label browser) try.
WEB_FILES = ["src/console/browser_platform.cpp"]

# Tests that take more than a few seconds, besides those labelled packaging
# (installing and packaging), which are left out too.
SLOW_TESTS = "micro_bench_runs"
LINUX_TARGETS = ["dice-guess", "unit_tests", "program_tests", "failing_calls", "unicode_tables_test",
                 "line_splitter_replay", "read_whole_number_replay", "judge_guess_replay"]
WINDOWS_TARGETS = ["dice-guess", "unit_tests", "windows_program_tests", "line_splitter_replay", "read_whole_number_replay",
                   "judge_guess_replay"]


@dataclass
class Mutant:
    path: str          # relative to the top of the tree
    line: int          # 1-based
    operator: str
    original: str      # the whole line, as it is
    mutated: str       # the whole line, mutated
    extra: list = field(default_factory=list)  # more (line, before, after) edits, for hand-made mutants
    occurrence: int = 1  # the same change of the same line text, counted from the top of the file

    def key(self):
        return (self.path, normalise(code_of(self.original)), normalise(code_of(self.mutated)), self.occurrence)

    def shown(self):
        return f"`{normalise(code_of(self.original))}` => `{normalise(code_of(self.mutated))}`"

    def ident(self):
        return hashlib.sha1(repr(self.key()).encode()).hexdigest()[:8]


def normalise(text):
    return " ".join(text.split())


def code_of(line):
    """The line without a trailing // comment (outside strings)."""
    return mask_line(line, False)[1].rstrip() if "//" in line else line


# --- Where mutations may go -------------------------------------------------

def mask_line(line, in_block_comment):
    """Blanks comments, string and character literals of one line. Returns
    (masked text, line with its comments alone removed, still in a block
    comment). The masked text has the same length as the line."""
    out, kept = [], []
    i, n = 0, len(line)
    while i < n:
        if in_block_comment:
            end = line.find("*/", i)
            if end < 0:
                out.append(" " * (n - i))
                i = n
            else:
                out.append(" " * (end + 2 - i))
                i = end + 2
                in_block_comment = False
            continue
        c = line[i]
        if line.startswith("//", i):
            out.append(" " * (n - i))
            break
        if line.startswith("/*", i):
            in_block_comment = True
            continue
        if c in "\"'":
            # A digit separator (1'000) is no character literal.
            if c == "'" and i > 0 and line[i - 1].isalnum():
                out.append(c)
                kept.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * (j - i - 2) + c if j - i >= 2 else c)
            kept.append(line[i:j])
            i = j
            continue
        out.append(c)
        kept.append(c)
        i += 1
    masked = "".join(out)[:n].ljust(n)
    return masked, "".join(kept), in_block_comment


BINARY_SWAPS = [  # operators written with a space on each side, as the code's style has them
    (" <= ", [" < "]), (" >= ", [" > "]), (" < ", [" <= "]), (" > ", [" >= "]),
    (" == ", [" != "]), (" != ", [" == "]),
    (" && ", [" || "]), (" || ", [" && "]),
    (" + ", [" - "]), (" - ", [" + "]), (" * ", [" / "]), (" / ", [" * "]), (" % ", [" / "]),
    (" & ", [" | "]), (" | ", [" & "]), (" ^ ", [" | "]), (" << ", [" >> "]), (" >> ", [" << "]),
    (" += ", [" -= "]), (" -= ", [" += "]), (" |= ", [" &= "]),
]
OPERATOR_NAMES = {"<": "comparison", ">": "comparison", "=": "comparison", "!": "comparison",
                  "&&": "logic", "||": "logic"}
NUMBER = re.compile(r"(?<![\w.])(0[xX][0-9A-Fa-f]+|\d+)([uUlL]*)(?![\w.])")
STATEMENT = re.compile(r"^(\s*)((?:\+\+|--)?[A-Za-z_][\w.]*(?:(?:->|::)[A-Za-z_]\w*)*(?:\[[^\]]*\])?"
                       r"\s*(?:\(|=[^=]|\+=|-=|\|=|&=|\+\+|--)[^;{}]*;)\s*$")
NOT_STATEMENTS = {"return", "const", "constexpr", "static", "using", "auto", "case", "default", "break",
                  "continue", "goto", "throw", "delete", "new", "typedef", "namespace", "template",
                  "static_assert", "assert", "if", "for", "while", "switch", "do", "else", "inline"}


def operator_kind(token):
    t = token.strip()
    if t in ("<", "<=", ">", ">=", "==", "!="):
        return "comparison"
    if t in ("&&", "||", "&", "|", "^"):
        return "logic"
    return "arithmetic"


def mutants_of_file(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        lines = f.read().split("\n")
    mutants = []
    in_comment = False
    for number, line in enumerate(lines, 1):
        masked, _, in_comment_after = mask_line(line, in_comment)
        in_comment = in_comment_after
        stripped = masked.strip()
        if not stripped or stripped.startswith("#"):
            continue  # includes, pragmas, macros
        if re.match(r"^\s*(static_assert|template\b)", masked):
            continue  # checks when compiling, and template heads

        def add(operator, start, end, replacement):
            mutated = line[:start] + replacement + line[end:]
            mutants.append(Mutant(path, number, operator, line, mutated))

        for token, replacements in BINARY_SWAPS:
            start = masked.find(token)
            while start >= 0:
                # " < " inside "<<" or "<=" is no comparison of its own.
                for replacement in replacements:
                    add(operator_kind(token), start, start + len(token), replacement)
                start = masked.find(token, start + 1)
        for m in re.finditer(r"(\+\+|--)(?=[\w(])|(?<=[\w)\]])(\+\+|--)", masked):
            add("arithmetic", m.start(), m.end(), "--" if m.group(0) == "++" else "++")
        for m in re.finditer(r"!(?!=)", masked):
            add("logic", m.start(), m.end(), "")
        for m in re.finditer(r"\b(true|false)\b", masked):
            add("boolean", m.start(), m.end(), "false" if m.group(1) == "true" else "true")
        for m in NUMBER.finditer(masked):
            text, suffix = m.group(1), m.group(2)
            value = int(text, 16) if text[:2] in ("0x", "0X") else int(text)
            for delta in (1, -1):
                if value + delta < 0:
                    continue
                if text[:2] in ("0x", "0X"):
                    new = "0x" + format(value + delta, "X" if text[2:].upper() == text[2:] else "x").zfill(len(text) - 2)
                else:
                    new = str(value + delta)
                add("constant", m.start(), m.end(), new + suffix)
        s = STATEMENT.match(masked)
        # A deleted or defaulted member is a declaration, which no run can tell dropped.
        if s and s.group(2).split("(")[0].split()[0].strip("+-") not in NOT_STATEMENTS \
                and not re.search(r"=\s*(delete|default)\s*;", masked):
            start = len(s.group(1))
            add("statement", start, len(line.rstrip()), ";")
    seen = {}
    for m in mutants:
        text = m.key()[:3]
        seen[text] = seen.get(text, 0) + 1
        m.occurrence = seen[text]
    return mutants


def source_files(root, globs):
    files = []
    for dirpath, _, names in os.walk(os.path.join(root, "src")):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(dirpath, name), root)
            if path in GENERATED:
                continue
            if globs and not any(fnmatch.fnmatch(path, g) for g in globs):
                continue
            files.append(path)
    return sorted(files)


def changed_lines(root, since):
    """{path: set of line numbers} changed in the working tree since `since`."""
    diff = subprocess.run(["git", "-C", root, "diff", "-U0", since, "--", "src"], check=True,
                          capture_output=True, text=True).stdout
    changed, path = {}, None
    for line in diff.splitlines():
        if line.startswith("+++ "):
            path = line[6:] if line.startswith("+++ b/") else None
        elif line.startswith("@@") and path:
            m = re.search(r"\+(\d+)(?:,(\d+))?", line)
            first, count = int(m.group(1)), int(m.group(2) or 1)
            changed.setdefault(path, set()).update(range(first, first + count))
    return changed


def read_known():
    """{key: (kind, reason)} from known_mutants.txt: each line
    KIND PATH[#N] `ORIGINAL` `MUTATED` REASON, KIND equivalent, speed-only,
    sanitizer (a fault that only the sanitizer build notices) or console-only (a
    fault that only a Windows console shows, which wine's console under the
    console test cannot be made to), #N the N-th time the same change of the
    same line text comes in the file."""
    known = {}
    line_format = re.compile(r"^(equivalent|speed-only|sanitizer|console-only)\s+([^\s#]+)(?:#(\d+))?"
                             r"\s+`([^`]*)`\s+`([^`]*)`\s+(\S.*)$")
    with open(KNOWN, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            m = line_format.match(line.rstrip("\n"))
            if not m:
                sys.exit(f"{KNOWN}:{number}: not KIND PATH `ORIGINAL` `MUTATED` REASON")
            key = (m.group(2), normalise(m.group(4)), normalise(m.group(5)), int(m.group(3) or 1))
            if key in known:
                sys.exit(f"{KNOWN}:{number}: listed twice")
            known[key] = (m.group(1), m.group(6))
    return known


# --- The scratch copy ---------------------------------------------------------

def inside(path, folder):
    path, folder = os.path.realpath(path), os.path.realpath(folder)
    return path != folder and path.startswith(folder + os.sep)


def check_scratch(work):
    """The work folder must be no part of the real tree, and be one this tool
    made (its marker) if it holds anything."""
    work = os.path.realpath(work)
    if not work or work == "/" or work == os.path.realpath(REPO) or inside(work, REPO) or inside(REPO, work):
        sys.exit(f"mutate: the work folder {work} must lie outside the source tree")
    if os.path.isdir(work) and os.listdir(work) and not os.path.exists(os.path.join(work, ".mutate-scratch")):
        sys.exit(f"mutate: {work} holds files that this tool did not put there; choose another --work")
    return work


def remove_inside(path, work):
    if not path or not inside(path, work):
        sys.exit(f"mutate: refusing to remove {path!r}, which is not inside {work}")
    if os.path.isdir(path) and not os.path.islink(path):
        shutil.rmtree(path)
    elif os.path.lexists(path):
        os.remove(path)


def sync_tree(work):
    """Copies the tracked and new files of the tree to WORK/tree, each only if
    its bytes differ, so that an incremental build rebuilds what changed."""
    tree = os.path.join(work, "tree")
    listed = subprocess.run(["git", "-C", REPO, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            check=True, capture_output=True).stdout.decode().split("\0")
    wanted = set()
    for rel in filter(None, listed):
        source = os.path.join(REPO, rel)
        if not os.path.isfile(source):
            continue  # deleted in the working tree
        target = os.path.join(tree, rel)
        if not inside(target, tree):
            sys.exit(f"mutate: {rel} would fall outside the copy")
        wanted.add(os.path.normpath(target))
        with open(source, "rb") as f:
            data = f.read()
        if os.path.exists(target):
            with open(target, "rb") as f:
                if f.read() == data:
                    continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data)
        shutil.copymode(source, target)
    for dirpath, _, names in os.walk(tree):
        for name in names:
            path = os.path.normpath(os.path.join(dirpath, name))
            if path not in wanted:
                remove_inside(path, tree)
    return tree


class Builder:
    def __init__(self, work, windows, web, sanitize, jobs, timeout, test_filter):
        self.work, self.windows, self.web, self.sanitize = work, windows, web, sanitize
        self.jobs, self.timeout, self.test_filter = jobs, timeout, test_filter
        self.kind = "windows" if windows else "web" if web else "sanitize" if sanitize else "release"
        name = "build-" + self.kind if self.kind != "release" else "build"
        self.tree = os.path.join(work, "tree")
        self.build = os.path.join(work, name)
        self.log = os.path.join(work, name + ".log")

    def run(self, command, timeout=None, env=None):
        with open(self.log, "a") as log:
            log.write("$ " + " ".join(command) + "\n")
            log.flush()
            # In a process group of its own, which is stopped whole on a
            # timeout or when the tool itself is stopped.
            process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, env=env, start_new_session=True)
            try:
                return process.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                log.write("timed out\n")
                return None
            finally:
                if process.poll() is None:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()

    def configure(self):
        command = ["cmake", "-S", self.tree, "-B", self.build, "-DBUILD_TESTING=ON"]
        if self.windows:
            command += ["--toolchain", os.path.join(self.tree, "cmake/mingw-w64-x86_64.cmake"), "--no-warn-unused-cli",
                        "-DCMAKE_BUILD_TYPE=Release"]
        elif self.web:
            command += ["--toolchain", os.path.join(self.tree, "cmake/emscripten.cmake"), "-DCMAKE_BUILD_TYPE=MinSizeRel"]
        elif self.sanitize:
            command += ["-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DCMAKE_CXX_COMPILER=clang++", "-DDICE_GUESS_SANITIZE=ON"]
        else:
            command += ["-DCMAKE_BUILD_TYPE=Release"]
        if shutil.which("ccache") and not self.web:  # a restored file then costs no compile
            command += ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"]
        return self.run(command) == 0

    def targets(self):
        return WINDOWS_TARGETS if self.windows else ["dice-guess"] if self.web else LINUX_TARGETS

    def compile(self):
        env = dict(os.environ, CCACHE_DIR=os.path.join(self.work, "ccache"), CCACHE_BASEDIR=self.work,
                   CCACHE_NOHASHDIR="1")
        return self.run(["cmake", "--build", self.build, "-j", str(self.jobs), "--target", *self.targets()],
                        env=env) == 0

    def test(self):
        """True when every quick test passes."""
        if self.windows:
            env = dict(os.environ, WINEPREFIX=os.path.join(self.build, "wine"), WINEDEBUG="-all")
            code = self.run(["ctest", "--test-dir", self.build, "--timeout", str(self.timeout), "--stop-on-failure",
                             "-E", self.test_filter or SLOW_TESTS], timeout=self.timeout * 4, env=env)
            if code != 0:
                return False
            return self.run(["bash", os.path.join(self.tree, "tests/windows_console_test.sh"),
                             os.path.join(self.build, "dice-guess.exe")], timeout=self.timeout * 4, env=env) == 0
        if self.web:
            # The time to the first prompt is the machine's as much as the
            # page's; a browser test that cannot run fails, so that no
            # mutant survives for want of a browser.
            command = ["ctest", "--test-dir", self.build, "-j", str(self.jobs), "--timeout", str(self.timeout),
                       "--stop-on-failure", "-L", "browser", "-E", "browser_speed", "--no-tests=error"]
            if self.test_filter:
                command += ["-R", self.test_filter]
            env = dict(os.environ, DICE_GUESS_BROWSER_REQUIRED="1")
            return self.run(command, timeout=self.timeout * 4, env=env) == 0
        command = ["ctest", "--test-dir", self.build, "-j", str(self.jobs), "--timeout", str(self.timeout),
                   "--stop-on-failure", "-LE", "packaging", "-E", SLOW_TESTS]
        if self.test_filter:
            command += ["-R", self.test_filter]
        return self.run(command, timeout=self.timeout * 4) == 0

    def start_wine(self):
        prefix = os.path.join(self.build, "wine")
        os.makedirs(prefix, exist_ok=True)
        env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all")
        subprocess.run("setsid wineserver -p < /dev/null > /dev/null 2>&1 || true", shell=True, env=env)
        return self.run(["wine", "wineboot"], env=env, timeout=600) == 0

    def stop_wine(self):
        env = dict(os.environ, WINEPREFIX=os.path.join(self.build, "wine"))
        subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)


def apply(tree, mutant, undo=False):
    target = os.path.join(tree, mutant.path)
    if not inside(target, tree):
        sys.exit(f"mutate: {mutant.path} is not inside the copy")
    with open(target, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, before, after in [(mutant.line, mutant.original, mutant.mutated)] + mutant.extra:
        want, put = (after, before) if undo else (before, after)
        if lines[number - 1] != want:
            sys.exit(f"mutate: {mutant.path}:{number} is not as expected in the copy")
        lines[number - 1] = put
    with open(target, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


# --- The run ----------------------------------------------------------------

STATUSES = ["killed", "survived", "not compiled", "killed but listed", "equivalent (listed)", "speed-only (listed)",
            "sanitizer (listed)", "console-only (listed)"]


def run_mutants(mutants, args, known):
    work = check_scratch(args.work)
    os.makedirs(work, exist_ok=True)
    open(os.path.join(work, ".mutate-scratch"), "a").close()
    tree = sync_tree(work)
    if args.web:
        # The page's tests take playwright-core from the checkout's npm ci.
        modules = os.path.join(REPO, "tests", "browser", "node_modules")
        if not os.path.isdir(os.path.join(modules, "playwright-core")):
            sys.exit(f"mutate: --web needs playwright-core in {modules}: run npm ci in tests/browser")
        link = os.path.join(tree, "tests", "browser", "node_modules")
        if not os.path.lexists(link):
            os.symlink(modules, link)
    builder = Builder(work, args.windows, args.web, args.sanitize, args.jobs, args.timeout, args.tests)
    print(f"mutate: copy in {tree}, build log {builder.log}", flush=True)
    # Configured each time: a target that the tree has gained since is then known to the build.
    if not builder.configure():
        sys.exit(f"mutate: configuring failed; see {builder.log}")
    started = time.monotonic()
    if not builder.compile():
        sys.exit(f"mutate: the unmutated tree does not build; see {builder.log}")
    if args.windows and not builder.start_wine():
        sys.exit(f"mutate: wine's prefix could not be made; see {builder.log}")
    try:
        if not builder.test():
            sys.exit(f"mutate: the unmutated tree fails its tests; see {builder.log}")
        print(f"mutate: unmutated tree built and tested in {time.monotonic() - started:.0f} s", flush=True)
        results = []
        # A run that stopped goes on where it was: the results file says what ran. A survivor is
        # tried again, since the test that kills it may have been written since, and a listed
        # one is looked up again in the list.
        done = {}
        if args.results and os.path.exists(args.results):
            with open(args.results, encoding="utf-8") as f:
                # Only what ran in a build of the same kind: a mutant killed under wine may
                # survive the Linux build, and the other way round.
                done = {r["id"]: r["status"] for r in map(json.loads, f)
                        if r.get("build", "release") == builder.kind}
        for index, mutant in enumerate(mutants, 1):
            t0 = time.monotonic()
            listed = known.get(mutant.key())
            if done.get(mutant.ident()) in ("killed", "not compiled"):
                results.append((mutant, done[mutant.ident()]))
                continue
            # A fault listed as one for the sanitizers is run in their build, which must kill it.
            if listed and listed[0] == "sanitizer" and args.sanitize:
                listed = None
            if listed and not args.run_listed:
                status = f"{listed[0]} (listed)"
            else:
                apply(tree, mutant)
                try:
                    if not builder.compile():
                        status = "not compiled"
                    else:
                        status = "survived" if builder.test() else "killed"
                        if listed:  # with --run-listed: a listed mutant that a test kills is listed wrongly
                            status = f"{listed[0]} (listed)" if status == "survived" else "killed but listed"
                finally:
                    apply(tree, mutant, undo=True)
            results.append((mutant, status))
            print(f"[{index}/{len(mutants)}] {status:20} {mutant.ident()} {mutant.path}:{mutant.line} "
                  f"{mutant.operator}: {mutant.shown()}  ({time.monotonic() - t0:.0f} s)", flush=True)
            if args.results:
                with open(args.results, "a", encoding="utf-8") as f:
                    f.write(json.dumps({"id": mutant.ident(), "build": builder.kind, "path": mutant.path,
                                        "line": mutant.line,
                                        "occurrence": mutant.occurrence,
                                        "operator": mutant.operator, "original": mutant.original,
                                        "mutated": mutant.mutated, "status": status}) + "\n")
        # The copy is left as it was, so the next run builds only what changed.
        builder.compile()
    finally:
        if args.windows:
            builder.stop_wine()
    print(f"mutate: {len(mutants)} mutants in {time.monotonic() - started:.0f} s")
    return results


def print_table(results):
    print("\n| id | where | operator | mutated line | result |\n|---|---|---|---|---|")
    for mutant, status in results:
        if status in ("killed",):
            continue
        print(f"| {mutant.ident()} | {mutant.path}:{mutant.line} | {mutant.operator} | "
              f"{mutant.shown()} | {status} |")
    counts = {s: sum(1 for _, status in results if status == s) for s in STATUSES}
    print("\n| ran | " + " | ".join(STATUSES) + " |\n|---|" + "---|" * len(STATUSES))
    print(f"| {len(results)} | " + " | ".join(str(counts[s]) for s in STATUSES) + " |")
    return counts


def select(args, known):
    globs = args.files or (WINDOWS_FILES if args.windows else WEB_FILES if args.web else [])
    files = source_files(REPO, globs)
    if not args.files:
        files = [f for f in files if args.web or f not in WEB_FILES]
    if not args.windows and not args.web and not args.files:
        files = [f for f in files if not any(fnmatch.fnmatch(f, g) for g in WINDOWS_FILES if "windows" in g)]
    if args.windows:
        files = [f for f in files if not any(fnmatch.fnmatch(f, g) for g in LINUX_ONLY)]
    mutants = [m for path in files for m in mutants_of_file(REPO, path)]
    if args.since:
        changed = changed_lines(REPO, args.since)
        mutants = [m for m in mutants if m.line in changed.get(m.path, ())]
    if args.rerun:
        with open(args.rerun, encoding="utf-8") as f:
            again = {json.loads(line)["id"] for line in f if json.loads(line)["status"] in args.rerun_status}
        mutants = [m for m in mutants if m.ident() in again]
    if args.only:
        mutants = [m for m in mutants if m.ident() in args.only]
    total = len(mutants)
    if args.sample and args.sample < len(mutants):
        # Drawn by a hash of the seed and each mutant's code, not by its place
        # in the list: a change to some lines changes only whether their own
        # mutants are drawn, and the rest of the sample stays as it was.
        def draw(m):
            return hashlib.sha1(f"{args.seed}:{m.ident()}".encode()).hexdigest()
        mutants = sorted(mutants, key=draw)[:args.sample]
    # File by file (each file's build is then shared), the files of --first first.
    first = args.first or []
    mutants.sort(key=lambda m: (not any(fnmatch.fnmatch(m.path, g) for g in first), m.path, m.line))
    return mutants, total


# --- The tool's own check ---------------------------------------------------

def game_texts():
    """The game's texts as the tests expect them (tests/game_texts.txt)."""
    with open(os.path.join(REPO, "tests", "game_texts.txt"), encoding="utf-8") as f:
        return {m[1]: m[2] for m in re.finditer(r'^([a-z_]+)="(.*)"$', f.read(), re.M)}


def self_check(args):
    """Kills a mutant that swaps the verdicts of a win and a loss where src/
    spells them, and reports a listed equivalent one as such."""
    texts = game_texts()
    won_text, lost_text = f'"{texts["won"]}"', f'"{texts["lost"]}"'
    for path in source_files(REPO, None):
        with open(os.path.join(REPO, path), encoding="utf-8") as f:
            lines = f.read().split("\n")
        won = next((i for i, l in enumerate(lines, 1) if won_text in l), None)
        lost = next((i for i, l in enumerate(lines, 1) if lost_text in l), None)
        if won and lost:
            break
    else:
        sys.exit("self-check: no file of src/ spells both verdicts")
    swap = Mutant(path, won, "hand-made", lines[won - 1], lines[won - 1].replace(won_text, lost_text),
                  [(lost, lines[lost - 1], lines[lost - 1].replace(lost_text, won_text))])
    known = read_known()
    listed = [m for m in mutants_of_file(REPO, "src/console/failure.cpp") if known.get(m.key(), ("",))[0] == "equivalent"]
    if not listed:
        sys.exit("self-check: no mutant of src/console/failure.cpp is listed as equivalent")
    args.windows = args.web = args.sanitize = False
    args.tests = "program_over_pipes.writes_the_exact_transcript"
    global LINUX_TARGETS
    every_target, LINUX_TARGETS = LINUX_TARGETS, ["dice-guess", "program_tests"]
    results = run_mutants([swap, listed[0]], args, known)
    # The targets that a full run builds must still be the build's.
    build = os.path.join(os.path.realpath(args.work), "build")
    known_targets = subprocess.run(["cmake", "--build", build, "--target", "help"], capture_output=True,
                                   text=True).stdout.split()
    missing = [t for t in every_target if t not in known_targets]
    if missing:
        sys.exit(f"self-check: the build has no target {', '.join(missing)}")
    statuses = [status for _, status in results]
    print(f"self-check: {statuses}")
    if statuses != ["killed", "equivalent (listed)"]:
        sys.exit("self-check: FAILED")
    print("self-check: passed")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sample", type=int, help="run N mutants drawn at random (with --seed)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--since", metavar="REV", help="only lines changed since this commit")
    parser.add_argument("--files", nargs="*", metavar="GLOB", help="only these files (e.g. 'src/text/*')")
    parser.add_argument("--first", nargs="*", metavar="GLOB", help="run the mutants of these files first")
    parser.add_argument("--only", nargs="*", metavar="ID", help="only the mutants of these ids")
    parser.add_argument("--rerun", metavar="RESULTS", help="only the mutants that a results file gives as survived")
    parser.add_argument("--rerun-status", nargs="*", default=["survived"], help=argparse.SUPPRESS)
    platform = parser.add_mutually_exclusive_group()
    platform.add_argument("--windows", action="store_true", help="the Windows console code, built with mingw-w64 and "
                                                                 "tested under wine")
    platform.add_argument("--web", action="store_true", help="the browser's platform, built with Emscripten and tested "
                                                           "in Chromium (the label browser)")
    parser.add_argument("--sanitize", action="store_true", help="build with AddressSanitizer and UBSan (clang)")
    parser.add_argument("--run-listed", action="store_true", help="build and test listed mutants too")
    parser.add_argument("--tests", metavar="REGEX", help="only the tests that match (ctest -R)")
    parser.add_argument("--targets", nargs="*", metavar="TARGET", help="build only these targets (with --tests)")
    parser.add_argument("--work", default=os.path.join(os.environ.get("TMPDIR", "/tmp"), "dice-guess-mutants"),
                        help="scratch folder, outside the tree (default %(default)s)")
    parser.add_argument("--results", metavar="FILE", help="append each result to FILE as a JSON line")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--timeout", type=int, default=30, help="seconds a test may take")
    parser.add_argument("--list", action="store_true", help="list the mutants and stop")
    parser.add_argument("--self-check", action="store_true", help="the tool's own check")
    args = parser.parse_args()
    # Stopped, the tool still puts the mutated file back and stops its builds.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("mutate: stopped"))
    if args.self_check:
        args.work = os.path.join(args.work, "self-check")
        return self_check(args)
    if args.targets:
        global LINUX_TARGETS, WINDOWS_TARGETS
        LINUX_TARGETS = WINDOWS_TARGETS = args.targets
    known = read_known()
    mutants, total = select(args, known)
    print(f"mutate: {len(mutants)} of {total} mutants", flush=True)
    if args.list:
        for m in mutants:
            listed = known.get(m.key())
            print(f"{m.ident()} {m.path}:{m.line} {m.operator}: {m.shown()}"
                  + (f"  [{listed[0]}]" if listed else ""))
        return
    counts = print_table(run_mutants(mutants, args, known))
    # A survivor, or a listed mutant that a test kills, wants a test or a change to the list.
    return 1 if counts["survived"] or counts["killed but listed"] else 0


if __name__ == "__main__":
    sys.exit(main())
