#!/usr/bin/env python3
"""The die's seed comes from the system: the game asks for it once, at start,
with getentropy, and plays where the getrandom system call that the C library
makes of it is refused (EPERM, as a sandbox's seccomp filter does) or missing
(ENOSYS), reading /dev/urandom instead; with neither, it says so in one line
and ends with status 1, never by a signal.

    seed_test.py [--sanitized] GAME [EMULATOR ARGS...]

getrandom is refused by a seccomp filter that the child installs before it
starts the game (under qemu-user the filter holds the emulator, which passes
the game's calls on). /dev/urandom is hidden from a native game by a file
bound over it in a mount namespace of the child's own, and from an emulated
one by qemu-user's -L prefix, which holds a socket or a folder of that name.
On x86-64 the rows run again under qemu-x86_64 with a processor that has no
RDRAND (qemu64), where the machine has qemu-user: that way also where no
mount namespace may be made. A row that this machine cannot run says so."""

import ctypes
import errno
import os
import platform
import re
import shutil
import socket
import subprocess
import sys
import tempfile


def game_texts():
    """The game's texts as the tests expect them (game_texts.txt), as bytes."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "game_texts.txt"), encoding="utf-8") as f:
        return {m[1]: m[2].encode() for m in re.finditer(r'^([a-z_]+)="(.*)"$', f.read(), re.M)}


TEXTS = game_texts()
ANSWERS = b"3\nno\n"
ENDING = TEXTS["ending"] + b"\n"
OPENING = b"".join(TEXTS[name] + b"\n" for name in ("opening", "turn_heading", "guess_prompt"))
NO_RANDOMNESS = TEXTS["failure_opening"] + TEXTS["no_randomness"] + b": "
READ_ERROR = TEXTS["failure_opening"] + TEXTS["read_error"] + b": "
REFUSED = b"getentropy: Operation not permitted, /dev/urandom: "

# The host's numbers for getrandom and openat and its audit architecture: the
# filter holds the process that makes the system calls, which under qemu-user
# is the emulator on the host.
HOST_CALLS = {"x86_64": (318, 257, 0xC000003E), "aarch64": (278, 56, 0xC00000B7),
              "s390x": (349, 288, 0x80000016), "riscv64": (278, 56, 0xC00000F3)}
O_NONBLOCK = 0o4000  # on all four
# The older open, beside openat, where the host has it: a C library such as
# musl opens /dev/urandom with it.
HOST_OPEN = {"x86_64": 2, "s390x": 5}
# Where the low half of a 64-bit argument lies in the filter's data.
LOW_HALF = 0 if sys.byteorder == "little" else 4

libc = ctypes.CDLL(None, use_errno=True)


class SockFilter(ctypes.Structure):
    _fields_ = [("code", ctypes.c_ushort), ("jt", ctypes.c_ubyte), ("jf", ctypes.c_ubyte), ("k", ctypes.c_uint)]


class SockFprog(ctypes.Structure):
    _fields_ = [("len", ctypes.c_ushort), ("filter", ctypes.POINTER(SockFilter))]


def refuse_getrandom(error, open_error=None):
    """Installs a filter under which getrandom fails with `error` and, given
    open_error, an open for reading without waiting (the game's of
    /dev/urandom), by openat or open, fails with that; in the child."""
    getrandom, openat, arch = HOST_CALLS[platform.machine()]
    never = 0xFFFFFFFF  # no call's number
    open_ = HOST_OPEN.get(platform.machine(), never)
    if open_error is None:
        openat = open_ = never
    load_word, jump, jump_if_equal, jump_if_any, give = 0x20, 0x05, 0x15, 0x45, 0x06
    errno_of, allow = 0x00050000, 0x7FFF0000  # SECCOMP_RET_ERRNO, SECCOMP_RET_ALLOW
    program = [
        SockFilter(load_word, 0, 0, 4),              # 0: the architecture
        SockFilter(jump_if_equal, 0, 10, arch),      # another: allowed
        SockFilter(load_word, 0, 0, 0),              # the call's number
        SockFilter(jump_if_equal, 0, 1, getrandom),
        SockFilter(give, 0, 0, errno_of | error),
        SockFilter(jump_if_equal, 0, 2, openat),     # 5
        SockFilter(load_word, 0, 0, 32 + LOW_HALF),  # its flags: its third argument
        SockFilter(jump, 0, 0, 2),                   # to 10
        SockFilter(jump_if_equal, 0, 3, open_),      # 8
        SockFilter(load_word, 0, 0, 24 + LOW_HALF),  # its flags: its second argument
        SockFilter(jump_if_any, 0, 1, O_NONBLOCK),   # 10: flags that hold it
        SockFilter(give, 0, 0, errno_of | (open_error or 0)),
        SockFilter(give, 0, 0, allow),               # 12
    ]
    filters = (SockFilter * len(program))(*program)
    fprog = SockFprog(len(program), filters)
    pr_set_no_new_privs, pr_set_seccomp, seccomp_mode_filter = 38, 22, 2
    if libc.prctl(pr_set_no_new_privs, 1, 0, 0, 0) != 0 or \
            libc.prctl(pr_set_seccomp, seccomp_mode_filter, ctypes.byref(fprog), 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "seccomp")


def hide_urandom(stand_in):
    """Binds `stand_in` over /dev/urandom in a mount namespace of this
    process's own (as root, or in a user namespace of its own); in the child."""
    clone_newns, clone_newuser = 0x00020000, 0x10000000
    if libc.unshare(clone_newns) != 0 and libc.unshare(clone_newuser | clone_newns) != 0:
        raise OSError(ctypes.get_errno(), "unshare")
    ms_rec, ms_private, ms_bind = 0x4000, 0x40000, 0x1000
    # Private first, so that the bind cannot reach the machine's own tree.
    if libc.mount(b"none", b"/", None, ms_rec | ms_private, None) != 0:
        raise OSError(ctypes.get_errno(), "mount --make-rprivate /")
    if libc.mount(stand_in.encode(), b"/dev/urandom", None, ms_bind, None) != 0:
        raise OSError(ctypes.get_errno(), "mount --bind")


