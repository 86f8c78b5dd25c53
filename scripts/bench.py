#!/usr/bin/env python3
"""Builds the release preset's benchmark programs and the game, runs every benchmark program and the
headless game on each shipped level in one run, and prints the figures beside their aims.

A benchmark program ends with lines `ratio <name> <value> aim <aim>` (bench/figures.hpp); the
benchmark programs are the executables the build makes from bench/, found through CMake's file API,
so a new one needs no entry here. The whole-game figure per level is game seconds per CPU second
(user + system) of `brindlemoor --headless --autoplay --scene LEVEL --seconds N`, aim >= 1000: the
authored levels on Easy, where the built-in player wins every one, so each is played to its end
(on Hard a level lost in its third wave would mostly measure the start-up); the endless level on its
default difficulty for ENDLESS_SECONDS. Each is the median of LEVEL_RUNS runs.

Usage: scripts/bench.py [--jobs N] [--core C] [--filter REGEX] [--write-doc]
  --write-doc  puts the table into docs/performance.md between its two marker lines
"""
import argparse
import json
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build" / "release"
DOC = ROOT / "docs" / "performance.md"
BEGIN_MARK = "<!-- bench.py table: begin -->"
END_MARK = "<!-- bench.py table: end -->"
RATIO_LINE = re.compile(r"^ratio\s+(\S+)\s+(\S+)\s+aim\s+(\S+)\s*$")
LEVELS = ["level_1", "level_2", "level_3", "level_4", "level_5", "level_endless"]
LEVEL_RUNS = 3
LEVEL_AIM = ">=1000"
# A shipped level is played to its end (at most this much game time); the endless one for this long.
LEVEL_SECONDS = 3600
ENDLESS_SECONDS = 1200


def log(text):
    print(text, file=sys.stderr, flush=True)


def run(cmd, **kw):
    log("+ " + " ".join(str(c) for c in cmd))
    return subprocess.run(cmd, check=True, **kw)


def configure():
    # Ask CMake's file API for the code model, which names every target with its sources and output.
    query = BUILD / ".cmake" / "api" / "v1" / "query" / "codemodel-v2"
    query.parent.mkdir(parents=True, exist_ok=True)
    query.touch()
    run(["cmake", "--preset", "release"], cwd=ROOT, stdout=subprocess.DEVNULL)


def bench_targets():
    """(name, path) of each executable built from sources in bench/."""
    reply = BUILD / ".cmake" / "api" / "v1" / "reply"
    index = max(reply.glob("index-*.json"))
    model_file = next(
        o["jsonFile"] for o in json.loads(index.read_text())["objects"] if o["kind"] == "codemodel"
    )
    model = json.loads((reply / model_file).read_text())
    targets = []
    for config in model["configurations"][:1]:
        for t in config["targets"]:
            info = json.loads((reply / t["jsonFile"]).read_text())
            if info.get("type") != "EXECUTABLE":
                continue
            sources = [s["path"] for s in info.get("sources", []) if not s.get("isGenerated")]
            if any(Path(s).parts[0] == "bench" for s in sources):
                targets.append((info["name"], BUILD / info["artifacts"][0]["path"]))
    return sorted(targets)


def pinned(cmd, core):
    return (["taskset", "-c", str(core)] + cmd) if core is not None and shutil.which("taskset") else cmd


def parse_ratio_lines(text):
    """[(name, value, aim)] from a benchmark program's output."""
    found = []
    for line in text.splitlines():
        m = RATIO_LINE.match(line.strip())
        if m:
            found.append((m.group(1), float(m.group(2)), m.group(3)))
    return found


def level_figure(level, core, data_dir):
    """Game seconds per CPU second of headless autoplay runs (the median), read from the summary line."""
    factors = sorted(level_run(level, core, data_dir / str(run)) for run in range(LEVEL_RUNS))
    return (f"headless_{level}_game_seconds_per_cpu_second", factors[len(factors) // 2], LEVEL_AIM)


def level_run(level, core, data_dir):
    endless = level == "level_endless"
    seconds = ENDLESS_SECONDS if endless else LEVEL_SECONDS
    cmd = pinned(
        [str(BUILD / "brindlemoor"), "--headless", "--autoplay", "--scene", level,
         "--data-dir", str(data_dir), "--seconds", str(seconds)] + ([] if endless else ["--difficulty", "1"]),
        core,
    )
    data_dir.mkdir(parents=True, exist_ok=True)
    log("+ " + " ".join(cmd))
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    m = re.search(r"\bgame_seconds=([0-9.]+)", out)
    if not m or cpu <= 0:
        raise RuntimeError(f"{level}: no game_seconds in the summary:\n{out}")
    return float(m.group(1)) / cpu


def met(value, aim):
    """'met', 'not met', or '' for a figure without an aim."""
    m = re.fullmatch(r"(<=|>=)([0-9.eE+-]+)", aim)
    if not m:
        return ""
    bound = float(m.group(2))
    ok = value <= bound if m.group(1) == "<=" else value >= bound
    return "met" if ok else "not met"


def format_value(value):
    return f"{value:.0f}" if abs(value) >= 100 else f"{value:.3g}"


def table(figures):
    lines = ["| figure | value | aim | met |", "|---|---|---|---|"]
    for name, value, aim in figures:
        shown_aim = aim.replace("<=", "≤ ").replace(">=", "≥ ") if aim != "-" else "—"
        lines.append(f"| `{name}` | {format_value(value)} | {shown_aim} | {met(value, aim)} |")
    return "\n".join(lines) + "\n"


def write_doc(text, doc=DOC):
    content = doc.read_text()
    begin, end = content.find(BEGIN_MARK), content.find(END_MARK)
    if begin < 0 or end < begin:
        raise RuntimeError(f"{doc}: the marker lines {BEGIN_MARK!r} and {END_MARK!r} are missing")
    head = content[: begin + len(BEGIN_MARK)]
    doc.write_text(head + "\n" + text + content[end:])


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--jobs", type=int, default=2, help="build jobs (default 2)")
    last_core = (os.cpu_count() or 1) - 1
    ap.add_argument("--core", type=int, default=last_core, help=f"the core every run is pinned to (default {last_core})")
    ap.add_argument("--filter", help="passed to every benchmark program as --benchmark_filter")
    ap.add_argument("--no-levels", action="store_true", help="leave out the headless level runs")
    ap.add_argument("--write-doc", action="store_true", help="write the table into docs/performance.md")
    args = ap.parse_args()

    configure()
    targets = bench_targets()
    if not targets:
        raise RuntimeError("the release build has no benchmark program (is BRINDLEMOOR_BENCH on?)")
    run(["cmake", "--build", "--preset", "release", "-j", str(args.jobs), "--target", "brindlemoor"]
        + [name for name, _ in targets], cwd=ROOT, stdout=subprocess.DEVNULL)

    figures = []
    for name, path in targets:
        filter_arg = [f"--benchmark_filter={args.filter}"] if args.filter else []
        cmd = pinned([str(path)] + filter_arg, args.core)
        log("+ " + " ".join(cmd))
        out = subprocess.run(cmd, check=True, capture_output=True, text=True, cwd=ROOT).stdout
        sys.stderr.write(out)
        figures += parse_ratio_lines(out)
    if not args.no_levels:
        with tempfile.TemporaryDirectory(prefix="brindlemoor-bench-") as data:
            for level in LEVELS:
                figures.append(level_figure(level, args.core, Path(data) / level))

    text = table(figures)
    print(text, end="")
    if args.write_doc:
        write_doc(text)
        log(f"wrote the table into {DOC.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
