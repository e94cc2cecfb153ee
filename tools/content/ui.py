"""The UI camera and its panels. UI units: the orthographic UI camera shows 96 units above and
below its centre, so on the default 1080 x 1920 screen 1 unit is 10 pixels and the screen spans
x -54..54, y -96..96. Anchor groups ("a_l_t", "a_r", ...) sit at the panel's origin and their
children hold screen positions, so the fly-up sprites' start (field x * -10.5, -47) is the
field's front edge as the main camera shows it. Everything here is on layer 9."""

from nodes import box_collider, comp, node

UI_LAYER = 9
UI_HALF_HEIGHT = 96.0
UI_HALF_WIDTH = 54.0


def widget(name, pos, comps=(), children=(), active=None):
    return node(name, pos=(pos[0], pos[1], pos[2] if len(pos) > 2 else 0.0), comps=comps,
                children=children, active=active)


def button(name, pos, size, comps=(), children=(), active=None):
    """A control the UI ray stops at, so a tap on it never fires a shot."""
    return widget(name, pos, comps=[box_collider(size=(size[0], size[1], 1.0)), *comps],
                  children=children, active=active)


def play_panel(w):
    """`w` maps a widget's name to the extra components it gets (labels, scripts, ...)."""
    def c(name):
        return w.get(name, [])

    coin = widget("b_coin", (-38, 88), c("b_coin"), children=[
        widget("us_coin", (4, 0), c("us_coin")),
        widget("dcevt", (0, -6), c("dcevt"), children=[widget("evttime", (0, 0), c("evttime"))]),
    ])
    fliers = [widget(f"payflier{i}", (-48, 88, -0.3), c("payflier")) for i in range(12)]
    a_l_t = widget("a_l_t", (0, 0), children=[
        widget("t_cointime", (-38, 79), c("t_cointime")), coin,
        button("b_shop_coin", (-22, 88), (8, 8), c("b_shop_coin")), *fliers])
    a_r_t = widget("a_r_t", (0, 0), children=[
        widget("b_cash", (34, 88), c("b_cash"), children=[widget("us_cash", (4, 0),
                                                                   c("us_cash"))]),
        button("b_shop_item", (47, 74), (10, 10), c("b_shop_item")),
        button("b_menu", (47, 62), (10, 10), c("b_menu"))])
    a_l = widget("a_l", (0, 0), children=[widget("u_jackpot", (-50, 30), c("u_jackpot"))])

    slots = []
    for i in range(8):
        col, row = i % 2, i // 2
        slots.append(button(f"b_i_{i}", (-8 + 16 * col, 24 - 10 * row), (14, 9), c(f"b_i_{i}")))
        slots.append(widget(f"t_i_{i}", (-3 + 16 * col, 22 - 10 * row, -0.1), c("t_i")))
    item_list = widget("u_myitemlist", (-14, 20), c("u_myitemlist"), children=slots)
    a_r = widget("a_r", (0, 0), children=[
        button("u_myitem", (46, -70), (12, 12), c("u_myitem"), children=[item_list])])

    level = widget("u_lvback", (0, 80), c("u_lvback"), children=[
        widget("u_lv", (0, 0), c("u_lv"), children=[widget("us_level", (0, 0), c("us_level"))])])
    hearts = [widget(f"h_slot{i}", (-16 + 8 * i, -88), c("h_slot")) for i in range(5)]
    icons = [widget(name, (-48, y), c(name))
             for name, y in (("h_i_ice", 60), ("h_i_wall", 50), ("h_i_un", 40), ("h_i_ms", 30),
                             ("h_i_ds", 20), ("h_i_dc", 10))]
    return widget("PlayPanel", (0, 0), c("PlayPanel"), children=[
        a_l_t, a_r_t, a_l, a_r, level, *hearts, *icons,
        widget("h_empty", (0, -80), c("h_empty")),
        widget("scr_coindrop", (0, -47), c("scr_coindrop")),
        widget("t_monhit", (0, 50), c("t_monhit")),
        widget("evt_bossmode", (0, -20), c("evt_bossmode"), active=False),
        widget("evt_levelup", (0, 20), c("evt_levelup"), active=False),
        widget("t_msg", (0, -30), c("t_msg")),
        widget("puzzlehit", (0, 0), c("puzzlehit")),
    ])


def msg_panel(w):
    # Starts at its hidden place (y -120); the window hides itself before its first frame.
    return widget("MsgPanel", (0, -120, -2), w.get("MsgPanel", []), children=[
        widget("msg_text", (0, 8, -0.2), w.get("msg_text", [])),
        button("msg_c_1", (-10, -8, -0.2), (16, 8), w.get("msg_c_1", [])),
        button("msg_c_2", (10, -8, -0.2), (16, 8), w.get("msg_c_2", [])),
        # Behind the buttons and covering the screen: swallows every other touch.
        button("msgback", (0, 0, 0.5), (2 * UI_HALF_WIDTH, 2 * UI_HALF_HEIGHT),
               w.get("msgback", [])),
    ])


def jackpot_event(w):
    # The curtain halves wait open beside the screen; the banners show during the event.
    return widget("JackEvent", (0, 0, -1), children=[
        widget("cur_l", (81, 0), w.get("cur_l", [])),
        widget("cur_r", (-81, 0), w.get("cur_r", [])),
        widget("evt_jackpot", (0, 40), w.get("evt_jackpot", []), active=False),
        widget("evt_rolle", (0, 20), w.get("evt_rolle", []), active=False),
    ])


def set_layer(n, layer):
    n["layer"] = layer
    for ch in n.get("children", []):
        set_layer(ch, layer)


def ui_camera(w=None):
    w = w or {}
    root = node("UICamera", pos=(0, 500, 0), comps=[
        comp("Camera", orthographic=True, orthographicSize=UI_HALF_HEIGHT, nearClipPlane=0.1,
             farClipPlane=100.0, depth=10.0, cullingMask=1 << UI_LAYER, clearFlags="depth"),
    ], children=[
        widget("PanelManager", (0, 0, 10), children=[
            play_panel(w), msg_panel(w),
            widget("ShopPanel", (0, 0, -3), w.get("ShopPanel", [])),
            widget("MenuPanel", (0, 0, -4), w.get("MenuPanel", [])),
            widget("JackPanel", (0, 0, -5), w.get("JackPanel", [])),
            jackpot_event(w),
        ]),
    ])
    set_layer(root, UI_LAYER)
    return root
