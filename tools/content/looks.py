"""Materials (assets/materials/<name>.json) and animation clips (assets/clips/**) of the game
scene. Render materials are named "Materials/<name>" in the scene and by the game; friction
materials "material/<name>" or "<name>"; every one of them is the file
assets/materials/<name>.json (the folder prefix before the name is dropped)."""

import layout as L
from templates import ITEMS, MONSTERS

WHITE = (1.0, 1.0, 1.0)


def rgba(c, a=1.0):
    return [float(c[0]), float(c[1]), float(c[2]), float(a)]


# Shading of the cabinet's solid things: lit by the camera's key light, so faces and rims
# read as solid; glows, shots and flat markers stay unlit.
LIT = "Legacy Shaders/Diffuse"

# The coin materials by GameManager's index (0..8), then the coin's own. Each has its face
# picture (tools/content/tex_coins.py); the tint is white, so the shine clip can brighten it.
COIN_LOOKS = ["coin_2coin", "coin_10xp", "coin_30xp", "coin_wall", "coin_shower", "coin_ice",
              "coin_q", "coin_5coin", "coin_10coin"]
COIN_DEF = (1.0, 1.0, 1.0)
COIN_SHINE = (1.7, 1.6, 1.3)


def lit(texture=None, colour=WHITE, alpha=1.0, scale=None):
    m = {"shader": LIT, "color": rgba(colour, alpha)}
    if texture and scale:
        m["textures"] = {"_MainTex": {"texture": texture, "scale": scale}}
    elif texture:
        m["mainTexture"] = texture
    return m


def render_materials():
    m = {"coin_def": lit("coin/coin_def", COIN_DEF)}
    for name in COIN_LOOKS:
        m[name] = lit(f"coin/{name}")
    # A multiplier of the monster's own look while it flashes: brighter and warmer.
    m["monhit"] = {"color": rgba((2.3, 1.55, 1.45))}
    m["house_bottom"] = lit("house/bottom")
    m["house_rail"] = lit("house/rail", scale=[8, 1])
    m["house_pusher"] = lit("house/pusher")
    m["house_back"] = lit("house/back")
    m["house_wall"] = lit(colour=(0.7, 0.85, 1.0), alpha=0.5)
    m["flower_stem"] = lit(colour=(0.2, 0.6, 0.2))
    m["flower_bloom"] = lit(colour=(1.0, 0.5, 0.7))
    m["cloud"] = {"color": rgba(WHITE, 0.9)}
    m["shot_heart"] = {"color": rgba((1.0, 0.3, 0.5))}
    m["crown"] = lit(colour=(1.0, 0.85, 0.2))
    m["hat"] = lit(colour=(0.2, 0.2, 0.6))
    m["jewel"] = lit("item/jewel")
    m["lifebar_back"] = {"color": rgba((0.1, 0.1, 0.1))}
    m["lifebar_fill"] = {"color": rgba((0.9, 0.15, 0.15))}
    for name, _, _ in MONSTERS:
        m[f"mon_{name}"] = lit(f"monster/{name}")
    for name, _ in ITEMS:
        m[f"item_{name}"] = lit(f"item/{name}")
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
    to the boss, so every kind shares these clips. The motion is the models' own animation
    (tools/content/models/build_all.py puts the same clips in every animal's file); name, length,
    wrap and events stay here."""
    def model_clip(name, length, wrap):
        return {"name": name, "length": float(length), "wrap": wrap,
                "model": "models/panda", "animation": name, "root": "Panda"}

    return {
        "monster/idle": model_clip("idle", 1.6, "loop"),
        "monster/walk": model_clip("walk", 0.8, "loop"),
        "monster/hit": model_clip("hit", 0.4, "once"),
        "monster/die": model_clip("die", 0.7, "once"),
    }


def coin_clips():
    """The coin's model only: the body's pose is physics' and its scale the coin type's."""
    s = [2 * L.COIN_RADIUS, L.COIN_HEIGHT / 2, 2 * L.COIN_RADIUS]

    def pop(name, k):
        return clip(name, 0.5, "once", [curve("scale", [
            [0.0, *s], [0.2, s[0] * k, s[1] * k, s[2] * k], [0.5, *s]], path="model")])

    shine = clip("coin_ani", 1.0, "once", [curve("color", [
        [0.0, *rgba(COIN_DEF)], [0.5, *rgba(COIN_SHINE)], [1.0, *rgba(COIN_DEF)]],
        path="model")])
    return {"coin/coin_ani": shine, "coin/coin_5coin": pop("coin_5coin", 1.3),
            "coin/coin_big": pop("coin_big", 1.5)}


def all_clips():
    c = {}
    c.update(house_clips())
    c.update(monster_clips())
    c.update(coin_clips())
    return c
