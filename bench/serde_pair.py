#!/usr/bin/env python3
"""json_bench's rows against serde_json on the same texts, the two programs taking turns.

    bench/serde_pair.py [--rounds 7] [--build build] [--clock cpu|real]

Needs build/bench/json_bench and the anchor, built offline from Debian's crates:
    (cd bench/serde_anchor && cargo build --release --offline)
Each round runs the anchor and json_bench once each (which goes first alternates); a row's figure
is the median over the rounds of its per-round ratio, json_bench's time over serde_json's, and
beside it over json_bench's own simdjson row for the same text where it has one. The
times are the benchmark thread's CPU time by default: on a loaded machine the wall time is mostly
the wait for a core.
"""
import argparse
import json
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

UNITS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def anchor_times(anchor, inputs, clock):
    out = subprocess.run([anchor, inputs], check=True, capture_output=True, text=True).stdout
    column = 1 if clock == "real" else 2
    return {fields[0]: float(fields[column]) for fields in (line.split("\t") for line in out.splitlines())}


def our_times(json_bench, rows, clock):
    pattern = "^(" + "|".join(rows) + ")$"
    out = subprocess.run([json_bench, f"--benchmark_filter={pattern}", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    return {b["name"]: b[f"{clock}_time"] * UNITS[b["time_unit"]] for b in json.loads(out)["benchmarks"]}


def simdjson_row(row):
    """json_bench's simdjson row for the same text: BM_X/arg -> BM_X_simdjson/arg."""
    name, _, arg = row.partition("/")
    return f"{name}_simdjson" + (f"/{arg}" if arg else "")


def shown(ns):
    for unit, scale in (("ms", 1e6), ("µs", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--build", default="build", help="the CMake build folder (default: build)")
    parser.add_argument("--clock", choices=("cpu", "real"), default="cpu")
    args = parser.parse_args()
    build = Path(args.build)
    json_bench = build / "bench" / "json_bench"
    anchor = build / "serde_anchor" / "release" / "serde_anchor"
    for program in (json_bench, anchor):
        if not program.exists():
            sys.exit(f"serde_pair: {program} is not built (see the README's benchmark section)")

    with tempfile.TemporaryDirectory(prefix="tq-serde-pair-") as inputs:
        subprocess.run([json_bench, f"--write_inputs={inputs}"], check=True)
        ours, theirs, simd = {}, {}, {}
        rows = None
        for round_ in range(args.rounds):
            # Round 1 starts with the anchor, whose rows name the rows of json_bench to run.
            serde = anchor_times(anchor, inputs, args.clock) if round_ % 2 == 0 else None
            rows = rows or list(serde)
            mine = our_times(json_bench, rows + [simdjson_row(row) for row in rows], args.clock)
            serde = serde or anchor_times(anchor, inputs, args.clock)
            for row in rows:
                ours.setdefault(row, []).append(mine[row])
                theirs.setdefault(row, []).append(serde[row])
                if simdjson_row(row) in mine:
                    simd.setdefault(row, []).append(mine[simdjson_row(row)])
            print(f"round {round_ + 1}/{args.rounds} done", file=sys.stderr)

    def ratio(row, anchor):
        ratios = [a / b for a, b in zip(ours[row], anchor[row])]
        return f"{statistics.median(ratios):.2f} ({min(ratios):.2f}-{max(ratios):.2f})"

    print(f"{'row':28} {'ours':>9} {'serde_json':>10} {'simdjson':>9}  ours / serde_json   ours / simdjson")
    for row in rows:
        simd_time = shown(statistics.median(simd[row])) if row in simd else "-"
        print(f"{row:28} {shown(statistics.median(ours[row])):>9} {shown(statistics.median(theirs[row])):>10}"
              f" {simd_time:>9}  {ratio(row, theirs):18} {ratio(row, simd) if row in simd else '-'}")
    print(f"(medians over {args.rounds} rounds, the ratios' min-max in brackets; {args.clock} time)")


if __name__ == "__main__":
    main()
