#!/usr/bin/env python3
"""Plays every level on every difficulty with many seeds, with the built-in player and with the weak
one, and writes the balance table to docs/balance.md (and prints it).

    scripts/balance.py [--seeds N] [--jobs J] [--levels level_1,level_2,...] [--out FILE] [--check]

Each game is one headless run of the release binary (`--autoplay` or `--weak-player`), in a scratch
data folder, side by side with the others (one per core unless --jobs says otherwise). A run reports
its summary line; the CPU time the run took is read from the operating system, so the speed column
(game seconds per CPU second) holds on a busy machine as well. The endless level runs until it is
lost or until --endless-seconds of game time. The targets the shipped content must meet are checked
at the end; --check exits 1 when one is missed.
"""
import argparse
import os
import pathlib
import re
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = pathlib.Path(__file__).resolve().parent.parent
AUTHORED = ["level_1", "level_2", "level_3", "level_4", "level_5"]
LEVELS = AUTHORED + ["level_endless"]
DIFFICULTIES = {1: "Easy", 2: "Medium", 3: "Hard"}
PLAYERS = {"built-in": "--autoplay", "weak": "--weak-player"}


def run_game(binary, level, difficulty, seed, player, endless_seconds):
    """One game: its summary fields and the CPU seconds it took."""
    with tempfile.TemporaryDirectory(prefix="balance-") as data:
        args = [binary, "--headless", PLAYERS[player], "--scene", level, "--seed", str(seed),
                "--difficulty", str(difficulty), "--data-dir", data]
        if level == "level_endless":
            args += ["--seconds", str(endless_seconds)]
        proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        out = proc.stdout.read()
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
    lines = [l for l in out.splitlines() if l.startswith("summary:")]
    if proc.returncode != 0 or not lines:
        raise RuntimeError("%s %s seed %d (%s) exited %d" % (level, DIFFICULTIES[difficulty], seed, player,
                                                             proc.returncode))
    fields = dict(kv.split("=", 1) for kv in lines[-1].split()[1:] if "=" in kv)
    fields["cpu"] = usage.ru_utime + usage.ru_stime
    return fields


def number(text, default=None):
    try:
        return float(text)
    except (TypeError, ValueError):
        return default


def cleared(fields):
    return int(fields.get("waves", "0/-").split("/")[0] or 0)


def amounts(text):
    """'120/4' -> [120, 4]; absent -> None."""
    if not text or text == "-":
        return None
    return [float(v) for v in text.split("/")]


class Cell:
    """The games of one level, difficulty and player."""

    def __init__(self, games):
        self.games = games
        self.won = sum(g.get("result") == "won" for g in games)
        self.lost_life = [v for v in (number(g.get("life_lost")) for g in games) if v is not None]
        self.waves = [cleared(g) for g in games]
        # what was held at the end of each won level, and its share of what the level paid out
        self.unspent, self.unspent_share = [], []
        for g in games:
            earned, unspent = amounts(g.get("earned")), amounts(g.get("unspent"))
            if g.get("result") != "won" or not unspent:
                continue
            self.unspent.append(unspent)
            if earned:
                self.unspent_share.append([u / e if e > 0 else 0.0 for u, e in zip(unspent, earned)])
        self.speed = [number(g["game_seconds"]) / g["cpu"] for g in games if g["cpu"] > 0]

    def median_lost(self):
        return statistics.median(self.lost_life) if self.lost_life else None

    def worst_lost(self):
        return max(self.lost_life) if self.lost_life else None

    def median_share(self, idx):
        values = [s[idx] for s in self.unspent_share if idx < len(s)]
        return statistics.median(values) if values else None

    def median_unspent(self):
        if not self.unspent:
            return "-"
        width = max(len(u) for u in self.unspent)
        return "/".join("%d" % statistics.median([u[i] for u in self.unspent if i < len(u)]) for i in range(width))


def fmt(value, pattern="%g"):
    return "-" if value is None else pattern % value


def table(cells, seeds):
    rows = ["| level | difficulty | player | won | life lost (median / worst) | waves (median / min) "
            "| unspent at a win (median; share of earned) |",
            "|---|---|---|---|---|---|---|"]
    for (level, difficulty, player), cell in cells.items():
        shares = "; ".join(fmt(cell.median_share(i), "%.2f") for i in range(2))
        rows.append("| %s | %s | %s | %d/%d | %s / %s | %s / %s | %s (%s) |" % (
            level, DIFFICULTIES[difficulty], player, cell.won, seeds, fmt(cell.median_lost()),
            fmt(cell.worst_lost()), fmt(statistics.median(cell.waves)), fmt(min(cell.waves)),
            cell.median_unspent(), shares))
    return rows


