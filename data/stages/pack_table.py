#!/usr/bin/env python3
"""Writes the table of the shipped pack (PACK.md beside this script).

    data/stages/pack_table.py BLOOMLIGHT_STAGE [OUT]

BLOOMLIGHT_STAGE is the built tool; each stage's optimum, states and solve
time come from its `solve --all` over src/, the units from the sources. The
groups are the world map's group colours (the last stage of each group, as
ui/TovStageButton.cpp lists them).
"""
import json
import pathlib
import re
import subprocess
import sys

GROUP_LAST = [21, 33, 43, 53, 60, 66, 76, 89, 90, 100, 106]
SHORT = {"Colorable": "flower", "ColorSpread": "spread", "ColorRay": "ray", "ColorChange": "changer",
         "MultipleColorSpread": "multi", "Reflector": "mirror", "GrowSpread": "sprout", "Disabled": "stone"}


def group_of(n):
    return next((g + 1 for g, last in enumerate(GROUP_LAST) if n <= last), len(GROUP_LAST) + 1)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    here = pathlib.Path(__file__).resolve().parent
    src = here / "src"
    out = pathlib.Path(sys.argv[2]) if len(sys.argv) == 3 else here / "PACK.md"
    solved = subprocess.run([sys.argv[1], "solve", "--all", str(src)], check=True, capture_output=True, text=True).stdout
    line = re.compile(r"Stage_(\d+)\.json: moves (\S+), optimal (\S+), states (\d+), seconds (\S+)")
    found = {int(m[1]): m for m in map(line.match, solved.splitlines()) if m}
    rows, total_states, total_seconds = [], 0, 0.0
    for n in sorted(found):
        m = found[n]
        cells = json.loads((src / f"Stage_{n}.json").read_text())["cells"]
        kinds = {}
        for c in cells:
            kinds[SHORT.get(c["UnitType"], c["UnitType"])] = kinds.get(SHORT.get(c["UnitType"], c["UnitType"]), 0) + 1
        movable = sum(1 for c in cells if c.get("IsMovable"))
        turnable = sum(1 for c in cells if c.get("IsRotatable") and not c.get("IsMovable"))
        mix = ", ".join(f"{k} {v}" for k, v in sorted(kinds.items()))
        optimum = m[2] + ("" if m[3] == "true" else " (not proven)")
        rows.append(f"| {n} | {group_of(n)} | {len(cells)} ({movable} movable, {turnable} turnable): {mix} "
                    f"| {optimum} | {m[4]} | {float(m[5]) * 1000:.1f} |")
        total_states += int(m[4])
        total_seconds += float(m[5])
    text = ("# The shipped pack\n\n"
            "Written by `pack_table.py` from the sources in `src/` and `bloomlight-stage solve --all`.\n"
            "Group: the world map's group colour. Optimal moves: proven by the solver (no shorter\n"
            "solution exists). States: boards the solver judged, whole or in part. Times are one\n"
            "run on the machine that wrote the table.\n\n"
            "| Stage | Group | Units | Optimal moves | States | Solve ms |\n|---|---|---|---|---|---|\n"
            + "\n".join(rows)
            + f"\n\nTotal: {len(rows)} stages, {total_states} states, {total_seconds:.3f} s.\n")
    out.write_text(text)


if __name__ == "__main__":
    main()
