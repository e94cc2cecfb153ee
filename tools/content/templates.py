"""Templates the game copies: coin, shot, ten monsters, ten figures, eight items, the crystal
and the monsters' life bar. They stand active, parked away from the field; the game manager
finds them at game start and hides them before the first physics step."""

import layout as L
from nodes import box_collider, comp, node, renderer

# eMonsterIndex order: name, body size (x, y, z), colour.
MONSTERS = [
    ("panda", (1.6, 1.9, 1.1), (0.95, 0.95, 0.95)),
    ("monkey", (1.6, 1.9, 1.1), (0.55, 0.35, 0.2)),
    ("pig", (1.7, 1.9, 1.2), (1.0, 0.65, 0.7)),
    ("sheep", (1.8, 2.0, 1.2), (0.95, 0.92, 0.8)),
    ("turtle", (1.9, 1.9, 1.3), (0.3, 0.65, 0.3)),
    ("owl", (1.7, 2.1, 1.1), (0.6, 0.5, 0.4)),
    ("bulldog", (1.9, 2.1, 1.3), (0.8, 0.65, 0.45)),
    ("horse", (1.8, 2.3, 1.2), (0.45, 0.28, 0.15)),
    ("rabbit", (1.6, 2.3, 1.1), (0.85, 0.85, 0.9)),
    ("parrot", (1.7, 2.4, 1.1), (0.9, 0.2, 0.2)),
]

# eGameItem order: name, colour of its box.
ITEMS = [
    ("ice", (0.6, 0.9, 1.0)),
    ("wall", (0.6, 0.6, 0.65)),
    ("unlimited", (1.0, 0.4, 0.6)),
    ("multishot", (1.0, 0.6, 0.1)),
    ("doubleshot", (0.9, 0.3, 0.9)),
    ("lucky", (0.3, 0.9, 0.3)),
    ("randomitem", (0.5, 0.4, 1.0)),
    ("doublecoin", (1.0, 0.85, 0.2)),
]


def park(i):
    """Out of the field and of every camera until the game hides the template."""
    return (60.0 + 4.0 * i, -40.0, 0.0)


def coin(script_comps=()):
    return node("coin", pos=park(0), comps=[
        comp("RigidBody", mass=L.COIN_MASS),
        comp("CylinderCollider", radius=L.COIN_RADIUS, height=L.COIN_HEIGHT,
             margin=L.COIN_MARGIN),
        # Clips colour and pop the model only: the body's pose and scale belong to physics and
        # to the coin's type.
        comp("Animation", clip="clips/coin/coin_ani",
             clips=["clips/coin/coin_5coin", "clips/coin/coin_big"], playAutomatically=False),
        *script_comps,
    ], children=[
        node("model", scale=(2 * L.COIN_RADIUS, L.COIN_HEIGHT / 2, 2 * L.COIN_RADIUS),
             comps=[renderer("cylinder", "Materials/coin_def")]),
    ])


def shot(script_comps=()):
    d = 2 * L.SHOT_RADIUS
    return node("shotheart", pos=park(1), scale=d, comps=[
        renderer("sphere", "Materials/shot_heart"),
        comp("SphereCollider", radius=0.5, isTrigger=True),
        comp("RigidBody", mass=0.2, useGravity=False, constraints=112),
        *script_comps,
    ])


def monster_prefab():
    """"monster": the kind-0 look; every "/mon_k" instance overrides body size and colour."""
    return node("monster", comps=[
        comp("Animation", clip="clips/monster/idle",
             clips=["clips/monster/walk", "clips/monster/hit", "clips/monster/die"],
             playAutomatically=False),
    ], children=monster_parts(*MONSTERS[0][1:2], MONSTERS[0][0]))


# The models (tools/content/models/) draw with their own material: no material path. The
# crown comes from one file for every monster. The rail's hats stay the built-in disc: as a
# plain cylinder they join the field's other cylinders in one draw, where a model hat would be
# a draw of its own past the game scene's budget; figures wear the model's top hat.
HAT = "models/headwear#hat"
CROWN = "models/headwear#crown"