def targets(cells, seeds):
    """(met, text) for every target the shipped content must meet, scaled from 20 seeds to `seeds`."""
    scale = seeds / 20.0
    out = []

    def cell(level, difficulty, player="built-in"):
        return cells.get((level, difficulty, player))

    def check(ok, text):
        out.append((bool(ok), text))

    for level in AUTHORED:
        c = cell(level, 1)
        if c:
            check(c.won >= 19 * scale, "Easy: the built-in player wins %s at least 19 of 20 (%d/%d)" % (level, c.won, seeds))
    c = cell("level_1", 1, "weak")
    if c:
        check(c.won == seeds, "Easy: the weak player wins level_1 (%d/%d)" % (c.won, seeds))
    for level in AUTHORED:
        c = cell(level, 2)
        if c:
            losing = sum(1 for v in c.lost_life if v > 0)
            check(c.won >= 16 * scale and losing * 2 > len(c.games),
                  "Medium: the built-in player wins %s at least 16 of 20 (%d/%d), losing life in most (%d)" % (
                      level, c.won, seeds, losing))
    c = cell("level_1", 3)
    if c:
        check(c.won >= 14 * scale and (c.median_lost() or 0) > 0,
              "Hard: the built-in player wins level_1 at least 14 of 20 (%d/%d) with life lost (median %s)" % (
                  c.won, seeds, fmt(c.median_lost())))
    medians = []
    for level in AUTHORED[1:]:
        c = cell(level, 3)
        if c:
            check(6 * scale <= c.won <= 16 * scale, "Hard: the built-in player wins %s between 6 and 16 of 20 (%d/%d)" % (
                level, c.won, seeds))
            medians.append((level, c.median_lost()))
    if len(medians) == 4 and all(m is not None for _, m in medians):
        check(all(a[1] <= b[1] for a, b in zip(medians, medians[1:])),
              "Hard: median life lost grows from level_2 to level_5 (%s)" % ", ".join("%g" % m for _, m in medians))
    for level in AUTHORED[2:]:
        c = cell(level, 3, "weak")
        if c:
            check(c.won == 0, "Hard: the weak player loses %s (%d/%d won)" % (level, c.won, seeds))
    c = cell("level_endless", 3)
    if c:
        check(c.won == 0 and all(g.get("result") == "lost" for g in c.games) and 30 < min(c.waves) and
              max(c.waves) < 150, "Endless on Hard: the built-in player loses after wave 30 and before 150 in every "
              "seed (waves %d-%d)" % (min(c.waves), max(c.waves)))
    shares = [c.median_share(1) for (level, d, p), c in cells.items() if p == "built-in" and level in AUTHORED]
    shares = [s for s in shares if s is not None]
    if shares:
        check(max(shares) < 0.25, "the second resource matters: median unspent at a won level below a quarter of "
              "what was earned (worst %.2f)" % max(shares))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--levels", default=",".join(LEVELS))
    ap.add_argument("--difficulties", default="1,2,3")
    ap.add_argument("--players", default=",".join(PLAYERS))
    ap.add_argument("--endless-seconds", type=float, default=7200)
    ap.add_argument("--binary", default=str(ROOT / "build/release/brindlemoor"))
    ap.add_argument("--out", default=str(ROOT / "docs/balance.md"))
    ap.add_argument("--check", action="store_true", help="exit 1 when a target is missed")
    opts = ap.parse_args()

    if opts.binary == ap.get_default("binary"):  # the tree's own build: bring it up to date
        subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", "--preset", "release", "--target", "brindlemoor"], cwd=ROOT, check=True,
                       stdout=subprocess.DEVNULL)

    levels = opts.levels.split(",")
    difficulties = [int(d) for d in opts.difficulties.split(",")]
    players = opts.players.split(",")
    jobs = [(l, d, p, s) for l in levels for d in difficulties for p in players for s in range(1, opts.seeds + 1)]
    # the long endless games first, so they do not finish alone at the end
    jobs.sort(key=lambda j: j[0] != "level_endless")
    start = time.time()
    results = {}
    with ThreadPoolExecutor(max_workers=opts.jobs) as pool:
        futures = {pool.submit(run_game, opts.binary, l, d, s, p, opts.endless_seconds): (l, d, p, s)
                   for l, d, p, s in jobs}
        for done, future in enumerate(futures, 1):
            l, d, p, s = futures[future]
            results[(l, d, p, s)] = future.result()
            print("\r%d/%d games" % (done, len(jobs)), end="", file=sys.stderr, flush=True)
    print(" in %.0f s" % (time.time() - start), file=sys.stderr)

    cells = {}
    for l in levels:
        for d in difficulties:
            for p in players:
                cells[(l, d, p)] = Cell([results[(l, d, p, s)] for s in range(1, opts.seeds + 1)])

    speed = {l: statistics.median([v for (lv, d, p), c in cells.items() if lv == l for v in c.speed]) for l in levels}
    checks = targets(cells, opts.seeds)
    lines = ["# Balance", "",
             "Written by `scripts/balance.py --seeds %d` (do not edit by hand). Every level on every difficulty, "
             "seeds 1-%d, with the built-in player (`--autoplay`) and the weak one (`--weak-player`: the cheapest "
             "fighting tower on the next platform every 5 s, nothing else). Life lost counts every life the keep "
             "lost; unspent is what the player held when the level was won, beside it the share of what the level "
             "paid out (gold; crystal)." % (opts.seeds, opts.seeds), ""]
    lines += table(cells, opts.seeds)
    lines += ["", "## Targets", ""]
    lines += ["- %s %s" % ("met:" if ok else "NOT MET:", text) for ok, text in checks]
    lines += ["", "## Speed", "",
              "Game seconds per CPU second of one headless run (median over its games; one core each):", "",
              "| level | game s / CPU s | aim |", "|---|---|---|"]
    lines += ["| %s | %.0f | 1000 (%s) |" % (l, speed[l], "met" if speed[l] >= 1000 else "not met") for l in levels]
    text = "\n".join(lines) + "\n"
    print(text)
    if opts.out:
        pathlib.Path(opts.out).write_text(text)
    if opts.check and not all(ok for ok, _ in checks):
        sys.exit(1)


if __name__ == "__main__":
    main()
