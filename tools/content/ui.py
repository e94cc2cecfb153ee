"""The UI camera and its panels. UI units: the orthographic UI camera shows 96 units above and
below its centre, so on the default 1080 x 1920 screen 1 unit is 10 pixels and the screen spans
x -54..54, y -96..96. Anchor groups ("a_l_t", "a_r", ...) sit at the panel's origin and their
children hold screen positions, so the fly-up sprites' start (field x * -10.5, -47) is the
field's front edge as the main camera shows it. Everything here is on layer 9; only buttons
take touches (their touch box is their sprite), so a tap elsewhere on the panel still shoots.

Sprites are flat colours of the plain texture "ui/white", or regions of the UI atlas
(ui_atlas.py): hearts, icons, and white button, panel and bar shapes that the colour tints."""

import effects_content
import jackpot
import strindex
import puzzle
import ui_atlas
from nodes import comp, node

UI_LAYER = 9
UI_HALF_HEIGHT = 96.0
UI_HALF_WIDTH = 54.0
CONTROLLER = "/SceneGame"
WHITE = "ui/white"
# A backdrop behind a window covers the whole screen at every shape (the UI camera may show up to
# half as much again as the design box either way), so no touch reaches the game behind.
BACKDROP = (3 * UI_HALF_WIDTH * 2, 3 * UI_HALF_HEIGHT * 2)
# Button tints, one per kind of control, so each reads at a glance.
GOLD = (1.0, 0.72, 0.15)
ORANGE = (1.0, 0.5, 0.2)
BLUE = (0.3, 0.5, 1.0)
GREEN = (0.25, 0.75, 0.35)
# The top bar's rows: the counters, and the level bar between them; both clear of the boss's
# head (its crown reaches y 85.5 on the 9:16 screen, lower on taller ones).
TOP_ROW = 89.8
LEVEL_ROW = 89.0
# The item slots of the owned-item list, OnMyItem1..8, in eGameItem order.
ITEM_ICONS = [name for name, _ in ui_atlas.tex_items.ITEMS]


def rgba(c, a=1.0):
    return [float(c[0]), float(c[1]), float(c[2]), float(a)]


def at(pos):
    return (pos[0], pos[1], pos[2] if len(pos) > 2 else 0.0)


def sprite_comp(size, colour, alpha=1.0, region=None):
    c = comp("UISprite", texture=WHITE, size=[float(size[0]), float(size[1])],
             color=rgba(colour, alpha))
    if region:
        c.update(ui_atlas.sprite(region))
    return c


# Text over the field gets a drop shadow, so it reads over the gold coins.
SHADOW = [0.0, 0.0, 0.0, 0.85]


def label_comp(text, size=4.0, colour=(1, 1, 1), align="center", box=None, shadow=False):
    """`box`: the width and height the text must fit (it shrinks, then wraps, then ends in an
    ellipsis; see UILabel.h)."""
    c = comp("UILabel", text=text, characterSize=float(size), color=rgba(colour),
             alignment=align)
    if box:
        c["box"] = [float(box[0]), float(box[1])]
    if shadow:
        c["shadow"] = SHADOW
    return c


# Where each anchor name sits on the default screen's design box, in UI units.
ANCHORS = {"center": (0, 0), "top": (0, 1), "bottom": (0, -1), "left": (-1, 0), "right": (1, 0),
           "topLeft": (-1, 1), "topRight": (1, 1), "bottomLeft": (-1, -1),
           "bottomRight": (1, -1)}


def anchor_comp(anchor, pos=(0, 0)):
    """Pins a widget to an edge or corner of the safe area: `pos` is where it stands on the
    default screen, so it keeps that distance from the anchor on every screen."""
    ax, ay = ANCHORS[anchor]
    return comp("UIAnchor", anchor=anchor,
                offset=[float(pos[0] - ax * UI_HALF_WIDTH), float(pos[1] - ay * UI_HALF_HEIGHT)])


