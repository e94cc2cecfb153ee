"""The cabinet "/house": table, pusher, back wall, rail, side walls, edge detectors and the
catcher that ends missed shots."""

import layout as L
from nodes import comp, node, renderer, solid_box, visual_box

FT = L.FLOOR_TOP


def floor():
    lo = (-L.FIELD_HALF_X, FT - 1.0, L.FIELD_BACK_Z)
    hi = (L.FIELD_HALF_X, FT, L.FIELD_FRONT_Z)
    return solid_box("bottom", lo, hi, material="pm_bottom_def",
                     mesh_material="Materials/house_bottom")


def pusher_pose(face_z):
    return (0.0, FT + L.PUSHER_HEIGHT / 2, face_z - L.PUSHER_LENGTH / 2)


def pusher():
    # Kinematic: its animation moves it inside each physics step, so coins see a smooth push.
    return node("pusher", pos=pusher_pose(L.PUSHER_FACE_BACK),
                scale=(2 * L.PUSHER_HALF_X, L.PUSHER_HEIGHT, L.PUSHER_LENGTH),
                comps=[renderer("box", "Materials/house_pusher"),
                       comp("BoxCollider"),
                       comp("RigidBody", isKinematic=True, useGravity=False),
                       comp("Animation", clip="clips/house/pusher", playAutomatically=False,
                            animatePhysics=True)])


def back_wall():
    lo = (-L.FIELD_HALF_X - 0.4, FT + L.PUSHER_HEIGHT + L.BACK_WALL_GAP, L.FIELD_BACK_Z)
    hi = (L.FIELD_HALF_X + 0.4, L.BACK_WALL_TOP, L.BACK_WALL_FACE)
    return solid_box("back", lo, hi, mesh_material="Materials/house_back")


def rail():
    # Drawn only: the monsters walk it by code, and shots must not end on it.
    return visual_box("rail", (-20.0, L.RAIL_Y - 0.2, L.RAIL_Z - 0.6),
                      (20.0, L.RAIL_Y, L.RAIL_Z + 0.6), "Materials/house_rail")


def side_walls():
    def wall(name, sign):
        x0 = sign * (L.SIDE_WALL_X - L.SIDE_WALL_THICK / 2)
        x1 = sign * (L.SIDE_WALL_X + L.SIDE_WALL_THICK / 2)
        return solid_box(name, (min(x0, x1), FT - 0.6, L.GUARD_END),
                         (max(x0, x1), FT + 1.2, L.FIELD_FRONT_Z),
                         mesh_material="Materials/house_wall")

    # Starts lowered; the side controller hides the walls and raises them with "side_up".
    return node("side", pos=(0, L.SIDE_WALL_DOWN, 0),
                comps=[comp("RigidBody", isKinematic=True, useGravity=False),
                       comp("Animation", clip="clips/house/side_up",
                            clips=["clips/house/side_dn"], playAutomatically=False,
                            animatePhysics=True)],
                children=[wall("wall_l", 1), wall("wall_r", -1)])


def guards():
    """Fixed side walls from the back of the table to GUARD_END."""
    out = []
    for name, sign in (("guard_l", 1), ("guard_r", -1)):
        x0, x1 = sign * L.FIELD_HALF_X, sign * (L.FIELD_HALF_X + L.GUARD_THICK)
        out.append(solid_box(name, (min(x0, x1), FT, L.FIELD_BACK_Z),
                             (max(x0, x1), FT + L.GUARD_HEIGHT, L.GUARD_END),
                             mesh_material="Materials/house_wall"))
    return out


