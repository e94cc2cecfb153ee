"""The jackpot event's objects: the roulette camera "/jackpot_camera" with the body
"jackpotmachine" and its wheel "jackpot" (a drum of 18 prize sectors "slot0".."slot17", 20
degrees apart in slot order, so slot k faces the pointer when the wheel stands at -20 x k
degrees about its y axis), and the UI pieces: the curtains "cur_l" / "cur_r", the banners
"evt_jackpot" / "evt_rolle" and the result panel "JackPanel"."""

import math

import layout as L
import strindex
from nodes import comp, node

# The prizes as the wheel shows them (the result panel shows the localized name), with the
# panel colour of their kind: coins gold, coin showers blue, items purple.
GOLD, BLUE, PURPLE = (1.0, 0.78, 0.2), (0.3, 0.6, 1.0), (0.65, 0.35, 0.95)
SECTORS = [
    ("10\ncoins", GOLD), ("20\ncoins", GOLD), ("50\ncoins", GOLD), ("100\ncoins", GOLD),
    ("200\ncoins", GOLD), ("300\ncoins", GOLD), ("400\ncoins", GOLD),
    ("20\nrain", BLUE), ("30\nrain", BLUE), ("40\nrain", BLUE), ("50\nrain", BLUE),
    ("Wall", PURPLE), ("Double\nShot", PURPLE), ("Multi\nShot", PURPLE), ("Ice", PURPLE),
    ("Free\nShots", PURPLE), ("Double\nCoin", PURPLE), ("Figure", PURPLE),
]
assert len(SECTORS) == 18
SLOT_DEGREES = 20.0
# The roulette on a layer of its own: only its camera draws it, and that camera draws nothing
# of the field.
ROULETTE_LAYER = 10


def _rgba(c, a=1.0):
    return [float(c[0]), float(c[1]), float(c[2]), float(a)]


def sector(k):
    text, colour = SECTORS[k]
    a = math.radians(SLOT_DEGREES * k)
    r = L.DRUM_RADIUS + 0.03
    # Turned by 20 k about y, the sector's face (its local -z) points straight out.
    pos = (-r * math.sin(a), 0.0, -r * math.cos(a))
    width = 2 * L.DRUM_RADIUS * math.sin(math.radians(SLOT_DEGREES / 2)) * 0.94
    return node(f"slot{k}", pos=pos, rot=(0.0, SLOT_DEGREES * k, 0.0), children=[
        node("panel", scale=(width, L.SECTOR_HEIGHT, 0.04),
             comps=[comp("MeshRenderer", mesh="box", material=f"Materials/roulette_{kind(k)}")]),
        # The localized prize name, wrapped inside the sector.
        node("label", pos=(0, 0, -0.03), comps=[
            comp("UILabel", text=text, characterSize=0.2, color=[0.1, 0.05, 0.15, 1.0],
                 maxWidth=round(width * 0.9, 4)),
            comp("StrLabel", index=strindex.line("Lotte1") + k)]),
    ])


def kind(k):
    return "coin" if k <= 6 else "rain" if k <= 10 else "item"


def jackpot_camera():
    drum = node("drum", scale=(2 * L.DRUM_RADIUS, L.DRUM_HEIGHT / 2, 2 * L.DRUM_RADIUS),
                comps=[comp("MeshRenderer", mesh="models/roulette#drum", material="")])
    wheel = node("jackpot", children=[drum, *[sector(k) for k in range(18)]])
    front = -(L.DRUM_RADIUS + 0.35)
    pointer = node("pointer", pos=(0, L.SECTOR_HEIGHT / 2 + 0.25, front), rot=(180, 0, 0),
                   scale=(0.35, 0.4, 0.35),
                   comps=[comp("MeshRenderer", mesh="cone", material="Materials/roulette_pointer")])
    axle = node("axle", scale=(0.3, L.DRUM_HEIGHT / 2 + 0.4, 0.3),
                comps=[comp("MeshRenderer", mesh="cylinder", material="Materials/roulette_axle")])
    body = node("jackpotmachine", pos=(0, 0, L.JACKPOT_BODY_DISTANCE),
                rot=(0, 0, L.JACKPOT_BODY_START_Z), children=[wheel, axle, pointer])
    cam = node("jackpot_camera", pos=L.JACKPOT_CAMERA_POS, comps=[
        comp("Camera", fieldOfView=50.0, nearClipPlane=0.3, farClipPlane=100.0, depth=1.0,
             clearFlags="color", backgroundColor=[0.12, 0.05, 0.22, 1.0],
             cullingMask=1 << ROULETTE_LAYER),
        # The drum stays whole on a phone narrower than 9:16 (the UI's design box).
        comp("ScreenFit", designSize=[108.0, 192.0]),
    ], children=[body])
    _set_layer(cam, ROULETTE_LAYER)
    return cam


