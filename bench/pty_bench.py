#!/usr/bin/env python3
"""Runs vokri, less and lv side by side on an 80x25 pseudo-terminal and
prints their figures as Markdown tables, with ratios to less.

  screen  key latency, CPU, first screen, memory and terminal traffic of a
          page-through of a 1000-line KS C 5601 text: one that repeats every
          ten lines, and one of unrelated lines
  long    first screen, Page Down, G to the end, a search to the last line and
          peak memory (at the first screen and after G) for 1, 10, 100 and
          1000 MB texts
  search  time to a match on the last line of a 100 MB text

vokri and lv read the EUC-KR text itself, less its UTF-8 conversion. An update
ends at the last byte after which the program stays quiet for --quiet-ms.
"""
import argparse
import fcntl
import os
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROWS, COLUMNS = 25, 80
PAGE_DOWN = b"\x1b[6~"
# Cursor keys as xterm sends them, in normal and in application cursor mode.
DOWN = (b"\x1b[B", b"\x1bOB")
CURSOR_MODE = re.compile(rb"\x1b\[\?1([hl])")
SEARCH_WORD = "마지막"
SEARCH_MARK = "END-OF-TEXT"


class Text:
    """One benchmark text in both encodings."""

    def __init__(self, euc, utf8, first_words):
        self.euc, self.utf8, self.first_words = euc, utf8, first_words


class Program:
    def __init__(self, name, argv_of, quit_key):
        self.name, self.argv_of, self.quit_key = name, argv_of, quit_key


def programs(vokri):
    return {
        "vokri": Program("vokri", lambda t: [vokri, "-ks", t.euc], b"\x1b"),
        "less": Program("less", lambda t: ["less", t.utf8], b"q"),
        "lv": Program("lv", lambda t: ["lv", "-Iek", "-Ou8", "-Ku8", t.euc], b"q"),
    }


def clean_env():
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color",
           "LANG": "C.UTF-8", "LESSHISTFILE": "-"}
    env["HOME"] = os.environ.get("HOME", "/tmp")
    return env


class Step:
    """The output that answered one key (or the start)."""

    def __init__(self, sent, sent_wall, last, data, reads):
        self.elapsed = (last - sent) if last is not None else None
        self.sent_wall, self.data, self.reads = sent_wall, data, reads


def attach_to_tty(slave):
    if hasattr(os, "login_tty"):
        os.login_tty(slave)
        return
    os.setsid()
    fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
    for fd in (0, 1, 2):
        os.dup2(slave, fd)