def detectors(detector_comps):
    """The front edge "hit_ok" pays; the side detectors, lower so that a coin going over a
    front corner meets "hit_ok" first, lose what falls on them."""
    top = L.DETECTOR_TOP
    front = solid_box("hit_ok", (-L.FIELD_HALF_X, top - 1.0, L.FIELD_FRONT_Z + 0.05),
                      (L.FIELD_HALF_X, top, 12.0), comps=detector_comps)
    side_top = top - 0.6
    left = solid_box("hit_side_l", (L.SIDE_DETECTOR_INNER, side_top - 1.0, L.FIELD_BACK_Z),
                     (9.0, side_top, 12.0), comps=detector_comps)
    right = solid_box("hit_side_r", (-9.0, side_top - 1.0, L.FIELD_BACK_Z),
                      (-L.SIDE_DETECTOR_INNER, side_top, 12.0), comps=detector_comps)
    back = solid_box("hit_back", (-L.FIELD_HALF_X - 0.4, L.BACK_WALL_TOP, L.FIELD_BACK_Z),
                     (L.FIELD_HALF_X + 0.4, L.BACK_WALL_TOP + 0.05, L.BACK_WALL_FACE),
                     comps=detector_comps)
    lost = solid_box("hit_lost", (-400.0, L.LOST_FLOOR_TOP - 1.0, -400.0),
                     (400.0, L.LOST_FLOOR_TOP, 400.0), comps=detector_comps)
    return [front, left, right, back, lost]


def shot_catcher():
    # Every shot that passes the monsters ends here, behind the rail (a miss).
    return solid_box("shotcatch", (-40.0, L.RAIL_Y, L.RAIL_Z - 4.0), (40.0, 22.0, L.RAIL_Z - 3.0),
                     trigger=True)


def cabinet():
    """Frame, dressed front, the tray that catches what falls over the front edge, the ledges
    beside it that carry the flowers and the lit sign on top: looks only, no colliders. One
    model (tools/content/models/cabinet.py) draws the painted parts on this node and the lamps
    on "marquee"; the parts' own nodes keep their places. It reaches below the bottom of the
    screen, so the cabinet stands on something."""
    outer = L.FIELD_HALF_X + 2.0
    low = FT - 8.0
    return node("cabinet", comps=[renderer("models/cabinet#cabinet", "")], children=[
        node("marquee", comps=[renderer("models/cabinet#marquee", "")]),
        place("frame_l", (L.FIELD_HALF_X + 0.3, low, L.FIELD_BACK_Z),
              (L.FIELD_HALF_X + 0.8, L.BACK_WALL_TOP, L.FIELD_FRONT_Z + 1.0)),
        place("frame_r", (-L.FIELD_HALF_X - 0.8, low, L.FIELD_BACK_Z),
              (-L.FIELD_HALF_X - 0.3, L.BACK_WALL_TOP, L.FIELD_FRONT_Z + 1.0)),
        place("front", (-outer, low, 9.5), (outer, FT - 0.6, 10.0)),
        # Its top level with the front detector's, so a paid coin vanishes as it lands.
        place("tray", (-L.FIELD_HALF_X - 0.3, low, L.FIELD_FRONT_Z),
              (L.FIELD_HALF_X + 0.3, L.DETECTOR_TOP, 9.5)),
        place("ledge_l", (L.FIELD_HALF_X + 0.8, low, L.FIELD_FRONT_Z), (outer, FT, 9.5)),
        place("ledge_r", (-outer, low, L.FIELD_FRONT_Z), (-L.FIELD_HALF_X - 0.8, FT, 9.5)),
    ])


def place(name, lo, hi):
    """A part's place in the cabinet, drawn by the cabinet's model."""
    centre = [(a + b) / 2 for a, b in zip(lo, hi)]
    size = [b - a for a, b in zip(lo, hi)]
    return node(name, pos=centre, scale=size)


def flower(name, x):
    return node(name, pos=(x, FT, L.FIELD_FRONT_Z + 1.3),
                comps=[comp("Animation", clip="clips/house/flower", playAutomatically=False)],
                children=[
                    node("stem", pos=(0, 0.5, 0), scale=(0.08, 0.5, 0.08),
                         comps=[renderer("cylinder", "Materials/flower_stem")]),
                    node("bloom", pos=(0, 1.05, 0), scale=0.45,
                         comps=[renderer("sphere", "Materials/flower_bloom")]),
                ])


def house(detector_comps=(), bottom_comps=(), side_comps=()):
    b = floor()
    b["components"] += list(bottom_comps)
    s = side_walls()
    s["components"] += list(side_comps)
    return node("house", children=[
        b, pusher(), back_wall(), *guards(), rail(), s, *detectors(list(detector_comps)), shot_catcher(),
        cabinet(), flower("flower1", L.FIELD_HALF_X + 1.2), flower("flower2", -L.FIELD_HALF_X - 1.2),
    ])
