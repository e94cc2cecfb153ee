#!/usr/bin/env python3
"""Writes assets/scenes/SceneNotice.json: the title's notice windows on their own (offline-coin
memo, server bonus, review question and reward, loading tips, ranking page) under a UI camera,
with the SceneNotice controller. The title scene lays out the same windows in its own slots.
Standard library only; the output is committed. Run: python3 tools/content/gen_scene_notice.py
"""

import json
import pathlib

LAYER = 9
PM = "/UICamera/PanelManager"


def label(name, pos, size=4, color=(1, 1, 1, 1), max_width=0):
    c = {"type": "UILabel", "text": "", "characterSize": size, "color": list(color),
         "alignment": "center"}
    if max_width:
        c["maxWidth"] = max_width
    return {"name": name, "position": list(pos), "components": [c], "layer": LAYER}


def sprite(size, color, tex="ui/white"):
    return {"type": "UISprite", "texture": tex, "size": list(size), "color": list(color)}


def button(name, pos, target, method, text_size=3.5, width=16):
    return {"name": name, "position": list(pos), "components": [
        {"type": "UISprite", "texture": "ui/atlas", "size": [width, 8], "color": [0.3, 0.3, 0.5, 1],
         "lowerLeftPixel": [172, 51], "pixelDimensions": [48, 48], "textureSize": [256, 256]},
        {"type": "UIButton", "target": target, "method": method, "label": "label"}],
        "children": [label("label", (0, 0, -0.1), text_size)], "layer": LAYER}


def frame(size, color):
    return {"name": "frame", "position": [0, 0, 0.2],
            "components": [sprite((size[0] + 1.6, size[1] + 1.6), color)], "layer": LAYER}


def notice(name, pos, script, fields, frame_color, size=(70, 30)):
    """A notice that comes in with its panel's show transition; "msg_ok" closes it."""
    path = PM + "/" + name
    comps = [sprite(size, (0.12, 0.14, 0.26, 1)),
             {"type": "UIPanel", "startHidden": True, "showScale": 0.6, "dismissScale": 0.6,
              "showTime": 0.3, "dismissTime": 0.2},
             dict({"type": script}, **fields)]
    children = [frame(size, frame_color), label("title", (0, 8, -0.2), 5),
                label("msg1", (0, 0, -0.2), 4), button("msg_ok", (0, -9, -0.2), path, "OnButtonOK")]
    return {"name": name, "position": list(pos), "components": comps, "children": children,
            "layer": LAYER}


def scene():
    memo = notice("MemoPanel", (0, 40, -2), "MemoWindow",
                  {"StartColor": [1, 0.8, 0.2, 1], "EndColor": [1, 1, 1, 1]}, (1, 0.72, 0.15, 1))
    bonus = notice("BonusPanel", (0, -5, -2.5), "BonusWindow",
                   {"StartColor": [0.35, 0.9, 1, 1], "EndColor": [1, 1, 1, 1]},
                   (0.35, 0.8, 1, 1))
    rp = PM + "/ReviewPanel"
    review = {"name": "ReviewPanel", "position": [0, 0, -4],
              "components": [sprite((70, 36), (0.15, 0.15, 0.25, 1)),
                             {"type": "ReviewWindow", "showpos": [0, 0, -4]}],
              "children": [frame((70, 36), (1, 0.72, 0.15, 1)),
                           label("msg_text", (0, 8, -0.2), 4, max_width=64),
                           button("msg_c_1", (-10, -8, -0.2), "/SceneNotice", "OnGotoReview"),
                           button("msg_c_2", (10, -8, -0.2), rp, "OnButtonCancel"),
                           {"name": "msgback", "position": [0, 0, 0.5],
                            "components": [sprite((400, 400), (0, 0, 0, 0.55)),
                                           {"type": "UIButton", "target": rp,
                                            "method": "OnButtonBatang"}],
                            "layer": LAYER}],
              "layer": LAYER}
    rb = PM + "/ReviewBonusPanel"
    review_bonus = {"name": "ReviewBonusPanel", "position": [0, -50, -3],
                    "components": [sprite((70, 30), (0.12, 0.2, 0.14, 1)), {"type": "ReviewBonus"}],
                    "children": [frame((70, 30), (0.4, 1, 0.5, 1)), label("title", (0, 8, -0.2), 5),
                                 label("msg1", (0, 0, -0.2), 4),
                                 button("msg_ok", (0, -9, -0.2), rb, "OnButtonOK")],
                    "layer": LAYER}
    load = {"name": "LoadPanel", "position": [0, 0, -5],
            "components": [sprite((400, 400), (0.05, 0.05, 0.1, 1)),
                           {"type": "LoadWindow", "showpos": [0, 0, -5]}],
            "children": [label("msg_tips", (0, -70, -0.2), 3.5, max_width=90)], "layer": LAYER}
    rank = {"name": "RankPanel", "position": [0, 0, -6],
            "components": [sprite((80, 120), (0.1, 0.1, 0.2, 1)),
                           {"type": "RankWindow", "showpos": [0, 0, -6]}],
            "layer": LAYER}
    back = {"name": "background", "position": [0, 0, 5],
            "components": [sprite((400, 400), (0.18, 0.32, 0.55, 1))], "layer": LAYER}
    camera = {"type": "Camera", "orthographic": True, "orthographicSize": 96, "nearClipPlane": 0.1,
              "farClipPlane": 100, "depth": 10, "cullingMask": 512, "clearFlags": "color",
              "backgroundColor": [0.1, 0.15, 0.3, 1]}
    return {"objects": [
        {"name": "UICamera", "position": [0, 500, 0], "components": [camera], "layer": LAYER,
         "children": [{"name": "PanelManager", "position": [0, 0, 10], "layer": LAYER,
                       "children": [back, memo, bonus, review, review_bonus, load, rank]}]},
        {"name": "SceneNotice",
         "components": [{"type": "SceneNotice", "UpgradeUrl": "", "askReview": True}]}]}


def main():
    out = pathlib.Path(__file__).resolve().parents[2] / "assets" / "scenes" / "SceneNotice.json"
    out.write_text(json.dumps(scene(), indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
