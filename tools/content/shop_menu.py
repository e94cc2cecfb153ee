"""The shop ("ShopPanel") and the game menu ("MenuPanel") of the game scene, laid out for a
portrait phone: everything stays inside x -42..42 (a 720 x 1600 screen shows -43..43) and
y -88..88. Both start closed (inactive) and are modal: a dimmed background button covers the
screen behind them. They stand between the play panel (z 0) and the message window (z -2), so
a purchase's question shows over the shop: every depth below keeps inside z -1.5..-0.6. Tabs
that are not shown wait off screen at x 200 (their hidden place), the figure viewer at y 90."""

import tex_figures
import tex_items
import ui
from nodes import comp

SHOP = "/UICamera/PanelManager/ShopPanel"
MENU = "/UICamera/PanelManager/MenuPanel"
HIDDEN = (200, 0, 0)
FRAME = (84, 176)
DARK = (0.12, 0.1, 0.22)
ENTRY = (0.28, 0.28, 0.5)
COIN_ENTRY = (0.42, 0.32, 0.14)
CLOSE = "\u2715"


def panel_comp():
    # Real time: the shop and the menu open while game time stands still.
    return comp("UIPanel", showTime=0.25, showScale=0.85, dismissTime=0.2, dismissScale=0.85,
                easeType="easeOutBack", realTime=True)


def backdrop(target, method):
    """Dims the game and swallows every touch that misses the panel."""
    return ui.button("back", (0, 0, 0.4), ui.BACKDROP, method, colour=(0, 0, 0), target=target, region=None, alpha=0.6)


def frame(size=FRAME, pos=(0, 0, 0.2)):
    w, h = size
    return ui.sprite("frame", pos, (w + 1.6, h + 1.6), ui.GOLD, children=[
        ui.sprite("inner", (0, 0, -0.1), size, DARK)])


def text(name, pos, value, size, colour=(1, 1, 1), align="center", width=None, box=None):
    """`box`: the room the text has (see ui.label_comp); it sits on the label's place as the
    text does: its left edge there for "left", its right edge for "right", centred otherwise,
    and always centred up and down. `width` wraps a paragraph before any shrinking."""
    n = ui.label(name, pos, value, size, colour, align, box=box)
    if width:
        n["components"][0]["maxWidth"] = float(width)
    return n


def close_button(pos, method, target):
    return ui.button("b_close", pos, (9, 9), method, CLOSE, colour=(0.8, 0.25, 0.25),
                     target=target)


def coin_entry(j):
    """A coin pack: the coins it gives ("m_data") with its line ("m_exp") and its price in
    crystals ("m_cash"). ShopScript binds the click."""
    return ui.button(f"coin{j}", (0, 46 - 25 * j, -0.2), (78, 21), f"BuyCoin{j}", colour=COIN_ENTRY,
                     target=SHOP, children=[
                         ui.sprite("icon", (-31, 2, -0.1), (11, 11), (1, 1, 1), region="coin"),
                         text("m_data", (-23, 3, -0.1), "0", 5.5, align="left", box=(39, 6.5)),
                         text("m_exp", (-23, -5, -0.1), "", 2.8, (0.9, 0.9, 1.0), "left",
                              box=(39, 4.5)),
                         ui.sprite("price", (27, 0, -0.1), (20, 11), DARK, region="panel",
                                   children=[
                                       ui.sprite("cash", (-5, 0, -0.1), (6, 6), (1, 1, 1),
                                                 region="crystal"),
                                       text("m_cash", (3, 0, -0.1), "0", 4.2, box=(10, 6))]),
                     ])


def price_entry(k, pos, size, currency, show_exp):
    """An item offer: price ("m_cash") in crystals or coins; the amount ("m_data") is always
    one and not shown; the line ("m_exp") shows on the crystal entry only (both read the
    same)."""
    w, h = size
    # The line has the room above the row's buttons, up to the row above (16.5 apart).
    exp = text("m_exp", (-w / 2 - 10, h / 2 + 2.6, -0.1), "", 2.6, (0.9, 0.9, 1.0), "left",
               box=(66, 4.4))
    if not show_exp:
        exp["active"] = False
    data = hidden(text("m_data", (0, 0, -0.1), "1", 2.5))
    return ui.button(f"item{k}", pos, size, item_method(k), colour=ENTRY if currency == "crystal" else
                     COIN_ENTRY, target=SHOP, children=[
                         ui.sprite("cash", (-w / 2 + 4.5, 0, -0.1), (6, 6), (1, 1, 1),
                                   region=currency),
                         text("m_cash", (2, 0, -0.1), "0", 4.0, box=(12, h - 1.5)), data, exp])