def seccomp_works():
    try:
        return subprocess.run(["true"], preexec_fn=lambda: refuse_getrandom(errno.EPERM)).returncode == 0
    except (OSError, subprocess.SubprocessError):
        return False


def namespaces_work():
    try:
        return subprocess.run(["true"], preexec_fn=lambda: hide_urandom("/dev/null")).returncode == 0
    except (OSError, subprocess.SubprocessError):
        return False


def unopenable_file(path):
    """A socket at `path`, which open() refuses with ENXIO."""
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    sock.bind(path)
    sock.close()
    return path


def prefix_without_urandom(folder, emulator, kind):
    """A qemu-user -L prefix: the one the emulator had (its entries linked),
    and dev/urandom a socket or a directory. Returns the emulator's new
    command."""
    prefix = os.path.join(folder, "prefix-" + kind)
    os.makedirs(os.path.join(prefix, "dev"))
    command = list(emulator)
    if "-L" in command:
        at = command.index("-L")
        old = command[at + 1]
        for name in os.listdir(old):
            if name != "dev":
                os.symlink(os.path.join(old, name), os.path.join(prefix, name))
        command[at + 1] = prefix
    else:
        command[1:1] = ["-L", prefix]
    if kind == "directory":
        os.mkdir(os.path.join(prefix, "dev", "urandom"))
    else:
        unopenable_file(os.path.join(prefix, "dev", "urandom"))
    return command


def run(command, getrandom_error=None, stand_in=None, input_closed=False, open_error=None):
    """Runs the game; getrandom_error 0 makes getrandom give a count of nothing."""
    def in_child():
        if stand_in:
            hide_urandom(stand_in)
        if getrandom_error is not None:
            refuse_getrandom(getrandom_error, open_error)
        if input_closed:
            os.close(0)
    try:
        return subprocess.run(command, input=None if input_closed else ANSWERS, capture_output=True,
                              preexec_fn=in_child, timeout=20)
    except subprocess.TimeoutExpired:
        return subprocess.CompletedProcess(command, "timeout", b"", b"")


failures = []


def check(name, result, plays, err=b"", out=b""):
    """The game plays to the end, or ends with status 1 having written `out`
    and the one line `err`."""
    before = len(failures)
    if result.returncode == "timeout":
        failures.append(f"{name}: still running after 20 s")
    elif result.returncode < 0:
        failures.append(f"{name}: ended by signal {-result.returncode}")
    elif plays:
        if result.returncode != 0 or not result.stdout.endswith(ENDING) or result.stderr:
            failures.append(f"{name}: status {result.returncode}, standard output ending "
                            f"{result.stdout[-60:]!r}, standard error {result.stderr!r}")
    elif result.returncode != 1 or result.stdout != out or result.stderr != err + b"\n":
        failures.append(f"{name}: status {result.returncode}, standard output {result.stdout[:80]!r}, "
                        f"standard error {result.stderr!r}, not {err!r}")
    print(f"{'ok  ' if len(failures) == before else 'FAIL'} {name}")


def skip(name, why):
    print(f"skipped {name}: {why}")


