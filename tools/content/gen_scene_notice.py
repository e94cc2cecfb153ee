#!/usr/bin/env python3
"""Writes assets/scenes/SceneNotice.json: the title's notice windows on their own (offline-coin
memo, server bonus, review question and reward, loading tips, ranking page) under a UI camera,
with the SceneNotice controller. The title scene lays out the same windows (notice_windows.py)
in its own slots. Standard library only; the output is committed.
Run: python3 tools/content/gen_scene_notice.py
"""

import json
import pathlib
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import notice_windows as nw  # noqa: E402


def scene():
    back = {"name": "background", "position": [0, 0, 5],
            "components": [nw.sprite((400, 400), (0.18, 0.32, 0.55, 1))], "layer": nw.LAYER}
    camera = {"type": "Camera", "orthographic": True, "orthographicSize": 96, "nearClipPlane": 0.1,
              "farClipPlane": 100, "depth": 10, "cullingMask": 512, "clearFlags": "color",
              "backgroundColor": [0.1, 0.15, 0.3, 1]}
    panels = [back, nw.memo(), nw.bonus(), nw.review("/SceneNotice"), nw.review_bonus(), nw.load(),
              nw.rank()]
    return {"objects": [
        {"name": "UICamera", "position": [0, 500, 0], "components": [camera], "layer": nw.LAYER,
         "children": [{"name": "PanelManager", "position": [0, 0, 10], "layer": nw.LAYER,
                       "children": panels}]},
        {"name": "SceneNotice",
         "components": [{"type": "SceneNotice", "UpgradeUrl": "", "askReview": True}]}]}


def main():
    out = pathlib.Path(__file__).resolve().parents[2] / "assets" / "scenes" / "SceneNotice.json"
    out.write_text(json.dumps(scene(), indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
