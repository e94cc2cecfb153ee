"""Materials (assets/materials/<name>.json) and animation clips (assets/clips/**) of the game
scene. Render materials are named "Materials/<name>" in the scene and by the game; friction
materials "material/<name>" or "<name>"; every one of them is the file
assets/materials/<name>.json (the folder prefix before the name is dropped)."""

import layout as L
from templates import ITEMS, MONSTERS

WHITE = (1.0, 1.0, 1.0)


def rgba(c, a=1.0):
    return [float(c[0]), float(c[1]), float(c[2]), float(a)]


# The coin materials by GameManager's index (0..8), then the coin's own.
COIN_COLOURS = {
    "coin_2coin": (0.75, 0.8, 0.95),
    "coin_10xp": (0.45, 0.9, 0.45),
    "coin_30xp": (0.7, 0.45, 0.95),
    "coin_wall": (0.6, 0.6, 0.65),
    "coin_shower": (0.4, 0.85, 1.0),
    "coin_ice": (0.8, 0.95, 1.0),
    "coin_q": (1.0, 0.4, 0.8),
    "coin_5coin": (1.0, 0.6, 0.15),
    "coin_10coin": (1.0, 0.9, 0.1),
}
COIN_DEF = (1.0, 0.78, 0.25)


def render_materials():
    m = {"coin_def": {"color": rgba(COIN_DEF)}}
    for name, c in COIN_COLOURS.items():
        m[name] = {"color": rgba(c)}
    m["monhit"] = {"color": rgba((1.0, 0.35, 0.35))}
    m["house_bottom"] = {"mainTexture": "house/bottom"}
    m["house_rail"] = {"textures": {"_MainTex": {"texture": "house/rail", "scale": [8, 1]}}}
    m["house_pusher"] = {"color": rgba((0.8, 0.75, 0.7))}
    m["house_back"] = {"color": rgba((0.35, 0.3, 0.45))}
    m["house_wall"] = {"color": rgba((0.7, 0.85, 1.0), 0.5)}
    m["house_cabinet"] = {"color": rgba((0.5, 0.15, 0.2))}
    m["flower_stem"] = {"color": rgba((0.2, 0.6, 0.2))}
    m["flower_bloom"] = {"color": rgba((1.0, 0.5, 0.7))}
    m["cloud"] = {"color": rgba(WHITE, 0.9)}
    m["shot_heart"] = {"color": rgba((1.0, 0.3, 0.5))}
    m["crown"] = {"color": rgba((1.0, 0.85, 0.2))}
    m["hat"] = {"color": rgba((0.2, 0.2, 0.6))}
    m["jewel"] = {"color": rgba((0.3, 0.95, 1.0))}
    m["lifebar_back"] = {"color": rgba((0.1, 0.1, 0.1))}
    m["lifebar_fill"] = {"color": rgba((0.9, 0.15, 0.15))}
    for name, _, colour in MONSTERS:
        m[f"mon_{name}"] = {"color": rgba(colour)}
    for name, colour in ITEMS:
        m[f"item_{name}"] = {"color": rgba(colour)}
    return m


def friction_materials():
    return {
        "pm_bottom_def": {"dynamicFriction": 0.4, "staticFriction": 0.5, "bounciness": 0.0},
        # Minimum wins over the coins' average, so coins on ice slide whatever their own value.
        "pm_bottom_ice": {"dynamicFriction": 0.05, "staticFriction": 0.05, "bounciness": 0.0,
                          "frictionCombine": "minimum"},
    }


def curve(prop, keys, path="", interp="smooth"):
    c = {"path": path, "property": prop, "interp": interp, "keys": keys}
    if not path:
        del c["path"]
    return c


def clip(name, length, wrap, curves):
    return {"name": name, "length": float(length), "wrap": wrap, "curves": curves}


def house_clips():
    def pose(face):
        x, y, z = (0.0, L.FLOOR_TOP + L.PUSHER_HEIGHT / 2, face - L.PUSHER_LENGTH / 2)
        return [x, y, z]

    half = L.PUSHER_PERIOD / 2
    back, front = pose(L.PUSHER_FACE_BACK), pose(L.PUSHER_FACE_FRONT)
    pusher = clip("pusher", L.PUSHER_PERIOD, "loop", [curve("position", [
        [0.0, *back], [half, *front], [L.PUSHER_PERIOD, *back]])])
    down, up = [0.0, L.SIDE_WALL_DOWN, 0.0], [0.0, 0.0, 0.0]
    t = L.SIDE_WALL_TIME
    side_up = clip("side_up", t, "once", [curve("position", [[0.0, *down], [t, *up]])])
    side_dn = clip("side_dn", t, "once", [curve("position", [[0.0, *up], [t, *down]])])
    flower = clip("flower", 2.4, "loop", [curve("rotation", [
        [0.0, 0, 0, 0], [0.6, 0, 0, 8], [1.8, 0, 0, -8], [2.4, 0, 0, 0]])])
    return {"house/pusher": pusher, "house/side_up": side_up, "house/side_dn": side_dn,
            "house/flower": flower}


def monster_clips():
    """Rotation of the monster's root only: its position belongs to the rail walk and its scale
    to the boss, so every kind shares these clips."""
    def rot(keys):
        return [curve("rotation", keys)]

    return {
        "monster/idle": clip("idle", 1.6, "loop", rot([
            [0.0, 0, 0, 0], [0.4, 0, 0, 4], [1.2, 0, 0, -4], [1.6, 0, 0, 0]])),
        "monster/walk": clip("walk", 0.8, "loop", rot([
            [0.0, 0, 0, 0], [0.2, 0, 0, 9], [0.6, 0, 0, -9], [0.8, 0, 0, 0]])),
        "monster/hit": clip("hit", 0.4, "once", rot([
            [0.0, 0, 0, 0], [0.12, -22, 0, 0], [0.4, 0, 0, 0]])),
        "monster/die": clip("die", 0.7, "once", rot([
            [0.0, 0, 0, 0], [0.15, -15, 0, 6], [0.7, -90, 0, 0]])),
    }


def coin_clips():
    """The coin's model only: the body's pose is physics' and its scale the coin type's."""
    s = [2 * L.COIN_RADIUS, L.COIN_HEIGHT / 2, 2 * L.COIN_RADIUS]

    def pop(name, k):
        return clip(name, 0.5, "once", [curve("scale", [
            [0.0, *s], [0.2, s[0] * k, s[1] * k, s[2] * k], [0.5, *s]], path="model")])

    shine = clip("coin_ani", 1.0, "once", [curve("color", [
        [0.0, *rgba(COIN_DEF)], [0.5, *rgba((1.0, 1.0, 0.85))], [1.0, *rgba(COIN_DEF)]],
        path="model")])
    return {"coin/coin_ani": shine, "coin/coin_5coin": pop("coin_5coin", 1.3),
            "coin/coin_big": pop("coin_big", 1.5)}


def all_clips():
    c = {}
    c.update(house_clips())
    c.update(monster_clips())
    c.update(coin_clips())
    return c