def _set_layer(n, layer):
    n["layer"] = layer
    for ch in n.get("children", []):
        _set_layer(ch, layer)


def materials():
    return {
        "roulette_coin": {"color": _rgba(GOLD)},
        "roulette_rain": {"color": _rgba(BLUE)},
        "roulette_item": {"color": _rgba(PURPLE)},
        "roulette_axle": {"color": _rgba((0.8, 0.8, 0.85))},
        "roulette_pointer": {"color": _rgba((1.0, 0.2, 0.2))},
    }


# UI. The curtains' group is scaled so that the game's curtain places (closed at local x -18
# and 18, open at -60 and 60) cover the screen, and clear it, from a 9:22 phone to a 3:4 tablet
# (the UI keeps its width on narrower screens and its height on wider ones): a curtain 42 wide
# closed at 18 covers -39..3 of the group, open at 60 lies beyond 39, and 39 x 1.9 = 74 passes
# the tablet's half width of 72; 140 high x 1.9 covers the tall phone's 264.
CURTAIN_SCALE = 1.9
CURTAIN_SIZE = (42.0, 140.0)
CURTAIN_OPEN_X = 60.0
# Velvet in folds, rendered from a model (tools/content/models/curtain.py).
CURTAIN_TEXTURE = "ui/curtain"


def _sprite(size, colour, texture="ui/white"):
    return comp("UISprite", texture=texture, size=[float(size[0]), float(size[1])],
                color=_rgba(colour[:3], colour[3] if len(colour) > 3 else 1.0))


def _label(text, size, colour=(1.0, 0.85, 0.2), box=None):
    """`box`: the room the text has; it shrinks, wraps, then ends in "..." to stay inside.
    A shadow keeps it readable over the coins and the turning light."""
    c = comp("UILabel", text=text, characterSize=float(size), color=_rgba(colour),
             shadow=[0.0, 0.0, 0.0, 0.85])
    if box:
        c["box"] = [float(box[0]), float(box[1])]
    return c


def jackpot_event():
    """In front of the jackpot's result panel, behind the message window."""
    curtains = node("curtains", scale=(CURTAIN_SCALE, CURTAIN_SCALE, 1.0), children=[
        node("cur_l", pos=(-CURTAIN_OPEN_X, 0, 0), active=False,
             comps=[_sprite(CURTAIN_SIZE, (1, 1, 1), texture=CURTAIN_TEXTURE)]),
        node("cur_r", pos=(CURTAIN_OPEN_X, 0, 0), active=False,
             comps=[_sprite(CURTAIN_SIZE, (1, 1, 1), texture=CURTAIN_TEXTURE)]),
    ])
    # The banner starts above the screen and zooms to its group's origin, in front of the
    # curtains.
    banner = node("banner", pos=(0, 58, -0.5), children=[
        node("evt_jackpot", pos=(0, 50, 0), active=False, comps=[_label("JACKPOT", 8, box=(100, 12)),
                                                           strindex.comp_for("JackpotBanner")])])
    chance = node("evt_rolle", pos=(0, 78, -0.5), active=False,
                  comps=[_label("ROULETTE CHANCE", 5, (1.0, 1.0, 1.0), box=(100, 8)),
                         strindex.comp_for("RouletteChance")])
    return node("JackEvent", pos=(0, 0, -1.6), children=[curtains, banner, chance])


def jack_panel(comps=()):
    """The roulette's result below the drum: a turning light behind the heading and the prize."""
    return node("JackPanel", pos=(0, -45, -1.2), active=False, comps=list(comps), children=[
        node("rotatelight", pos=(0, 0, 0.1), comps=[_sprite((70, 70), (1, 0.9, 0.4, 0.8),
                                                            texture="ui/rays")]),
        node("jackpottext1", pos=(0, 8, -0.1), comps=[_label("", 8, box=(90, 11))]),
        node("jackpottext2", pos=(0, -6, -0.1), comps=[_label("", 6, (1, 1, 1), box=(90, 11))]),
    ])
