"""Builds the game's models in Blender and exports them as glTF binaries into assets/models/:
the ten animals (one file each, nodes "<Animal>" > "body", "hat", "crown", with the clips
walk, hit, die, idle and figure) and "headwear.glb" (the hat and crown the field draws); and
the figure pictures, rendered from the animals with Cycles (icons.py) for the menu's sheet;
the item and locked pictures, rendered from toys modelled in items.py; "cabinet.glb"
(cabinet.py: the cabinet's body "cabinet" and its lamps "cabinet/marquee"), "roulette.glb"
(drum.py: the roulette's "drum") and the curtains' velvet, rendered from its model
(curtain.py) into textures/ui/curtain.png.

Run headless from the repository root (Debian's blender and python3-numpy):
    blender -b --factory-startup -noaudio --python tools/content/models/build_all.py -- "$PWD"
Names after the root build only those parts: cabinet, drum, curtain, animals (the animals,
the headwear and the figure pictures).

Style: rounded toy shapes with big heads and big eyes, flat colours from one small palette
texture (every part's uvs sit in the middle of its colour's cell), so an animal is one mesh
and one material, one draw call on the rail.

Space: a monster's "body" node in the game scene is scaled to its physics box, so the mesh
is modelled at real size inside that box and stored divided by it; the node carries the box
as its scale. The hat and crown are stored the same way for their nodes' scales."""

import math
import os
import sys

import bpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.dirname(HERE))  # tools/content: layout.py's numbers
sys.dont_write_bytecode = True
import animals  # noqa: E402
import cabinet  # noqa: E402
import curtain  # noqa: E402
import drum  # noqa: E402
import icons  # noqa: E402
import items  # noqa: E402
import palette  # noqa: E402

ARGS = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
ROOT = ARGS[0] if ARGS else os.getcwd()
ONLY = ARGS[1:]  # names of the parts to build ("cabinet", "animals"...); none: all
OUT = os.path.join(ROOT, "assets", "models")
TMP = os.path.join(ROOT, "build-content")  # the icons' single renders, before the atlas
FPS = 50  # every clip time of the game is a whole number of 0.02 s frames

# The scene's nodes, as the game scene places them (see tools/content/templates.py).
BODY_BOTTOM = 0.1
HAT_SCALE = (1.0, 0.12, 1.0)
CROWN_SCALE = (0.8, 0.6, 0.8)
DRUM_SCALE = (2 * cabinet.L.DRUM_RADIUS, cabinet.L.DRUM_HEIGHT / 2, 2 * cabinet.L.DRUM_RADIUS)

# Clips: engine Euler degrees (x, y, z) per key, as the field has always played them;
# smooth keys, sampled by the exporter at every frame.
CLIPS = {
    "idle": [(0.0, (0, 0, 0)), (0.4, (0, 0, 4)), (1.2, (0, 0, -4)), (1.6, (0, 0, 0))],
    "walk": [(0.0, (0, 0, 0)), (0.2, (-4, 0, 9)), (0.4, (0, 0, 0)), (0.6, (-4, 0, -9)),
             (0.8, (0, 0, 0))],
    "hit": [(0.0, (0, 0, 0)), (0.12, (-22, 0, 0)), (0.4, (0, 0, 0))],
    "die": [(0.0, (0, 0, 0)), (0.15, (-15, 0, 6)), (0.7, (-90, 0, 0))],
    "figure": [(0.0, (0, 0, 0)), (0.5, (0, 20, 0)), (1.5, (0, -20, 0)), (2.0, (0, 0, 0))],
}


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.frame_start = 0
    scene.frame_end = 100


def to_blender(engine_xyz):
    """Engine Euler degrees about (x, y, z) -> Blender radians: Blender is z-up and its front
    is -y; the exporter turns it into glTF and the game mirrors glTF's z."""
    ex, ey, ez = engine_xyz
    return (math.radians(-ex), math.radians(-ez), math.radians(-ey))


def joined(name, parts):
    bpy.ops.object.select_all(action="DESELECT")
    for p in parts:
        p.select_set(True)
    bpy.context.view_layer.objects.active = parts[0]
    if len(parts) > 1:
        bpy.ops.object.join()
    obj = bpy.context.view_layer.objects.active
    obj.name = name
    obj.data.name = name
    bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
    bpy.ops.object.shade_smooth()
    obj.data.use_auto_smooth = True
    obj.data.auto_smooth_angle = math.radians(50)
    return obj


def store_in_box(obj, box_blender):
    """Mesh divided by the node's scale, the node scaled back: real size on screen."""
    sx, sy, sz = box_blender
    for v in obj.data.vertices:
        v.co.x /= sx
        v.co.y /= sy
        v.co.z /= sz
    obj.scale = (sx, sy, sz)


