#!/usr/bin/env python3
"""Copies the game's assets for the web page's download, made smaller on the way.

Track maps: the Tiled JSON stays the editable source; the page gets the same maps with
only what the game reads, no layout whitespace, and each shape's points as whole
hundredths of a pixel, every point a step from the one before (the game's track reader
takes {"hundredths": [...]} in place of Tiled's point list, bit for bit the same points). Fonts: only the characters the game
can show (Latin, punctuation), through Debian's pyftsubset (package fonttools); without
it they are copied whole. Sprites: recompressed losslessly by optipng where it is there.
Everything else is copied as it is.

    web-assets.py ASSET_DIR OUTPUT_DIR
"""
import json
import shutil
import subprocess
import sys
from pathlib import Path

# Tiled's own bookkeeping, which the game never reads.
TILED_ONLY = {"compressionlevel", "infinite", "nextlayerid", "nextobjectid", "renderorder",
              "tiledversion", "version", "draworder", "opacity", "visible"}


def hundredths(points):
    """The compact form of a Tiled point list, or None where a point is no whole hundredth."""
    steps = []
    last_x = last_y = 0
    for point in points:
        x, y = point.get("x"), point.get("y")
        if not all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in (x, y)):
            return None
        hx, hy = round(x * 100), round(y * 100)
        # k / 100 must give back the very double the map holds, as the game computes it.
        if hx / 100 != x or hy / 100 != y:
            return None
        steps += [hx - last_x, hy - last_y]
        last_x, last_y = hx, hy
    return {"hundredths": steps}


def compact(node):
    if isinstance(node, dict):
        out = {}
        for k, v in node.items():
            if k in TILED_ONLY:
                continue
            if k in ("polygon", "polyline") and isinstance(v, list):
                packed = hundredths(v)
                if packed is not None:
                    out[k] = packed
                    continue
            out[k] = compact(v)
        return out
    if isinstance(node, list):
        return [compact(v) for v in node]
    if isinstance(node, float) and node.is_integer():
        return int(node)
    return node


# Every text the game shows is ASCII; the rest of Latin and the common punctuation stay
# for names and messages that come from files.
FONT_CHARACTERS = "U+0020-007E,U+00A0-017F,U+2000-206F,U+20AC,U+2122,U+2190-2193,U+FFFD"


def subset_font(path, out):
    tool = shutil.which("pyftsubset")
    if tool is None:
        print(f"web-assets: pyftsubset not found, {path.name} goes whole", file=sys.stderr)
        shutil.copyfile(path, out)
        return
    subprocess.run([tool, str(path), f"--unicodes={FONT_CHARACTERS}", "--layout-features=*",
                    f"--output-file={out}"], check=True, stderr=subprocess.DEVNULL)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, target = Path(sys.argv[1]), Path(sys.argv[2])
    if target.exists():
        shutil.rmtree(target)
    for path in sorted(source.rglob("*")):
        if path.is_dir() or path.suffix == ".md":
            continue
        out = target / path.relative_to(source)
        out.parent.mkdir(parents=True, exist_ok=True)
        if path.parent.name == "tracks" and path.suffix == ".json":
            try:
                tree = json.loads(path.read_text(encoding="utf-8"))
            except ValueError as error:
                sys.exit(f"web-assets: {path} is not valid JSON: {error}")
            out.write_text(json.dumps(compact(tree), separators=(",", ":")), encoding="utf-8")
        elif path.suffix == ".ttf":
            subset_font(path, out)
        elif path.suffix == ".png" and shutil.which("optipng"):
            # The same pixels in fewer bytes (smaller colour types and depths, no metadata).
            subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", "-out", str(out), str(path)],
                           check=True)
        else:
            shutil.copyfile(path, out)


if __name__ == "__main__":
    main()