def item_method(k):
    return ("BuyItem" if k == 0 or k % 2 else "BuyItemUseHeart") + str(k)


def item_entries():
    entries = []
    # Entry 0: the all-items pack, on a row of its own.
    entries.append(ui.button("item0", (0, 60, -0.2), (78, 12), item_method(0), colour=ENTRY, target=SHOP,
                             children=[
                                 text("m_exp", (-36, 0, -0.1), "", 2.8, (1, 1, 1), "left", box=(54, 9)),
                                 ui.sprite("cash", (22, 0, -0.1), (6, 6), (1, 1, 1),
                                           region="crystal"),
                                 text("m_cash", (31, 0, -0.1), "0", 4.0, box=(11, 9)),
                                 hidden(text("m_data", (0, 0, -0.1), "1", 2.5))]))
    for n, (item, _) in enumerate(tex_items.ITEMS):
        y = 42 - 16.5 * n
        entries.append(price_entry(2 * n + 1, (-6, y - 2, -0.2), (24, 9), "crystal", True))
        entries.append(price_entry(2 * n + 2, (22, y - 2, -0.2), (24, 9), "coin", False))
    return entries


def hidden(n):
    n["active"] = False
    return n


def item_icons():
    return [ui.sprite(f"icon{n}", (-33, 40 - 16.5 * n, -0.2), (8, 8), (1, 1, 1),
                      region=f"item_{item}") for n, (item, _) in enumerate(tex_items.ITEMS)]


def tab_button(name, pos, method):
    return ui.button(name, pos, (30, 10), method, "", colour=(0.35, 0.35, 0.6), target=SHOP)


def shop_panel(comps):
    coins = ui.group("itemlist_coin", (0, 0, 0), children=[coin_entry(j) for j in range(5)])
    items = ui.group("itemlist_item", (0, 0, 0), children=item_entries())
    return ui.group("ShopPanel", (0, 0, -1), [panel_comp(), *comps], active=False, children=[
        backdrop(SHOP, "OnShopBack"),
        frame(),
        tab_button("b_tab2", (-22, 79, -0.2), "OnTabCoin"),
        tab_button("b_tab3", (12, 79, -0.2), "OnTabItem"),
        close_button((35, 79, -0.2), "CloseShop", ui.CONTROLLER),
        ui.group("tab2_area", HIDDEN, children=[coins]),
        ui.group("tab3_area", HIDDEN, children=[items, *item_icons()]),
    ])


# The menu.

def menu_button(name, y, method):
    return ui.button(name, (0, y, -0.2), (54, 12), method, "", colour=ui.BLUE, target=MENU)


def option_toggle(name, x, option, method):
    on = tex_figures.option_region(option, True)
    off = tex_figures.option_region(option, False)
    sprite = comp("UISprite", size=[13.0, 13.0], color=[1.0, 1.0, 1.0, 1.0],
                  **tex_figures.option_sprite(option))
    toggle = comp("UIToggle", target=MENU, method=method, state=0,
                  statePixels=[on[0], on[1], off[0], off[1]])
    return ui.group(name, (x, -22, -0.2), [sprite, toggle])


def main_tab():
    return ui.group("tab1", HIDDEN, children=[
        frame((70, 100), (0, 13, 0.2)),
        menu_button("menu_1", 44, "ButtonCollections"),
        menu_button("menu_2", 28, "ButtonHelp"),
        menu_button("menu_3", 12, "ButtonReturn"),
        menu_button("menu_4", -4, "ButtonQuit"),
        # Reset does nothing and is hidden whenever the main tab opens.
        menu_button("menu_5", -20, "ButtonReset"),
        option_toggle("opt_bgm", -20, "music", "toggleBGM"),
        option_toggle("opt_eff", 0, "sound", "toggleSound"),
        option_toggle("opt_hq", 20, "quality", "toggleTips"),
    ])