class Session:
    """One program on the master side of a fresh pseudo-terminal."""

    def __init__(self, argv, quiet):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        self.quiet, self.app_cursor, self.tail = quiet, False, b""
        self.started, self.started_wall = time.perf_counter(), time.time()
        pid = os.fork()
        if pid == 0:
            try:
                os.close(master)
                attach_to_tty(slave)
                os.execvpe(argv[0], argv, clean_env())
            finally:
                os._exit(127)
        os.close(slave)
        self.pid, self.fd, self.eof = pid, master, False

    def read_chunk(self, timeout):
        if self.eof or not select.select([self.fd], [], [], max(timeout, 0))[0]:
            return None
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            self.eof = True
            return None
        self.track_cursor_mode(data)
        return data

    def track_cursor_mode(self, data):
        modes = CURSOR_MODE.findall(self.tail + data)
        if modes:
            self.app_cursor = modes[-1] == b"h"
        self.tail = data[-8:]

    def settle(self, sent, sent_wall, first_wait, expect=None, limit=60.0):
        """Reads until the program has been quiet for the quiet period (after
        `expect` has shown, if given). A key that brings no byte within
        `first_wait`, or no `expect` within `limit` seconds, gives a step
        without an elapsed time."""
        chunks, last, reads, seen, window = [], None, 0, expect is None, b""
        while True:
            if last is None:
                deadline = sent + first_wait
            else:
                deadline = last + self.quiet if seen else sent + limit
            data = self.read_chunk(deadline - time.perf_counter())
            if data is None:
                if self.eof or time.perf_counter() >= deadline:
                    return Step(sent, sent_wall, last if seen else None, b"".join(chunks), reads)
                continue
            last, reads = time.perf_counter(), reads + 1
            chunks.append(data)
            if not seen:
                window += data
                seen, window = expect in window, window[-len(expect):]

    def first_screen(self, expect, limit):
        return self.settle(self.started, self.started_wall, limit, expect, limit)

    def press(self, key, first_wait, expect=None, limit=60.0):
        sent, sent_wall = time.perf_counter(), time.time()
        os.write(self.fd, key)
        return self.settle(sent, sent_wall, first_wait, expect, limit)

    def down_key(self):
        return DOWN[1] if self.app_cursor else DOWN[0]

    def peak_memory_kb(self):
        """VmHWM of the running program; its ru_maxrss would also hold the
        forked Python's pages, which the kernel keeps as the high-water mark
        across exec."""
        try:
            with open(f"/proc/{self.pid}/status") as status:
                for line in status:
                    if line.startswith("VmHWM:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return None

    def quit(self, key):
        """Quits with `key`; returns the child's rusage."""
        os.write(self.fd, key)
        deadline = time.perf_counter() + 10
        while not self.eof and time.perf_counter() < deadline:
            self.read_chunk(deadline - time.perf_counter())
        if not self.eof:
            self.stop()
        _, _, usage = os.wait4(self.pid, 0)
        os.close(self.fd)
        return usage

    def stop(self):
        os.kill(self.pid, signal.SIGTERM)
        for _ in range(20):
            if os.waitid(os.P_PID, self.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT):
                return
            time.sleep(0.1)
        os.kill(self.pid, signal.SIGKILL)


def cpu_ms(usage):
    return (usage.ru_utime + usage.ru_stime) * 1000


def page_through(session, first_wait, max_steps):
    """Page Down until a key changes nothing (no output, or the same short
    output twice, as an "(END)" prompt is redrawn). Returns the steps that
    moved and the wall time at which the first idle key was sent."""
    steps, previous = [], None
    for _ in range(max_steps):
        step = session.press(PAGE_DOWN, first_wait)
        body = step.data.replace(b"\x07", b"")
        if not body:
            return steps, step.sent_wall
        if body == previous and len(body) < 512:
            return steps, steps.pop().sent_wall
        steps.append(step)
        previous = body
    return steps, time.time()


class PageRun:
    """Figures of one start, page-through and quit."""

    def __init__(self, first, steps, end_wall, usage, peak_kb):
        self.first_ms = elapsed_ms(first)
        self.step_ms = [s.elapsed * 1000 for s in steps]
        self.bytes = sum(len(s.data) for s in steps)
        self.reads = sum(s.reads for s in steps)
        self.begin_wall = steps[0].sent_wall if steps else end_wall
        self.end_wall, self.cpu_ms, self.peak_kb = end_wall, cpu_ms(usage), peak_kb


def run_pages(program, text, args, argv_prefix=(), max_steps=10000):
    session = Session(list(argv_prefix) + program.argv_of(text), args.quiet)
    first = session.first_screen(text.first_words.encode(), args.start_limit)
    steps, end_wall = page_through(session, args.key_wait, max_steps)
    peak = session.peak_memory_kb()
    return PageRun(first, steps, end_wall, session.quit(program.quit_key), peak)


def run_downs(program, text, args):
    """The Down latencies of one run, and its first screen's time."""
    session = Session(program.argv_of(text), args.quiet)
    first = session.first_screen(text.first_words.encode(), args.start_limit)
    steps = [session.press(session.down_key(), args.key_wait) for _ in range(args.downs)]
    session.quit(program.quit_key)
    return [s.elapsed * 1000 for s in steps if s.elapsed is not None], elapsed_ms(first)


def run_start(program, text, args):
    """The first screen's time of a start followed by a quit."""
    session = Session(program.argv_of(text), args.quiet)
    first = session.first_screen(text.first_words.encode(), args.start_limit)
    session.quit(program.quit_key)
    return elapsed_ms(first)


def elapsed_ms(step):
    return step.elapsed * 1000 if step.elapsed is not None else None


TRACED_WRITE = re.compile(r"^(?:\d+\s+)?(\d+\.\d+) (?:write|writev|pwrite64)\(\d+<(/dev/(?:pts/\d+|tty))>")


def traced_writes(program, text, args):
    """Write calls to the terminal during the page-through, under strace."""
    log = os.path.join(args.work, f"strace-{program.name}.log")
    prefix = ["strace", "-f", "-y", "-ttt", "-e", "trace=write,writev,pwrite64", "-o", log]
    run = run_pages(program, text, args, prefix)
    count = 0
    with open(log, errors="replace") as lines:
        for line in lines:
            match = TRACED_WRITE.match(line)
            if match and run.begin_wall <= float(match.group(1)) < run.end_wall:
                count += 1
    return count


# ---------------------------------------------------------------- texts

def make_base(work, lines, form="hangul"):
    path = os.path.join(work, f"{form}-{lines}.euc")
    with open(path, "wb") as out:
        subprocess.run(["perl", os.path.join(ROOT, "bench", "make-text.pl"), form, str(lines)],
                       stdout=out, check=True)
    return path


def to_utf8(euc):
    utf8 = euc[: -len(".euc")] + ".utf8"
    with open(utf8, "wb") as out:
        subprocess.run(["iconv", "-f", "EUC-KR", "-t", "UTF-8", euc], stdout=out, check=True)
    return utf8


def text_of(euc):
    with open(euc, "rb") as source:
        first_line = source.readline().decode("euc-kr")
    return Text(euc, to_utf8(euc), first_line[:3])


def sized_text(work, megabytes, last_line=None):
    """A text of about `megabytes` MB (10^6 bytes), the 1000-line text over
    and over; `last_line` is appended when given."""
    with open(make_base(work, 1000), "rb") as base_file:
        base = base_file.read()
    name = f"hangul-{megabytes}mb" + ("-search" if last_line else "")
    path = os.path.join(work, name + ".euc")
    with open(path, "wb") as out:
        for _ in range(-(-int(megabytes * 1_000_000) // len(base))):
            out.write(base)
        if last_line:
            out.write(last_line.encode("euc-kr") + b"\n")
    return text_of(path)


# ---------------------------------------------------------------- output

def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def number(value, unit):
    if value is None:
        return "n/a"
    if unit == "B" or unit == "":
        return f"{value:,.0f}{(' ' + unit) if unit else ''}"
    digits = 2 if abs(value) < 10 else 1
    return f"{value:,.{digits}f} {unit}"


def row(label, figures, unit, names):
    """One table row: each program's figure and its ratio to less."""
    cells = []
    base = figures.get("less")
    for name in names:
        value = figures.get(name)
        cell = figures.get(name + ":text") or number(value, unit)
        if value is not None and base and name != "less":
            cell += f" ({value / base:.2f}x)"
        cells.append(cell)
    return f"| {label} | " + " | ".join(cells) + " |"


def header(names, first="figure"):
    return f"| {first} | " + " | ".join(names) + " |\n|---|" + "---|" * len(names)


# ---------------------------------------------------------------- benchmarks

SCREEN_TEXTS = {"repeating": ("hangul", "repeats every ten lines"),
                "ordinary": ("ordinary", "unrelated lines")}


def bench_screen(args, progs):
    for kind in args.texts:
        form, what = SCREEN_TEXTS[kind]
        bench_screen_text(args, progs, text_of(make_base(args.work, args.lines, form)), what)


def bench_screen_text(args, progs, text, what):
    names = list(progs)
    pages = {n: [] for n in names}
    downs = {n: [] for n in names}
    # A start varies by more than the programs differ: every start of the
    # runs counts, and more are made.
    firsts = {n: [] for n in names}
    for _ in range(args.repeat):  # interleaved, so that load changes hit all alike
        for name in names:
            pages[name].append(run_pages(progs[name], text, args))
            latencies, first = run_downs(progs[name], text, args)
            downs[name].extend(latencies)
            firsts[name] += [pages[name][-1].first_ms, first]
    for _ in range(args.starts):
        for name in names:
            firsts[name].append(run_start(progs[name], text, args))
    writes = {n: None for n in names}
    traced = shutil.which("strace") and not args.no_strace
    if traced:
        writes = {n: traced_writes(progs[n], text, args) for n in names}
    print(f"{args.lines}-line KS C 5601 text ({what}), {COLUMNS}x{ROWS} pty, medians of {args.repeat} runs "
          f"({2 * args.repeat + args.starts} starts), quiet period {args.quiet * 1000:.0f} ms; "
          f"(Nx) = ratio to less\n")
    print(header(names))
    fig = lambda f: {n: median([f(r) for r in pages[n]]) for n in names}
    print(row("Page Down to the end of the screen update (median)",
              {n: median([ms for r in pages[n] for ms in r.step_ms]) for n in names}, "ms", names))
    print(row("Down to the end of the update", {n: median(downs[n]) for n in names}, "ms", names))
    print(row("CPU of a whole page-through (user+sys of the child)", fig(lambda r: r.cpu_ms), "ms", names))
    print(row("start to first screen complete (median of all starts)",
              {n: median(firsts[n]) for n in names}, "ms", names))
    print(row("peak memory (VmHWM of the child)",
              fig(lambda r: r.peak_kb / 1024 if r.peak_kb else None), "MB", names))
    print(row("bytes to the terminal for the page-through", fig(lambda r: r.bytes), "B", names))
    if traced:
        print(row("writes to the terminal for the page-through (strace write calls)", writes, "", names))
    print(row("reads on the master side for the page-through (a proxy for writes)",
              fig(lambda r: r.reads), "", names))
    print("\nPage-through steps that moved (first run): "
          + ", ".join(f"{n} {len(pages[n][0].step_ms)}" for n in names))
    print("Peak memory is VmHWM read before the quit key: the child's ru_maxrss also holds the pages\n"
          "of the Python that forked it. Master-side reads depend on this harness's timing.\n")


class SearchRun:
    def __init__(self, step, usage, peak_kb):
        self.ms = step.elapsed * 1000 if step.elapsed is not None else None
        self.cpu_ms, self.peak_kb = cpu_ms(usage), peak_kb


def run_search(program, text, args, limit):
    session = Session(program.argv_of(text), args.quiet)
    session.first_screen(text.first_words.encode(), args.start_limit)
    keys = args.search_key.encode() + args.word.encode() + b"\r"
    step = session.press(keys, limit, SEARCH_MARK.encode(), limit)
    peak = session.peak_memory_kb()
    return SearchRun(step, session.quit(program.quit_key), peak)


class BigRun:
    """First screen, Page Downs, End and peak memory of one start."""

    def __init__(self, first_ms, step_ms, first_peak_kb, end_ms, end_peak_kb, cpu):
        self.first_ms, self.step_ms, self.first_peak_kb = first_ms, step_ms, first_peak_kb
        self.end_ms, self.end_peak_kb, self.cpu_ms = end_ms, end_peak_kb, cpu


def run_big(program, text, args):
    """A start, `args.steps` Page Downs, then G to the end: the last line
    (which holds SEARCH_MARK) on the screen ends the step."""
    session = Session(program.argv_of(text), args.quiet)
    first = session.first_screen(text.first_words.encode(), args.start_limit)
    first_peak = session.peak_memory_kb()
    steps = [session.press(PAGE_DOWN, args.key_wait) for _ in range(args.steps)]
    end = session.press(b"G", args.search_limit, SEARCH_MARK.encode(), args.search_limit)
    end_peak = session.peak_memory_kb()
    usage = session.quit(program.quit_key)
    return BigRun(elapsed_ms(first), [s.elapsed * 1000 for s in steps if s.elapsed is not None],
                  first_peak, elapsed_ms(end), end_peak, cpu_ms(usage))


def run_end_at_once(program, text, args):
    """G as soon as the first screen is complete: what a cut of the whole
    text costs before the end can be shown."""
    session = Session(program.argv_of(text), args.quiet)
    session.first_screen(text.first_words.encode(), args.start_limit)
    end = session.press(b"G", args.search_limit, SEARCH_MARK.encode(), args.search_limit)
    session.quit(program.quit_key)
    return elapsed_ms(end)


def line_count(path):
    with open(path, "rb") as text:
        return sum(block.count(b"\n") for block in iter(lambda: text.read(1 << 20), b""))


def bench_long(args, progs):
    names = list(progs)
    print(f"Long texts (KS C 5601, the 1000-line text over and over, a last line to find), "
          f"{COLUMNS}x{ROWS} pty, medians of {args.repeat} runs; G goes to the end, /{args.word} Enter "
          f"searches for the last line; (Nx) = ratio to less\n")
    print(header(names, "text | figure").replace("|---|", "|---|---|", 1))
    for size in args.sizes:
        room = shutil.disk_usage(args.work).free
        if room < 3 * size * 1_000_000:
            print(f"| {size:g} MB | left out: {room / 1e9:.1f} GB free in {args.work} |" + " |" * len(names))
            continue
        text = sized_text(args.work, size, f"끝에 있는 {args.word} 줄 {SEARCH_MARK}")
        runs = {n: [run_big(progs[n], text, args) for _ in range(args.repeat)] for n in names}
        at_once = {n: median([run_end_at_once(progs[n], text, args) for _ in range(args.repeat)])
                   for n in names}
        searches = {n: [run_search(progs[n], text, args, args.search_limit) for _ in range(args.repeat)]
                    for n in names}
        fig = lambda f: {n: median([f(r) for r in runs[n]]) for n in names}
        label = f"{size:g} MB"
        print(row(f"{label} | start to first screen complete", fig(lambda r: r.first_ms), "ms", names))
        print(row(f"{label} | Page Down to the end of the update (median of {args.steps})",
                  fig(lambda r: median(r.step_ms)), "ms", names))
        print(row(f"{label} | G after the Page Downs: key to the last line on the screen",
                  fig(lambda r: r.end_ms), "ms", names))
        print(row(f"{label} | G at once after the first screen", at_once, "ms", names))
        print(row(f"{label} | search to the last line", {n: median([s.ms for s in searches[n]]) for n in names},
                  "ms", names))
        mb = lambda kb: kb / 1024 if kb else None
        print(row(f"{label} | peak memory at the first screen (VmHWM)", fig(lambda r: mb(r.first_peak_kb)),
                  "MB", names))
        print(row(f"{label} | peak memory after G (VmHWM)", fig(lambda r: mb(r.end_peak_kb)), "MB", names))
        table_mb = line_count(text.euc) * 4 / 1024 / 1024
        print(f"| {label} | vokri's row table (4 bytes a line) | {table_mb:,.1f} MB |" + " |" * (len(names) - 1))
        for path in (text.euc, text.utf8):
            os.remove(path)
        sys.stdout.flush()
    print()


def supports_search(program, args):
    """Whether `/word` Enter finds a word near the end of a 1000-line text."""
    probe = os.path.join(args.work, "probe.euc")
    with open(make_base(args.work, 999), "rb") as base, open(probe, "wb") as out:
        out.write(base.read() + f"{args.word} {SEARCH_MARK}\n".encode("euc-kr"))
    return run_search(program, text_of(probe), args, args.probe_limit).ms is not None


def bench_search(args, progs):
    names = list(progs)
    text = sized_text(args.work, args.size, f"끝에 있는 {args.word} 줄 {SEARCH_MARK}")
    figures = {}
    for name in names:
        if not supports_search(progs[name], args):
            figures[name + ":text"] = "n/a (no search)"
            continue
        runs = [run_search(progs[name], text, args, args.search_limit) for _ in range(args.repeat)]
        figures[name] = median([r.ms for r in runs])
        if figures[name] is None:
            figures[name + ":text"] = f"not found in {args.search_limit:g} s"
        figures[name + ":cpu"] = median([r.cpu_ms for r in runs])
        figures[name + ":peak"] = median([r.peak_kb / 1024 for r in runs if r.peak_kb])
    print(f"Search for '{args.word}' on the last line of a {args.size:g} MB text, typed as "
          f"/{args.word} Enter; time until the line shows and the screen is quiet, "
          f"medians of {args.repeat} runs\n")
    print(header(names))
    print(row("key to the match on the screen", figures, "ms", names))
    print(row("CPU of the run", {n: figures.get(n + ":cpu") for n in names}, "ms", names))
    print(row("peak memory (VmHWM)", {n: figures.get(n + ":peak") for n in names}, "MB", names))
    print()


# ---------------------------------------------------------------- main

def parse_args():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bench", choices=["screen", "long", "search"])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"), help="build directory (default build)")
    parser.add_argument("--programs", default="vokri,less,lv", help="comma-separated subset")
    parser.add_argument("--repeat", type=int, help="runs per program (screen 5, long 1, search 3)")
    parser.add_argument("--quiet-ms", type=float, default=40, help="quiet period ending an update")
    parser.add_argument("--key-wait", type=float, default=1.0, help="seconds a key may take to a first byte")
    parser.add_argument("--start-limit", type=float, default=300, help="seconds to the first screen at most")
    parser.add_argument("--lines", type=int, default=1000, help="screen: lines of the text")
    parser.add_argument("--downs", type=int, default=60, help="screen: Down keys a run")
    parser.add_argument("--starts", type=int, default=20, help="screen: starts besides the runs' own")
    parser.add_argument("--texts", default="repeating,ordinary",
                        help="screen: comma-separated subset of " + ",".join(SCREEN_TEXTS))
    parser.add_argument("--no-strace", action="store_true", help="screen: don't count write calls")
    parser.add_argument("--sizes", default="1,10,100,1000", help="long: text sizes in MB")
    parser.add_argument("--steps", type=int, default=20, help="long: Page Downs a run")
    parser.add_argument("--size", type=float, default=100, help="search: text size in MB")
    parser.add_argument("--word", default=SEARCH_WORD, help="search: the word (not in the generated text)")
    parser.add_argument("--search-key", default="/", help="search: the key that opens the prompt")
    parser.add_argument("--search-limit", type=float, default=120, help="search: seconds to wait at most")
    parser.add_argument("--probe-limit", type=float, default=3, help="search: seconds for the probe")
    parser.add_argument("--work", help="directory for the texts (default: a temporary one)")
    parser.add_argument("--no-deps", action="store_true", help="don't run bench/deps.sh first")
    args = parser.parse_args()
    args.quiet = args.quiet_ms / 1000
    args.sizes = [float(s) for s in args.sizes.split(",")]
    args.texts = args.texts.split(",")
    if any(t not in SCREEN_TEXTS for t in args.texts):
        parser.error("--texts: choose from " + ",".join(SCREEN_TEXTS))
    args.repeat = args.repeat or {"screen": 5, "long": 1, "search": 3}[args.bench]
    return args


def main():
    args = parse_args()
    if not args.no_deps:
        subprocess.run(["bash", os.path.join(ROOT, "bench", "deps.sh")], check=True)
    vokri = os.path.join(args.build, "bin", "vokri")
    if not os.access(vokri, os.X_OK):
        sys.exit(f"no {vokri}: build first (an optimised build)")
    all_programs = programs(vokri)
    progs = {n: all_programs[n] for n in args.programs.split(",")}
    keep = args.work
    args.work = args.work or tempfile.mkdtemp(prefix="vokri-bench-")
    os.makedirs(args.work, exist_ok=True)
    try:
        {"screen": bench_screen, "long": bench_long, "search": bench_search}[args.bench](args, progs)
    finally:
        if not keep:
            shutil.rmtree(args.work, ignore_errors=True)


if __name__ == "__main__":
    main()
