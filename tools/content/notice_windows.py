"""The title's notice windows as scene nodes: the offline-coin memo, the server bonus, the
review question and its reward, the loading tips and the ranking page. Each builder takes the
object's name (the title's slot name or the notice scene's) and the panel path it sits under,
so the title scene and the notice scene lay out the same windows. Standard library only.
"""

LAYER = 9
PM = "/UICamera/PanelManager"


def label(name, pos, size=4, color=(1, 1, 1, 1), max_width=0, box=None):
    """`box`: the room the text must fit (it shrinks, then wraps, then ends in "...")."""
    c = {"type": "UILabel", "text": "", "characterSize": size, "color": list(color),
         "alignment": "center"}
    if max_width:
        c["maxWidth"] = max_width
    if box:
        c["box"] = [float(box[0]), float(box[1])]
    return {"name": name, "position": list(pos), "components": [c], "layer": LAYER}


def sprite(size, color, tex="ui/white"):
    return {"type": "UISprite", "texture": tex, "size": list(size), "color": list(color)}


def button(name, pos, target, method, text_size=3.5, width=16):
    return {"name": name, "position": list(pos), "components": [
        {"type": "UISprite", "texture": "ui/atlas", "size": [width, 8], "color": [0.3, 0.3, 0.5, 1],
         "lowerLeftPixel": [172, 51], "pixelDimensions": [48, 48], "textureSize": [256, 256]},
        {"type": "UIButton", "target": target, "method": method, "label": "label"}],
        "children": [label("label", (0, 0, -0.1), text_size, box=(width - 1.5, 6.5))],
        "layer": LAYER}


def frame(size, color):
    return {"name": "frame", "position": [0, 0, 0.2],
            "components": [sprite((size[0] + 1.6, size[1] + 1.6), color)], "layer": LAYER}


def heading_and_line(size):
    """A notice's title and its one line, each in the window's width above the button."""
    w = size[0] - 4
    return [label("title", (0, 8, -0.2), 5, box=(w, 7)), label("msg1", (0, 0, -0.2), 4, box=(w, 6))]


def notice(name, pos, script, fields, frame_color, size=(70, 30), parent=PM):
    """A notice that comes in with its panel's show transition; "msg_ok" closes it."""
    path = parent + "/" + name
    comps = [sprite(size, (0.12, 0.14, 0.26, 1)),
             {"type": "UIPanel", "startHidden": True, "showScale": 0.6, "dismissScale": 0.6,
              "showTime": 0.3, "dismissTime": 0.2},
             dict({"type": script}, **fields)]
    children = [frame(size, frame_color), *heading_and_line(size),
                button("msg_ok", (0, -9, -0.2), path, "OnButtonOK")]
    return {"name": name, "position": list(pos), "components": comps, "children": children,
            "layer": LAYER}



def memo(name="MemoPanel", pos=(0, 40, -2), parent=PM):
    return notice(name, pos, "MemoWindow",
                  {"StartColor": [1, 0.8, 0.2, 1], "EndColor": [1, 1, 1, 1]}, (1, 0.72, 0.15, 1),
                  parent=parent)


def bonus(name="BonusPanel", pos=(0, -5, -2.5), parent=PM):
    return notice(name, pos, "BonusWindow",
                  {"StartColor": [0.35, 0.9, 1, 1], "EndColor": [1, 1, 1, 1]}, (0.35, 0.8, 1, 1),
                  parent=parent)


def review(ok_target, name="ReviewPanel", pos=(0, 0, -4), parent=PM):
    """The review question; its OK runs "OnGotoReview" on ok_target (the scene controller)."""
    me = parent + "/" + name
    return {"name": name, "position": list(pos),
            "components": [sprite((70, 36), (0.15, 0.15, 0.25, 1)),
                           {"type": "ReviewWindow", "showpos": list(pos)}],
            "children": [frame((70, 36), (1, 0.72, 0.15, 1)),
                         label("msg_text", (0, 8, -0.2), 4, max_width=64, box=(64, 18)),
                         button("msg_c_1", (-10, -8, -0.2), ok_target, "OnGotoReview"),
                         button("msg_c_2", (10, -8, -0.2), me, "OnButtonCancel"),
                         {"name": "msgback", "position": [0, 0, 0.5],
                          "components": [sprite((400, 400), (0, 0, 0, 0.55)),
                                         {"type": "UIButton", "target": me,
                                          "method": "OnButtonBatang"}],
                          "layer": LAYER}],
            "layer": LAYER}


def review_bonus(name="ReviewBonusPanel", pos=(0, -50, -3), parent=PM):
    me = parent + "/" + name
    return {"name": name, "position": list(pos),
            "components": [sprite((70, 30), (0.12, 0.2, 0.14, 1)), {"type": "ReviewBonus"}],
            "children": [frame((70, 30), (0.4, 1, 0.5, 1)), *heading_and_line((70, 30)),
                         button("msg_ok", (0, -9, -0.2), me, "OnButtonOK")],
            "layer": LAYER}


def load(name="LoadPanel", pos=(0, 0, -5)):
    return {"name": name, "position": list(pos),
            "components": [sprite((400, 400), (0.05, 0.05, 0.1, 1)),
                           {"type": "LoadWindow", "showpos": list(pos)}],
            "children": [label("msg_tips", (0, -70, -0.2), 3.5, max_width=90, box=(90, 12))], "layer": LAYER}


def rank(name="RankPanel", pos=(0, 0, -6)):
    return {"name": name, "position": list(pos),
            "components": [sprite((80, 120), (0.1, 0.1, 0.2, 1)),
                           {"type": "RankWindow", "showpos": list(pos)}],
            "layer": LAYER}
