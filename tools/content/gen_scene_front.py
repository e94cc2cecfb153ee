#!/usr/bin/env python3
"""Writes the front-end scenes: assets/scenes/SceneInit.json (start-up and language choice),
SceneTitle.json, SceneChangeLang.json and SceneEnd.json. Standard library only; the output is
committed, so the build never runs this. Run: python3 tools/content/gen_scene_front.py

The cameras are orthographic, 96 units above and below their centre: the start-up scene's
"MainCamera" sees its panels; the title's "MainCamera" draws the picture (artwork, monsters,
version) and its "UICamera" the controls on top. Everything sits within x -40..40 so that the narrowest phone (9:20) shows it whole."""

import pathlib
import sys

sys.dont_write_bytecode = True  # keep the source tree clean

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import jsonfmt  # noqa: E402
import notice_windows as nw  # noqa: E402
import sound_names  # noqa: E402
import ui  # noqa: E402
from nodes import comp, node  # noqa: E402

ASSETS = pathlib.Path(__file__).resolve().parents[2] / "assets"
# Covers the whole screen at every shape, as every backdrop does.
COVER = ui.BACKDROP
PANEL = (0.12, 0.12, 0.22)
TEXT = (1.0, 1.0, 1.0)
GOLD_TEXT = (1.0, 0.85, 0.3)
MONSTERS = ["pig", "rabbit", "panda", "owl", "sheep"]
TITLE_ART = ["en", "ko", "cn", "tw"]


def camera(background, mask):
    return comp("Camera", orthographic=True, orthographicSize=ui.UI_HALF_HEIGHT,
                nearClipPlane=0.1, farClipPlane=100.0, depth=0.0, clearFlags="color",
                backgroundColor=ui.rgba(background), cullingMask=mask)


def main_camera(background, children=(), layer=ui.UI_LAYER):
    # Both cameras keep the game's design box whole on every screen shape, as the game's do.
    root = node("MainCamera", tag="MainCamera",
                comps=[camera(background, 1 << layer), ui.screen_fit()],
                children=list(children))
    ui.set_layer(root, layer)
    return root


def ui_camera(children):
    """The title's controls, drawn over the main camera's picture."""
    root = node("UICamera", comps=[
        comp("Camera", orthographic=True, orthographicSize=ui.UI_HALF_HEIGHT, nearClipPlane=0.1,
             farClipPlane=100.0, depth=10.0, clearFlags="depth", cullingMask=1 << ui.UI_LAYER),
        ui.screen_fit(),
    ], children=list(children))
    ui.set_layer(root, ui.UI_LAYER)
    return root


def controller(type_name, **fields):
    return node(type_name, comps=[comp(type_name, **fields)])


def arrow(name, pos, method, target, text):
    return ui.button(name, pos, (12, 10), method, text, colour=ui.BLUE, target=target)


def backdrop(method, target, alpha=0.6):
    """Covers the screen behind a window: swallows every other touch and dims what is behind."""
    return ui.button("back", (0, 0, 0.5), COVER, method, colour=(0, 0, 0), target=target,
                     region=None, alpha=alpha)


def frame(size, pos=(0, 0, 0.2)):
    return ui.sprite("frame", pos, size, PANEL, region="panel")


# The start-up scene -------------------------------------------------------------------------

def scene_init():
    me = "/SceneInit"
    select = ui.group("SelectLang", (0, 0, 10), children=[
        frame((78, 64)),
        ui.label("prompt", (0, 18, -0.1), "", 4.5, box=(74, 10)),
        arrow("lang_l", (-30, 0, -0.1), "ChangeLangL", me, " \u25C4 "),
        ui.label("name", (0, 0, -0.1), "", 4.5, GOLD_TEXT, box=(46, 7)),
        arrow("lang_r", (30, 0, -0.1), "ChangeLangR", me, " \u25BA "),
        ui.button("ok", (0, -18, -0.1), (30, 10), "OptionClose", "", colour=ui.GREEN,
                  target=me),
    ])
    icon = ui.sprite("LoadIcon", (0, 0, 10), (14, 14), (1, 1, 1), region="coin")
    adult = ui.group("AdultPanel", (0, 0, 9), active=False)
    panels = [icon, select, adult]
    for n in panels:
        ui.set_layer(n, ui.UI_LAYER)
    return {"objects": [
        main_camera((0, 0, 0)),
        *panels,
        controller("SceneInit", SelectLang="/SelectLang", AdultPanel="/AdultPanel",
                   LangText="/SelectLang/name", LangTitle="/SelectLang/prompt",
                   ButtonText="/SelectLang/ok/label", LoadIcon="/LoadIcon"),
    ]}


def scene_plain(type_name):
    # The start-up scene's waiting coin, so the moment these scenes show is not a blank screen.
    icon = ui.sprite("LoadIcon", (0, 0, 10), (14, 14), (1, 1, 1), region="coin")
    ui.set_layer(icon, ui.UI_LAYER)
    return {"objects": [main_camera((0, 0, 0)), icon, controller(type_name)]}


# The title scene ----------------------------------------------------------------------------