def group(name, pos=(0, 0), comps=(), children=(), active=None):
    return node(name, pos=at(pos), comps=list(comps), children=list(children), active=active)


def label(name, pos, text, size=4.0, colour=(1, 1, 1), align="center", extra=(), active=None,
          str_id=None, box=None, shadow=False):
    """`str_id` names the string-table line the game shows instead of `text` (the fallback)."""
    comps = [label_comp(text, size, colour, align, box, shadow), *extra]
    if str_id:
        comps.append(strindex.comp_for(str_id))
    return group(name, pos, comps, active=active)


def sprite(name, pos, size, colour, extra=(), children=(), active=None, region=None):
    return group(name, pos, [sprite_comp(size, colour, region=region), *extra], children,
                 active)


def button(name, pos, size, method, text=None, colour=(0.3, 0.3, 0.5), target=CONTROLLER,
           extra=(), children=(), region="button", alpha=1.0, str_id=None):
    """A control the UI ray stops at, so a tap on it never fires a shot."""
    box = (size[0] - 1.5, size[1] - 1.5)
    kids = [label("label", (0, 0, -0.1), text, 3.5, str_id=str_id, box=box)] \
        if text is not None else []
    b = comp("UIButton", target=target, method=method)
    if text is not None:
        b["label"] = "label"
    return group(name, pos, [sprite_comp(size, colour, alpha, region=region), b, *extra],
                 kids + list(children))


def bar(name, pos, size, colour, extra=(), children=(), vertical=False):
    """A progress bar: its back on the object, the fill a child that the bar stretches along
    its local x. The fill's origin is at the empty end (the left, or the bottom of a vertical
    bar, whose fill is turned so its x runs up), so the bar fills from there."""
    w, h = size
    length, thick = (h - 1, w - 1) if vertical else (w - 1, h - 1)
    shape = sprite("shape", (length / 2, 0, 0), (length, thick), colour)
    start = (0, -length / 2, -0.05) if vertical else (-length / 2, 0, -0.05)
    fill = group("fill", start, children=[shape])
    if vertical:
        fill["rotation"] = [0.0, 0.0, 90.0]
    back = sprite_comp(size, (0.1, 0.1, 0.15), 0.85, region=None if vertical else "bar")
    return group(name, pos, [back, comp("UIProgressBar", value=0.0, fill="fill"), *extra],
                 [fill, *children])