def body_mesh(kind):
    return f"models/{kind}#body"


def monster_parts(size, kind):
    top = L.MONSTER_BODY_BOTTOM + size[1]
    return [
        node("body", pos=(0, L.MONSTER_BODY_BOTTOM + size[1] / 2, 0), scale=size,
             comps=[renderer(body_mesh(kind), ""), box_collider(trigger=True)]),
        node("crown", pos=(0, top, 0), scale=(0.8, 0.6, 0.8),
             comps=[renderer(CROWN, "")]),
        node("hat", pos=(0, top + 0.12, 0), scale=(1.0, 0.12, 1.0),
             comps=[renderer("cylinder", "Materials/hat")]),
    ]


def monster_overrides(size, kind):
    parts = monster_parts(size, kind)
    return {p["name"]: {k: v for k, v in p.items() if k in ("position", "scale", "components")}
            for p in parts}


def monsters(script_comps=()):
    out = []
    for i, (name, size, _) in enumerate(MONSTERS):
        n = node(f"mon_{i}", prefab="monster", pos=park(2 + i),
                 overrides=monster_overrides(size, name))
        if script_comps:
            n["components"] = list(script_comps)
        out.append(n)
    return out


FIGURE_SIZE = (0.8, 1.0, 0.8)


def figure_prefab():
    sx, sy, sz = FIGURE_SIZE
    return node("figure_template", comps=[
        comp("RigidBody", mass=2.0),
        box_collider(size=FIGURE_SIZE, center=(0, sy / 2, 0)),
    ], children=[
        node("model", pos=(0, sy / 2, 0), scale=FIGURE_SIZE,
             comps=[renderer(body_mesh(MONSTERS[0][0]), "")]),
        node("crown", pos=(0, sy, 0), scale=(0.5, 0.4, 0.5),
             comps=[renderer(CROWN, "")]),
        node("hat", pos=(0, sy + 0.06, 0), scale=(0.6, 0.06, 0.6),
             comps=[renderer(HAT, "")]),
    ])


def figures(script_comps=()):
    out = []
    for i, (name, _, _) in enumerate(MONSTERS):
        n = node(f"sm{i}", prefab="figure", pos=park(12 + i), overrides={
            "model": {"components": [comp("MeshRenderer", mesh=body_mesh(name), material="")]}})
        if script_comps:
            n["components"] = list(script_comps)
        out.append(n)
    return out


ITEM_SIZE = (0.9, 0.6, 0.9)


def item_prefab():
    return node("item_template", comps=[
        comp("RigidBody", mass=1.0),
        box_collider(size=ITEM_SIZE),
    ], children=[
        node("model", scale=ITEM_SIZE, comps=[renderer("box", "Materials/item_ice")]),
    ])


def items(script_comps=()):
    out = []
    for i, (name, _) in enumerate(ITEMS):
        n = node(f"g{i + 1:03d}", prefab="item", pos=park(22 + i), overrides={
            "model": {"components": [comp("MeshRenderer", material=f"Materials/item_{name}")]}})
        if script_comps:
            n["components"] = list(script_comps)
        out.append(n)
    return out


def jewel(script_comps=()):
    n = node("jewel", prefab="item", pos=park(30), overrides={
        "model": {"scale": [0.7, 0.9, 0.7],
                  "components": [comp("MeshRenderer", mesh="sphere",
                                      material="Materials/jewel")]}})
    if script_comps:
        n["components"] = list(script_comps)
    return n


def monlife(bar_comps=()):
    """The life bar a monster gets a copy of, at this local offset above its feet. The bar
    stretches "fill" along x; both quads face the camera's side (+z)."""
    return node("monlife", pos=(0, L.LIFEBAR_Y, 0), comps=list(bar_comps), children=[
        node("back", scale=(1.6, 0.22, 1), comps=[renderer("quad", "Materials/lifebar_back")]),
        node("fill", pos=(0, 0, 0.01), scale=(1.5, 0.14, 1),
             comps=[renderer("quad", "Materials/lifebar_fill")]),
    ])
