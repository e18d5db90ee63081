#!/usr/bin/python3
# The page's cut-down font holds everything the glyph atlas bakes, drawn and spaced exactly
# as in the full font: python3 tests/web/font_subset.py FULL_TTF PAGE_TTF
# The code points are the atlas's own list (platform/gl/font_atlas.cpp, bakedCodepoints);
# each must map to a glyph with the same outline and advance, and every kerning pair among
# them must be kept, since the atlas spaces text by the font's kerning table.
import re
import sys
from pathlib import Path

from fontTools.ttLib import TTFont

ROOT = Path(__file__).resolve().parents[2]


def baked_codepoints():
    source = (ROOT / "platform/gl/font_atlas.cpp").read_text()
    body = re.search(r"bakedCodepoints\(\) \{(.*?)\n\}", source, re.S).group(1)
    first, last = map(int, re.search(r"char32_t c = (\d+); c < (\d+); \+\+c", body).groups())
    return list(range(first, last)) + [int(h, 16) for h in re.findall(r"0x([0-9A-Fa-f]+)", body)]


def main(full_path, page_path):
    full, page = TTFont(full_path), TTFont(page_path)
    fmap, pmap = full.getBestCmap(), page.getBestCmap()
    wanted = [c for c in baked_codepoints() if c in fmap]
    problems = [f"U+{c:04X} is missing" for c in wanted if c not in pmap]
    fglyf, pglyf = full["glyf"], page["glyf"]
    for c in wanted:
        if c not in pmap:
            continue
        f, p = fmap[c], pmap[c]
        if list(fglyf[f].getCoordinates(fglyf)[0]) != list(pglyf[p].getCoordinates(pglyf)[0]):
            problems.append(f"U+{c:04X} has another outline")
        if full["hmtx"][f] != page["hmtx"][p]:
            problems.append(f"U+{c:04X} has another advance")
    fkern = full["kern"].kernTables[0].kernTable if "kern" in full else {}
    pkern = page["kern"].kernTables[0].kernTable if "kern" in page else {}
    lost = [(a, b) for a in wanted for b in wanted
            if fkern.get((fmap[a], fmap[b]), 0) and a in pmap and b in pmap
            and pkern.get((pmap[a], pmap[b]), 0) != fkern[(fmap[a], fmap[b])]]
    if lost:
        problems.append(f"{len(lost)} kerning pairs lost, e.g. {chr(lost[0][0])}{chr(lost[0][1])}")
    if problems:
        print("font subset: " + "; ".join(problems))
        return 1
    print(f"font subset: {len(wanted)} code points, {sum(1 for a in wanted for b in wanted if fkern.get((fmap[a], fmap[b]), 0))} "
          f"kerning pairs, as in the full font")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