def play_panel(w):
    """`w` maps a role to the game's components for it (see scripts.py)."""
    def s(role):
        return w.get(role, [])

    # The counter's panel bounces when the count changes.
    counter_panel = comp("UIPanel", showTime=0.25, showScale=1.3, fade=False,
                         easeType="easeOutBack", realTime=False)
    # The top row keeps above the boss's head, which reaches y 85.5 on a 9:16 screen.
    coin = sprite("b_coin", (-38, TOP_ROW), (26, 8), (0.12, 0.1, 0.2), region="panel", children=[
        sprite("icon", (-10, 0, -0.1), (7, 7), (1, 1, 1), region="coin"),
        label("us_coin", (3, 0, -0.1), "0", 5, extra=[counter_panel], box=(18, 7)),
        sprite("dcevt", (4, -7, -0.1), (14, 5), (0.9, 0.2, 0.2), children=[
            label("evttime", (0, 0, -0.1), "0", 3.5, box=(13, 4.5))]),
    ])
    fliers = [sprite(f"payflier{i}", (-48, TOP_ROW, -0.3), (4, 4), (1, 1, 1), region="coin",
                     extra=s("payflier")) for i in range(12)]
    a_l_t = group("a_l_t", comps=[anchor_comp("topLeft")], children=[
        # Seconds to the next free coin, marked by a small coin.
        sprite("t_coinnext", (-42.5, 80), (3.2, 3.2), (1, 1, 1), region="coin"),
        label("t_cointime", (-38, 80), "20", 3.5, (0.9, 0.9, 1.0), box=(6.5, 4)), coin,
        button("b_shop_coin", (-21, TOP_ROW), (7, 7), "OnShopOpenCoin", "+", colour=GOLD),
        *fliers])
    a_r_t = group("a_r_t", comps=[anchor_comp("topRight")], children=[
        sprite("b_cash", (36, TOP_ROW), (24, 8), (0.12, 0.1, 0.2), region="panel", children=[
            sprite("icon", (-9, 0, -0.1), (7, 7), (1, 1, 1), region="crystal"),
            label("us_cash", (3, 0, -0.1), "0", 5, extra=[counter_panel], box=(16, 7))]),
        # Wide enough for the longest caption (Russian) at nearly its full size.
        button("b_shop_item", (40, 75), (16, 10), "OnShopOpenItem", "Shop", colour=ORANGE,
               str_id="HudShop"),
        button("b_menu", (40, 63), (16, 10), "OnMenuOpen", "Menu", colour=BLUE,
               str_id="HudMenu")])
    # The jackpot gauge, with its name above it (hidden with it while the jackpot runs).
    jp = sprite("t_jackpot", (0.5, 23.5, -0.1), (8, 5), (0.12, 0.1, 0.2), region="panel",
                children=[label("text", (0, 0, -0.1), "JP", 3.0, GOLD,
                                   str_id="HudJackpotGauge", box=(7.5, 4.5))])
    a_l = group("a_l", comps=[anchor_comp("left")], children=[bar("u_jackpot", (-50, 30), (5, 40), (1.0, 0.8, 0.1),
                                     vertical=True, children=[jp])])

    # The owned-item list opens above its button, two columns of four slots inside its box.
    slots = [sprite("frame", (0, 0, 0.1), (35.2, 45.2), GOLD)]
    for i in range(8):
        col, row = i % 2, i // 2
        slots.append(button(f"b_i_{i}", (-8 + 16 * col, 15 - 10 * row), (14, 9),
                            f"OnMyItem{i + 1}", colour=(0.35, 0.35, 0.55), children=[
                                sprite("icon", (-3, 0, -0.1), (7, 7), (1, 1, 1),
                                       region=f"item_{ITEM_ICONS[i]}")]))
        slots.append(label(f"t_i_{i}", (-3 + 16 * col, 13 - 10 * row, -0.2), "0", 3.0,
                           align="right"))
    item_list = sprite("u_myitemlist", (-14, 30, -0.5), (34, 44), (0.12, 0.1, 0.25),
                       extra=s("u_myitemlist"), children=slots)
    a_r = group("a_r", comps=[anchor_comp("bottomRight")], children=[
        button("u_myitem", (44, -70), (16, 12), "OnMyItemView", "Item", colour=GREEN, str_id="HudItem",
               children=[item_list])])

    level = sprite("u_lvback", (0, LEVEL_ROW), (30, 6), (0.12, 0.1, 0.2), region="panel",
                   extra=[anchor_comp("top", (0, LEVEL_ROW))], children=[
        bar("u_lv", (0, 0, -0.1), (28, 4), (0.3, 0.9, 0.3), children=[
            label("us_level", (0, 0, -0.2), "Lv 1", 3.5, box=(27, 4))])])
    hearts = [sprite(f"h_slot{i}", (-16 + 8 * i, -88), (7, 7), (1, 1, 1), region="heart",
                     extra=[anchor_comp("bottom", (-16 + 8 * i, -88))]) for i in range(5)]
    # The item timers stand in a column right of the jackpot gauge (x -52.5..-47.5), clear of it.
    icons = [sprite(name, (-41, y), (7, 7), (1, 1, 1),
                    extra=[*s("icon"), anchor_comp("left", (-41, y))], region=f"item_{item}")
             for name, y, item in (("h_i_ice", 60, "ice"), ("h_i_wall", 50, "wall"),
                                   ("h_i_un", 40, "unlimited"), ("h_i_ms", 30, "multishot"),
                                   ("h_i_ds", 20, "doubleshot"), ("h_i_dc", 10, "doublecoin"))]
    notice = comp("UIPanel", showTime=0.3, showScale=1.2, realTime=False)
    banner = comp("UIPanel", showTime=0.4, showScale=0.5, dismissTime=0.4, dismissScale=1.5,
                  realTime=False)
    return group("PlayPanel", comps=s("PlayPanel"), children=[
        a_l_t, a_r_t, a_l, a_r, level, *hearts, *icons,
        label("h_empty", (0, -80), "", 4, (1.0, 0.4, 0.4), extra=[notice], box=(100, 6),
              shadow=True),
        group("scr_coindrop", (0, -47), s("scr_coindrop")),
        label("t_monhit", (0, 50), "", 5, (1.0, 0.9, 0.3), extra=s("t_monhit"), box=(100, 7),
              shadow=True),
        effects_content.boss_banner(),
        effects_content.levelup_banner(banner),
        # One-line messages: inside the design box's width, shadowed over the coins.
        label("t_msg", (0, -30), "", 4, extra=s("t_msg"), box=(100, 10), shadow=True),
        puzzle.result_line(s("puzzlehit")),
    ])