def asks_once_at_start(game, folder):
    """strace: one getrandom of at least 16 bytes, before the first write.
    (The C library asks for 8 bytes of its own, without waiting.)"""
    if shutil.which("strace") is None:
        return skip("one request of the seed, at start", "strace is not installed")
    log = os.path.join(folder, "trace")
    # LeakSanitizer, which runs at exit, gives up under a tracer.
    environment = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    result = subprocess.run(["strace", "-f", "-qq", "-o", log, "-e", "trace=getrandom,write", game],
                            input=ANSWERS, capture_output=True, timeout=60, env=environment)
    if result.returncode != 0 and (not os.path.exists(log) or os.path.getsize(log) == 0):
        return skip("one request of the seed, at start", "strace cannot trace here: " + result.stderr.decode())
    calls = open(log, encoding="utf-8", errors="replace").read().splitlines()
    # Waiting, if need be, for the kernel's generator (flags 0), as the
    # game's own request does.
    seeds = [i for i, line in enumerate(calls)
             if (m := re.search(r"getrandom\(.*, (\d+), 0\) += (\d+)$", line)) and int(m.group(1)) >= 16]
    writes = [i for i, line in enumerate(calls) if re.search(r"\bwrite\(", line)]
    name = "one request of the seed, at start"
    before = len(failures)
    if result.returncode != 0 or len(seeds) != 1 or not writes or seeds[0] > writes[0]:
        failures.append(f"{name}: status {result.returncode}, calls:\n" + "\n".join(calls))
    print(f"{'ok  ' if len(failures) == before else 'FAIL'} {name}")


def rows(game, emulator, where, folder):
    command = list(emulator) + [game]
    for error in (errno.EPERM, errno.ENOSYS, 0):
        check(f"{where}, getrandom refused with {errno.errorcode.get(error, 'a count of nothing')}",
              run(command, error), plays=True)
    if emulator:
        for kind, reason in (("socket", b"No such device or address"), ("directory", b"Is a directory")):
            hidden = prefix_without_urandom(folder, emulator, kind) + [game]
            check(f"{where}, getrandom refused and /dev/urandom a {kind}", run(hidden, errno.EPERM),
                  plays=False, err=NO_RANDOMNESS + REFUSED + reason)
            check(f"{where}, /dev/urandom a {kind} (the seed from getentropy alone)", run(hidden), plays=True)
        return
    # The seed's descriptor, 0 here, is given back before the game reads.
    check(f"{where}, getrandom refused and standard input closed", run(command, errno.EPERM, input_closed=True),
          plays=False, out=OPENING, err=READ_ERROR + b"Bad file descriptor")
    # strerror's texts of two unknown errors, the first kept while the second is made.
    check(f"{where}, getrandom and /dev/urandom refused with errors unknown to the C library",
          run(command, 4000, open_error=4001), plays=False,
          err=NO_RANDOMNESS + b"getentropy: Unknown error 4000, /dev/urandom: Unknown error 4001")
    if not namespaces_work():
        return skip(f"{where}, /dev/urandom hidden", "this machine lets the test make no mount namespace")
    check(f"{where}, /dev/urandom empty (the seed from getentropy alone)", run(command, stand_in="/dev/null"),
          plays=True)
    fifo = os.path.join(folder, "fifo")
    os.mkfifo(fifo)
    for kind, stand_in, reason in (("a socket", unopenable_file(os.path.join(folder, "socket")), b"No such device or address"),
                                   ("empty", "/dev/null", b"Input/output error"),
                                   # with no writer: at once, not waiting for one
                                   ("a pipe", fifo, b"Input/output error")):
        check(f"{where}, getrandom refused and /dev/urandom {kind}",
              run(command, errno.EPERM, stand_in), plays=False, err=NO_RANDOMNESS + REFUSED + reason)
    check(f"{where}, getrandom giving nothing and /dev/urandom empty", run(command, 0, "/dev/null"),
          plays=False, err=NO_RANDOMNESS + b"getentropy: Input/output error, /dev/urandom: Input/output error")


def is_x86_64_elf(path):
    with open(path, "rb") as f:
        header = f.read(20)
    return header[:4] == b"\x7fELF" and int.from_bytes(header[18:20], "little") == 62


def main():
    arguments = sys.argv[1:]
    sanitized = arguments[0] == "--sanitized"
    game, emulator = arguments[sanitized], arguments[sanitized + 1:]
    with tempfile.TemporaryDirectory() as folder:
        if not emulator:
            asks_once_at_start(game, folder)
        if platform.machine() not in HOST_CALLS:
            skip("getrandom refused", f"no seccomp filter is written here for a {platform.machine()} host")
        elif not seccomp_works():
            skip("getrandom refused", "this machine lets the test install no seccomp filter")
        elif emulator:
            rows(game, emulator, "emulated", folder)
        else:
            rows(game, [], "native", folder)
            qemu = shutil.which("qemu-x86_64")
            if sanitized:
                skip("a processor without RDRAND", "the sanitizers' runtime does not start under qemu-user")
            elif not is_x86_64_elf(game):
                skip("a processor without RDRAND", "the game is not built for x86-64")
            elif qemu is None:
                skip("a processor without RDRAND", "qemu-x86_64 (package qemu-user) is not installed")
            else:
                rows(game, [qemu, "-cpu", "qemu64"], "x86-64 without RDRAND", folder)
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