# Scene places of the figure buttons (kept at low quality): four, four and two, 10 apart.
FIGURE_GRID = [(-15 + 10 * (i % 4), 18 - 15 * (i // 4)) for i in range(8)] + [(-5, -12),
                                                                              (5, -12)]


def figure_button(i):
    x, y = FIGURE_GRID[i]
    pic = comp("UISprite", size=[8.0, 8.0], color=[1.0, 1.0, 1.0, 1.0],
               **tex_figures.sprite(i))
    return ui.button(f"figlist{i}", (x, y, -0.2), (9.4, 9.4), f"figureMon{i + 1}", None,
                     colour=ui.GOLD, target=MENU, children=[
                         ui.group("pic", (0, 0.4, -0.1), [pic, comp("FigureIcon")]),
                         ui.sprite("tag", (2.6, -3.2, -0.2), (4.4, 2.8), DARK, children=[
                             text("num", (0, 0, -0.1), "", 2.2, box=(4.2, 2.6))]),
                     ])


def collection_tab():
    # The buttons' own space is scaled up, so the random places (x -16..16, y -27..23) fill
    # the frame.
    grid = ui.group("grid", (0, 0, 0), children=[figure_button(i) for i in range(10)])
    grid["scale"] = [1.9, 1.9, 1.0]
    return ui.group("tab2", HIDDEN, children=[
        frame((84, 150)),
        text("title", (0, 64, -0.2), "", 5.5, ui.GOLD, box=(60, 7)),
        grid,
        close_button((35, 64, -0.2), "collectionsClose", MENU),
    ])


HEADING = (76, 7)


def help_page(n, labels):
    return ui.group(f"page{n}", (0, 0, 0), children=labels)


def help_entries(prefix, first_y):
    out = []
    for i in range(1, 9):
        y = first_y - 15.5 * (i - 1)
        # A heading, then its lines in the room down to the next heading.
        out.append(text(f"{prefix}{i}", (-38, y, -0.2), "", 3.4, ui.GOLD, "left",
                        box=(76, 4.2)))
        out.append(text(f"{prefix}{i}_1", (-38, y - 6.8, -0.2), "", 2.6, (1, 1, 1), "left",
                        76, box=(76, 8.6)))
    return out


def help_tab():
    pages = ui.group("helplist", (0, 0, 0), children=[
        help_page(1, [text("help_1", (0, 74, -0.2), "", 5, ui.GOLD, box=HEADING),
                      *help_entries("help_1", 62)]),
        help_page(2, [text("help_2", (0, 74, -0.2), "", 5, ui.GOLD, box=HEADING),
                      *help_entries("help_2", 62)]),
        help_page(3, [text("help_3", (0, 74, -0.2), "", 5, ui.GOLD, box=HEADING),
                      text("help_30", (0, 60, -0.2), "", 3.0, (1, 1, 1), "center", 76, box=(76, 19)),
                      *[text(f"help_3{j}", (-38, 44 - 12 * (j - 1), -0.2), "", 2.8,
                             (1, 1, 1), "left", 76, box=(76, 11.5)) for j in range(1, 9)]]),
    ])
    return ui.group("tab3", HIDDEN, children=[
        frame(),
        pages,
        ui.button("help_next", (-14, -81, -0.2), (26, 9), "helpNext", "", colour=ui.BLUE,
                  target=MENU),
        ui.button("help_close", (16, -81, -0.2), (26, 9), "helpClose", CLOSE,
                  colour=(0.8, 0.25, 0.25), target=MENU),
    ])


def figure_viewer():
    """The turntable "pos" sits in a stage scaled up across the screen and flattened in depth
    (a third, so it still shades as a round model), well in front of the viewer's own
    background, so the model stays between it and the camera's near plane as it turns."""
    pos = ui.group("pos", (0, 0, 0))
    # The models face the field's camera, which looks the other way from the UI camera: the
    # turntable starts half a turn round, so a figure first shows its face.
    pos["rotation"] = [0.0, 180.0, 0.0]
    stage = ui.group("stage", (0, 4, -4.5), children=[pos])
    stage["scale"] = [34.0, 34.0, 8.0]
    return ui.group("FigureViewer", (0, 90, 0), [comp("FigureWindow")], [
        frame((84, 150), (0, 0, 0.35)),
        stage,
        text("f_name", (0, -10, -0.2), "", 5.5, ui.GOLD, box=(76, 7)),
        text("f_exp", (0, -19.5, -0.2), "", 3.2, (1, 1, 1), "center", 76, box=(76, 9)),
        text("f_num", (0, -30, -0.2), "", 4.5, box=(76, 5.5)),
        text("f_value", (0, -39, -0.2), "", 3.4, (0.6, 1.0, 0.6), "center", 76, box=(76, 9)),
        ui.button("b_close", (0, -62, -0.2), (24, 10), "figureWindowClose", CLOSE,
                  colour=(0.8, 0.25, 0.25), target=MENU),
    ])


def menu_panel(comps):
    return ui.group("MenuPanel", (0, 0, -1), [panel_comp(), *comps], active=False, children=[
        backdrop(MENU, "OnMenuBack"),
        main_tab(),
        collection_tab(),
        help_tab(),
        figure_viewer(),
    ])
