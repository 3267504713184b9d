#!/usr/bin/env python3
"""Copies the game's assets for the web page's download, made smaller on the way.

Track maps: the Tiled JSON stays the editable source; the page gets the same maps with
only what the game reads and no layout whitespace. Everything else is copied as it is.

    web-assets.py ASSET_DIR OUTPUT_DIR
"""
import json
import shutil
import sys
from pathlib import Path

# Tiled's own bookkeeping, which the game never reads.
TILED_ONLY = {"compressionlevel", "infinite", "nextlayerid", "nextobjectid", "renderorder",
              "tiledversion", "version", "draworder", "opacity", "visible"}


def compact(node):
    if isinstance(node, dict):
        return {k: compact(v) for k, v in node.items() if k not in TILED_ONLY}
    if isinstance(node, list):
        return [compact(v) for v in node]
    if isinstance(node, float) and node.is_integer():
        return int(node)
    return node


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
        else:
            shutil.copyfile(path, out)


if __name__ == "__main__":
    main()