def engine_box_to_blender(s):
    return (s[0], s[2], s[1])


def add_clips(root):
    root.animation_data_create()
    root.rotation_mode = "XYZ"
    for name, keys in CLIPS.items():
        action = bpy.data.actions.new(name)
        root.animation_data.action = action
        for t, rot in keys:
            root.rotation_euler = to_blender(rot)
            root.keyframe_insert("rotation_euler", frame=round(t * FPS))
        track = root.animation_data.nla_tracks.new()
        track.name = name
        track.strips.new(name, 0, action)
        root.animation_data.action = None
    root.rotation_euler = (0, 0, 0)


def export(path, objects):
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects:
        o.select_set(True)
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", use_selection=True, export_yup=True,
        export_apply=False, export_texcoords=True, export_normals=True,
        export_materials="EXPORT", export_colors=False, export_cameras=False,
        export_lights=False, export_extras=False, export_animations=True,
        export_force_sampling=True, export_nla_strips=True, export_def_bones=False,
        export_image_format="AUTO")


def headwear_parts(material):
    """The hat (a little top hat) and the crown, each at real size around its node."""
    hat = joined("hat", animals.hat(material))
    store_in_box(hat, engine_box_to_blender(HAT_SCALE))
    crown = joined("crown", animals.crown(material))
    store_in_box(crown, engine_box_to_blender(CROWN_SCALE))
    return hat, crown


def build_animal(kind, size):
    reset()
    material = palette.material()
    root = bpy.data.objects.new(kind.title, None)
    bpy.context.scene.collection.objects.link(root)
    body = joined("body", animals.build(kind.key, size, material))
    # Modelled facing Blender's front (-y); the game's camera looks at the rail from the
    # other side, so the figure turns round before it is stored.
    body.rotation_euler = (0, 0, math.pi)
    bpy.ops.object.transform_apply(location=False, rotation=True, scale=False)
    store_in_box(body, engine_box_to_blender(size))
    body.location = (0, 0, BODY_BOTTOM + size[1] / 2)
    hat, crown = headwear_parts(material)
    top = BODY_BOTTOM + size[1]
    hat.location = (0, 0, top + 0.12)
    crown.location = (0, 0, top)
    for child in (body, hat, crown):
        child.parent = root
    add_clips(root)
    export(os.path.join(OUT, kind.key + ".glb"), [root, body, hat, crown])
    # the figure's icon: the same model, in its hat
    icon = os.path.join(TMP, kind.key + ".png")
    icons.render(icon, top + 0.45, hide=[crown])
    return icon


def build_headwear():
    reset()
    material = palette.material()
    hat, crown = headwear_parts(material)
    export(os.path.join(OUT, "headwear.glb"), [hat, crown])


def build_cabinet():
    """The cabinet's body and its lamps, one mesh each, in field coordinates."""
    reset()
    paint = palette.material("cabinet_paint", "cabinet_paint", cabinet.PAINT)
    glow = palette.material("cabinet_lamps", "cabinet_lamps", cabinet.LAMPS, glow=True)
    body_parts, lamp_parts = cabinet.build(paint, glow)
    body = joined("cabinet", body_parts)
    lamps = joined("marquee", lamp_parts)
    for part in (body, lamps):
        cabinet.fit_to_camera(part)
    lamps.parent = body
    export(os.path.join(OUT, "cabinet.glb"), [body, lamps])


def build_drum():
    """The roulette's drum, stored in its node's box as the animals are."""
    reset()
    paint = palette.material("drum_paint", "drum_paint", drum.COLOURS)
    body = joined("drum", drum.build(paint))
    store_in_box(body, engine_box_to_blender(DRUM_SCALE))
    export(os.path.join(OUT, "roulette.glb"), [body])


def wanted(name):
    return not ONLY or name in ONLY


def main():
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(TMP, exist_ok=True)
    if wanted("cabinet"):
        build_cabinet()
        print("model cabinet")
    if wanted("drum"):
        build_drum()
        print("model drum")
    if wanted("curtain"):
        curtain.render(os.path.join(ROOT, "assets", "textures", "ui", "curtain.png"))
        print("curtain")
    if not wanted("animals"):
        return
    cells = []
    for kind in animals.KINDS:
        cells.append(build_animal(kind, kind.size))
        print("model", kind.key)
    build_headwear()
    print("model headwear")
    reset()
    icons.strip(cells, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                    "figure_renders.png"))
    print("figure renders")
    cells = items.render_all(reset, TMP)
    reset()
    icons.strip(cells, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                    "item_renders.png"))
    print("item renders")


main()
