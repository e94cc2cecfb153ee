#!/usr/bin/env python3
"""Writes the game scene and everything it names: assets/scenes/SceneGame.json, the prefabs
(monster, figure, item), the materials and the animation clips. Standard library only; the
output is committed, so the build never runs this. Run: python3 tools/content/gen_scene_game.py
"""

import pathlib
import sys

sys.dont_write_bytecode = True  # keep the source tree clean

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import effects_content  # noqa: E402
import field  # noqa: E402
import jackpot  # noqa: E402
import jsonfmt  # noqa: E402
import layout as L  # noqa: E402
import looks  # noqa: E402
import puzzle  # noqa: E402
import scripts  # noqa: E402
import sound_names  # noqa: E402
import templates  # noqa: E402
import ui  # noqa: E402
from nodes import box_collider, comp, node, renderer  # noqa: E402

ASSETS = pathlib.Path(__file__).resolve().parents[2] / "assets"
TOUCH_LAYER = 8


def main_camera():
    return node("MainCamera", tag="MainCamera", pos=L.CAMERA_POS,
                rot=(L.CAMERA_PITCH, 180.0, 0.0), comps=[
                    comp("Camera", fieldOfView=L.CAMERA_FOV, nearClipPlane=0.3,
                         farClipPlane=200.0, depth=0.0, clearFlags="color",
                         backgroundColor=[0.45, 0.7, 0.95, 1.0],
                         cullingMask=~((1 << ui.UI_LAYER) | (1 << jackpot.ROULETTE_LAYER))),
                    # Narrower than 9:16 the view opens upwards and downwards, so the cabinet
                    # stays whole across, as the UI camera keeps its design box.
                    ui.screen_fit(),
                ])


def touch_areas():
    """Invisible, camera-aligned slabs on layer 8, switched on only for their own ray test."""
    rot = (L.CAMERA_PITCH, 180.0, 0.0)
    tc, ts = L.touch_area_box()
    ac, asz = L.target_area_box()
    return [
        node("toucharea", layer=TOUCH_LAYER, pos=tc, rot=rot, scale=ts,
             comps=[box_collider(trigger=True)]),
        node("targetarea", layer=TOUCH_LAYER, pos=ac, rot=rot, scale=asz,
             comps=[box_collider(trigger=True)]),
    ]


def clouds():
    spots = [(-9, 16, -18, 3.0), (-2, 19, -22, 4.0), (6, 17, -20, 3.5), (12, 21, -25, 4.5)]
    return node("cloudgroup", children=[
        node(f"cloud{i}", pos=(x, y, z), scale=(s * 1.8, s * 0.7, s),
             comps=[renderer("sphere", "Materials/cloud")])
        for i, (x, y, z, s) in enumerate(spots)])


def scene():
    s = scripts.components()
    roots = [
        main_camera(),
        field.house(detector_comps=s.get("detector", []), bottom_comps=s.get("bottom", []),
                    side_comps=s.get("side", [])),
        *touch_areas(),
        clouds(),
        templates.coin(s.get("coin", [])),
        templates.shot(s.get("shot", [])),
        *templates.monsters(s.get("monster", [])),
        *templates.figures(s.get("figure", [])),
        *templates.items(s.get("item", [])),
        templates.jewel(s.get("item", [])),
        templates.monlife(s.get("monlife", [])),
        puzzle.jewel_machine(),
        puzzle.door(),
        jackpot.jackpot_camera(),
        ui.ui_camera(s.get("ui", {})),
        sound_names.z_list(),
        sound_names.music("bgm"),
        sound_names.music("bossbgm"),
        node("GameManager", comps=s.get("gamemanager", [])),
        *effects_content.effect_group(),
        # Last, so every other object has been created when the game starts.
        node("SceneGame", comps=s.get("controller", [])),
    ]
    return {"objects": effects_content.decorate(roots)}


def prefabs():
    s = scripts.components()
    m = templates.monster_prefab()
    m["components"] += s.get("monster_prefab", [])
    f = templates.figure_prefab()
    f["components"] += s.get("figure_prefab", [])
    i = templates.item_prefab()
    i["components"] += s.get("item_prefab", [])
    return {"monster": m, "figure": f, "item": i}


def main():
    jsonfmt.write(ASSETS / "scenes" / "SceneGame.json", scene())
    for name, p in prefabs().items():
        jsonfmt.write(ASSETS / "prefabs" / f"{name}.json", p)
    materials = {**looks.render_materials(), **jackpot.materials(), **effects_content.materials(),
                 **looks.friction_materials()}
    for name, m in materials.items():
        jsonfmt.write(ASSETS / "materials" / f"{name}.json", m)
    for path, c in looks.all_clips().items():
        jsonfmt.write(ASSETS / "clips" / f"{path}.json", c)


if __name__ == "__main__":
    main()