# Twinkles on the artwork: (x, y) on it, size, seconds per frame (unequal, so they never
# twinkle together). The flipbook's sheet (gen_title_fx.py) is 4 x 4 frames, 8 of them lit.
SPARKLES = [((27, 11), 11, 0.06), ((-31, -10), 9, 0.075), ((38, -17), 13, 0.09)]
SPARKLE_MATERIAL = {"shader": "Particles/Additive", "color": [1.0, 0.95, 0.7, 1.0],
                    "textures": {"_MainTex": {"texture": "fx/title_sparkle"}}}
# Title clouds drift right at their own speeds and wrap from x 100 back to -100, past the
# edges of every screen: (x, y, width, depth).
CLOUDS = [(-70, 86, 44, 40), (15, 108, 32, 42), (62, 72, 38, 44), (-45, -76, 30, 46),
          (78, -84, 40, 48)]


def title_art(lang):
    sparkles = [node(f"sparkle{n}", pos=(x, y, -0.5), scale=(size, size, 1.0), comps=[
        comp("MeshRenderer", mesh="quad", material="Materials/title_sparkle"),
        comp("SprAnimation", widthCount=4, heightCount=4, FrameMax=16, updateTime=step,
             LoopAni=True, PlayAtStart=True),
    ]) for n, ((x, y), size, step) in enumerate(SPARKLES)]
    return ui.group(f"title_{lang}", (0, 52, 10), comps=[
        ui.sprite_comp((84, 42), (1, 1, 1)) | {"texture": f"ui/title_{lang}"},
        comp("UIPanel", bringInScale=0.6, bringInTime=0.4, easeType="easeOutBack"),
    ], children=sparkles)


def title_clouds():
    return ui.group("clouds", (0, 0, 0), children=[
        ui.group(f"cloud{n}", (x, y, z), comps=[
            ui.sprite_comp((w, w / 2), (1, 1, 1)) | {"texture": "ui/title_cloud"},
            comp("CloudMove", m_speedmin=1.5, m_speedmax=5.0),
        ]) for n, (x, y, w, z) in enumerate(CLOUDS)])


def title_monsters():
    mons = []
    for k, name in enumerate(MONSTERS):
        x = -30 + 15 * k
        y = 18 if k % 2 == 0 else 14
        mons.append(ui.group(f"mon_{name}", (x, y, 0), comps=[
            ui.sprite_comp((12, 12), (1, 1, 1)) | {"texture": f"monster/{name}"},
            comp("TitleMonster", DisplayIndex=k + 1),
        ]))
    return ui.group("TitleMonsters", (0, 0, 10), children=mons)


def button_list():
    me = "/SceneTitle"
    wide = (46, 11)
    return ui.group("buttonlist", (0, 0, 0), comps=[
        comp("UIPanel", bringInScale=0.8, bringInTime=0.3),
    ], children=[
        ui.button("B_1", (0, -8), wide, "OnButton1", "", colour=ui.GOLD, target=me),
        ui.button("B_2", (0, -22), wide, "OnButton2", "", colour=ui.ORANGE, target=me),
        ui.button("B_3", (0, -36), wide, "OnButton3", "", colour=ui.BLUE, target=me),
        ui.button("B_5", (0, -76), (30, 8), "OnButtonFreeCoin", "", colour=ui.GREEN,
                  target=me, children=[], extra=[]) | {"active": False},
        ui.button("GooglePlayIn", (0, -52), (40, 9), "OnGoogleIn", "", colour=ui.GREEN,
                  target=me),
        ui.sprite("RotateObject", (25, -52, -0.2), (6, 6), (1, 1, 1), region="coin"),
        ui.button("GoogleAchieve", (-12, -52), (23, 9), "OnGoogleAchieve", "",
                  colour=ui.GREEN, target=me),
        ui.button("GoogleLeaderBoard", (12, -52), (23, 9), "OnGoogleLeaderBoard",
                  colour=ui.GREEN, target=me,
                  children=[ui.label("text", (0, 0, -0.1), "", 3.5)]),
        ui.button("GooglePlayOut", (0, -63), (30, 7), "OnGoogleOut", "", colour=(0.4, 0.4, 0.5),
                  target=me),
    ])


def toggle(name, pos, method):
    me = "/SceneTitle"
    on = ui.sprite("s0", (0, 0, 0), (12, 8), ui.GREEN, region="button",
                   children=[ui.label("mark", (0, 0, -0.1), "\u2713", 4, box=(10, 6))])
    off = ui.sprite("s1", (0, 0, 0), (12, 8), (0.35, 0.35, 0.4), region="button",
                    children=[ui.label("mark", (0, 0, -0.1), "\u2715", 4, box=(10, 6))])
    return ui.group(name, pos, comps=[
        comp("UIToggle", target=me, method=method, state=0, stateObjects=["s0", "s1"],
             colliderSize=[12.0, 8.0, 0.0]),
    ], children=[on, off])


