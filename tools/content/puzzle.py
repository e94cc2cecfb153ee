"""The jewel puzzle's objects: the machine "/jewelmachine" with its drop points "d0".."d3" and
jewel sprites "j0".."j15", the door "/door" in front of the board, and the result line of the
play panel ("puzzlehit" with its text "msg"). Coordinates are in layout.py; the sheet of
jewel pictures is textures/puzzle/jewels.png (jewels.py)."""

import jewels
import ui_atlas
import layout as L
from nodes import comp, node

SHEET = "puzzle/jewels"
# Jewels and the door slide in and out behind the frame's edges: only what lies inside it shows.
FRAME = "/jewelmachine/frame"
ROTATION = (L.CAMERA_PITCH, 180.0, 0.0)  # facing the main camera


def cell(i):
    """Local centre of cell i: column i % 4 left to right, row i // 4 top to bottom."""
    x, y = i % 4, i // 4
    return ((x - 1.5) * L.BOARD_CELL, (1.5 - y) * L.BOARD_CELL, 0.0)


def _sprite(size, colour, texture="ui/white", **extra):
    c = comp("UISprite", texture=texture, size=[float(size[0]), float(size[1])],
             color=[float(v) for v in colour])
    c.update(extra)
    return c


def jewel_machine():
    drops = [node(f"d{k}", pos=((k - 1.5) * L.BOARD_CELL, L.BOARD_DROP_Y, 0.0))
             for k in range(4)]
    units = [node(f"j{i}", pos=cell(i), comps=[_sprite(
        (2, 2), (1, 1, 1, 1), texture=SHEET, pixelDimensions=[jewels.TILE, jewels.TILE],
        tilesPerRow=jewels.PER_ROW, visible=False, clipTo=FRAME)]) for i in range(16)]
    board = 4 * L.BOARD_CELL + 0.6
    back = node("back", pos=(0, 0, 0.1), comps=[_sprite((board, board), (0.1, 0.08, 0.2, 0.9))])
    frame = node("frame", pos=(0, 0, 0.15),
                 comps=[_sprite((board + 0.5, board + 0.5), (0.85, 0.65, 0.2, 1.0))])
    return node("jewelmachine", pos=L.ui_to_world(*L.BOARD_UI_CENTRE, L.BOARD_DEPTH),
                rot=ROTATION, scale=L.board_scale(), children=[frame, back, *drops, *units])


def door():
    """Closed over the board when the machine is idle. The panel's rest pose is open (slid off
    to the right); a show opens it, a dismiss closes it, and it starts closed."""
    depth = L.BOARD_DEPTH - 0.05
    ux, uy = L.BOARD_UI_CENTRE
    closed = L.ui_to_world(ux, uy, depth)
    opened = L.ui_to_world(ux + L.DOOR_OPEN_UI, uy, depth)
    back = [c - o for c, o in zip(closed, opened)]
    board = 4 * L.BOARD_CELL + 0.6
    return node("door", pos=opened, rot=ROTATION, scale=L.board_scale(), comps=[
        comp("UIPanel", showTime=0.3, dismissTime=0.3, showOffset=back, dismissOffset=back,
             fade=False, startHidden=True, realTime=False, easeType="easeOutQuad"),
        _sprite((board, board), (0.55, 0.3, 0.15, 1.0), clipTo=FRAME),
    ], children=[
        node("stripe", pos=(0, 0, -0.05),
             comps=[_sprite((board * 0.9, 0.6), (0.9, 0.7, 0.2, 1), clipTo=FRAME)]),
        node("knob", pos=(-board * 0.38, 0, -0.05),
             comps=[_sprite((0.7, 0.7), (1, 0.9, 0.4, 1), clipTo=FRAME)]),
        # Three jewels on the closed door say what lies behind it.
        *[node(f"sign{n}", pos=((n - 1) * 2.4, 2.3, -0.05), comps=[_sprite(
            (1.9, 1.9), (1, 1, 1, 1), texture=SHEET,
            lowerLeftPixel=[jewels.TILE * (k % 4), jewels.TILE * (k // 4 + 1) - 1],
            pixelDimensions=[jewels.TILE, jewels.TILE], clipTo=FRAME)])
          for n, k in enumerate((0, 5, 4))],
    ])


# The result line's backing: a dark plate the text stays inside, right edge at the line's place.
RESULT_BACK = (46.0, 8.0)


def result_line(comps):
    """Below the board, its right edge at the design box's: the results join on one plate,
    shrinking, then wrapping onto a second line, before they would leave it."""
    panel = comp("UIPanel", showTime=0.25, showScale=0.6, dismissTime=0.3, realTime=False)
    w, h = RESULT_BACK
    return node("puzzlehit", pos=(53.0, 10.0, 0.0), comps=[panel, *comps], children=[
        node("back", pos=(-w / 2, 0.0, 0.0), comps=[
            _sprite(RESULT_BACK, (0.08, 0.06, 0.16, 0.95),
                    **ui_atlas.sprite("panel"))]),
        node("msg", pos=(-1.5, 0.0, -0.1), comps=[
            comp("UILabel", text="", characterSize=3.5, color=[1.0, 0.95, 0.5, 1.0],
                 alignment="right", box=[w - 3.0, h - 1.5], shadow=[0.0, 0.0, 0.0, 0.85])])])