def msg_panel(w):
    # Starts at its hidden place (y -120); the window hides itself before its first frame.
    me = "/UICamera/PanelManager/MsgPanel"
    # Long questions wrap inside the window, and shrink or end in "..." before leaving it.
    text = label("msg_text", (0, 8, -0.2), "", 4, extra=[], box=(64, 18))
    text["components"][0]["maxWidth"] = 64.0
    return sprite("MsgPanel", (0, -120, -2), (70, 36), (0.15, 0.15, 0.25),
                  extra=w.get("MsgPanel", []), children=[
                      sprite("frame", (0, 0, 0.2), (71.6, 37.6), GOLD),
                      text,
                      button("msg_c_1", (-10, -8, -0.2), (16, 8), "OnButtonOK", "OK", target=me),
                      button("msg_c_2", (10, -8, -0.2), (16, 8), "OnButtonCancel", "Cancel",
                             target=me),
                      # Behind the window, covering the screen: swallows every other touch
                      # and dims the game behind it.
                      button("msgback", (0, 0, 0.5), BACKDROP,
                             "OnButtonBatang", colour=(0, 0, 0), target=me, region=None,
                             alpha=0.55),
                  ])


def screen_fit():
    """On a camera: the design box stays whole on every screen shape."""
    return comp("ScreenFit", designSize=[2 * UI_HALF_WIDTH, 2 * UI_HALF_HEIGHT])


def set_layer(n, layer):
    n["layer"] = layer
    for ch in n.get("children", []):
        set_layer(ch, layer)


def ui_camera(w=None):
    import shop_menu  # it builds on this module's helpers

    w = w or {}
    # The camera widens to keep the 108 x 192 design box inside the safe area on every screen.
    root = node("UICamera", pos=(0, 500, 0), comps=[
        comp("Camera", orthographic=True, orthographicSize=UI_HALF_HEIGHT, nearClipPlane=0.1,
             farClipPlane=100.0, depth=10.0, cullingMask=1 << UI_LAYER, clearFlags="depth"),
        screen_fit(),
    ], children=[
        group("PanelManager", (0, 0, 10), children=[
            play_panel(w), msg_panel(w),
            shop_menu.shop_panel(w.get("ShopPanel", [])),
            shop_menu.menu_panel(w.get("MenuPanel", [])),
            jackpot.jack_panel(w.get("JackPanel", [])),
            jackpot.jackpot_event(),
        ]),
    ])
    set_layer(root, UI_LAYER)
    return root