def option_panel():
    me = "/SceneTitle"
    return ui.group("option", (0, 0, -3), comps=[
        comp("UIPanel", bringInScale=0.7, bringInTime=0.25, dismissScale=0.7,
             dismissTime=0.2),
    ], children=[
        backdrop("OnButtonBatang", me),
        frame((78, 88), (0, -4, 0.2)),
        ui.label("t_bgm", (-10, 28, -0.1), "", 3.8, box=(50, 5)),
        toggle("opt_bgm", (26, 28, -0.1), "toggleBGM"),
        ui.label("t_eff", (-10, 16, -0.1), "", 3.8, box=(50, 5)),
        toggle("opt_eff", (26, 16, -0.1), "toggleSound"),
        ui.label("t_hq", (-10, 4, -0.1), "", 3.8, box=(50, 5)),
        toggle("opt_hq", (26, 4, -0.1), "toggleTips"),
        ui.label("t_lang", (0, -8, -0.1), "", 3.8, box=(70, 5)),
        arrow("lang_l", (-30, -19, -0.1), "ChangeLangL", me, " \u25C4 "),
        ui.label("lang", (0, -19, -0.1), "", 4.2, GOLD_TEXT, box=(46, 7)),
        arrow("lang_r", (30, -19, -0.1), "ChangeLangR", me, " \u25BA "),
        ui.button("Return", (0, -36, -0.1), (30, 9), "OptionClose", "", colour=ui.GOLD,
                  target=me),
    ])


def quit_panel():
    me = "/UICamera/PanelManager/QuitPanel"
    return ui.group("QuitPanel", (0, -240, -6), comps=[comp("QuitWindow")], children=[
        frame((72, 36), (0, 0, 0.2)),
        ui.label("msg_text", (0, 8, -0.1), "", 3.8, box=(66, 14)),
        ui.button("msg_c_1", (-12, -8, -0.1), (18, 8), "OnButtonOK", "", target=me),
        ui.button("msg_c_2", (12, -8, -0.1), (18, 8), "QuitWindowCancel", "",
                  target="/SceneTitle"),
        backdrop("OnButtonBatang", me),
    ])


def achieve_panel():
    me = "/UICamera/PanelManager/AchievePanel"
    rows = [ui.label(f"row{n}", (0, 27 - 7.5 * (n - 1), -0.1), "", 3.4, box=(72, 6.5))
            for n in range(1, 8)]
    return ui.group("AchievePanel", (0, 0, -5), comps=[comp("AchievementsWindow")], children=[
        backdrop("OnButtonBatang", me),
        frame((78, 104), (0, -2, 0.2)),
        ui.label("title", (0, 38, -0.1), "", 5, GOLD_TEXT, box=(72, 7)),
        *rows,
        ui.label("best", (0, -29, -0.1), "", 3.8, box=(72, 5.5)),
        ui.button("close", (0, -42, -0.1), (30, 9), "OnButtonClose", "", colour=ui.GOLD,
                  target=me),
    ])


def window_slots():
    """The memo, review, review-reward and loading windows in their slots, with the server
    bonus (it asks the server by itself when the title starts) and the ranking page."""
    pm = "/UICamera/PanelManager"
    return [nw.memo("MemoWindow", (0, 40, -4), pm),
            nw.bonus("BonusWindow", (0, -5, -4.2), pm),
            nw.review("/SceneTitle", "ReviewWindow", (0, 0, -4.5), pm),
            nw.review_bonus("ReviewBonus", (0, -50, -4.6), pm),
            nw.load("LoadWindow", (0, 0, -7)),
            nw.rank("RankWindow", (0, 0, -7.5))]


def scene_title():
    # The artwork, the monsters and the version belong to the main camera's picture (layer 0);
    # everything that takes a touch is the UI camera's.
    art = ui.group("PanelManager", (0, 0, 10), children=[
        ui.label("Version", (0, -90, 0), "", 2.6, (0.85, 0.9, 1.0)),
    ])
    panels = ui.group("PanelManager", (0, 0, 10), children=[
        ui.label("titlename", (0, 40, 0), "", 5),
        button_list(),
        option_panel(),
        achieve_panel(),
        quit_panel(),
        *window_slots(),
    ])
    return {"objects": [
        main_camera((0.22, 0.42, 0.78), [title_clouds(), *(title_art(k) for k in TITLE_ART),
                                         title_monsters(),
                                         art], layer=0),
        ui_camera([panels]),
        controller("SceneTitle", UpgradeUrl="", m_bFreeCoinButton=False, m_bRunOnce=False),
        sound_names.music("bgm"),
        sound_names.z_list(),
    ]}


def main():
    scenes = ASSETS / "scenes"
    jsonfmt.write(scenes / "SceneInit.json", scene_init())
    jsonfmt.write(scenes / "SceneTitle.json", scene_title())
    jsonfmt.write(ASSETS / "materials" / "title_sparkle.json", SPARKLE_MATERIAL)
    jsonfmt.write(scenes / "SceneChangeLang.json", scene_plain("SceneChangeNation"))
    jsonfmt.write(scenes / "SceneEnd.json", scene_plain("SceneEnd"))


if __name__ == "__main__":
    main()
