"""The title artwork, one picture per artwork language: assets/textures/ui/title_{en,ko,cn,tw}.png
(1024 x 512, transparent around the sign). The game's name in that language, in extruded gold
letters on a purple sign with a gold rim, between a few tumbling coins. Rendered with Blender's
Cycles on the CPU; the output is committed, so the build never runs this.
Run: blender -b --factory-startup -P tools/content/gen_title_art.py"""

import math
import pathlib

import bpy

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "textures" / "ui"
FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
# The game's name as the string table of each language gives it (GameTitleName).
TITLES = {
    "en": ["Monster", "Coin Pusher"],
    "ko": ["몬스터", "코인 푸셔"],
    "cn": ["怪物推币机"],
    "tw": ["怪物推幣機"],
}
WIDTH, HEIGHT = 1024, 512
GOLD = (1.0, 0.72, 0.12, 1.0)
SIGN = (0.16, 0.03, 0.3, 1.0)
OUTLINE = (0.08, 0.02, 0.12, 1.0)


def material(name, colour, metallic=0.0, rough=0.4, glow=0.0):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = colour
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = rough
    if glow > 0.0:
        bsdf.inputs["Emission"].default_value = colour
        bsdf.inputs["Emission Strength"].default_value = glow
    return m


def clear():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def setup_render():
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = 48
    scene.cycles.use_denoising = False
    scene.render.resolution_x = WIDTH
    scene.render.resolution_y = HEIGHT
    scene.render.film_transparent = True
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGBA"
    scene.view_settings.view_transform = "Standard"
    world = bpy.data.worlds.new("world")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.9, 0.9, 1.0, 1.0)
    world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.35
    scene.world = world
    cam_data = bpy.data.cameras.new("cam")
    cam_data.type = "ORTHO"
    cam_data.ortho_scale = 10.0
    cam = bpy.data.objects.new("cam", cam_data)
    cam.location = (0.0, 0.0, 10.0)
    scene.collection.objects.link(cam)
    scene.camera = cam
    sun_data = bpy.data.lights.new("sun", "SUN")
    sun_data.energy = 2.5
    sun = bpy.data.objects.new("sun", sun_data)
    sun.rotation_euler = (math.radians(20), math.radians(-15), 0.0)
    scene.collection.objects.link(sun)


def add_sign():
    bpy.ops.mesh.primitive_cube_add(size=1.0, location=(0, 0, -0.3))
    sign = bpy.context.object
    sign.scale = (9.0, 3.6, 0.3)
    bevel = sign.modifiers.new("round", "BEVEL")
    bevel.width = 0.08
    bevel.segments = 4
    sign.data.materials.append(material("sign", SIGN, rough=0.5))
    bpy.ops.mesh.primitive_cube_add(size=1.0, location=(0, 0, -0.45))
    rim = bpy.context.object
    rim.scale = (9.4, 4.0, 0.3)
    rim.data.materials.append(material("rim", GOLD, metallic=0.8, rough=0.3))


def add_coins():
    gold = material("coin", GOLD, metallic=0.3, rough=0.3, glow=0.2)
    for x, y, tilt, r in ((-4.3, 1.9, 30, 0.55), (4.4, 1.8, -35, 0.6), (-4.0, -1.9, -20, 0.45),
                          (4.1, -2.0, 25, 0.5)):
        bpy.ops.mesh.primitive_cylinder_add(vertices=48, radius=r, depth=0.14,
                                            location=(x, y, 0.6))
        coin = bpy.context.object
        coin.rotation_euler = (math.radians(tilt), math.radians(tilt * 0.6), 0.0)
        coin.data.materials.append(gold)


def add_text(lines):
    font = bpy.data.fonts.load(FONT)
    gold = material("letters", GOLD, metallic=0.5, rough=0.3, glow=0.25)
    dark = material("outline", OUTLINE, rough=0.8)
    n = len(lines)
    size = 2.6 if n == 1 else 2.2
    for i, line in enumerate(lines):
        y = (n - 1) * 0.95 - i * 1.9
        # A dark, fatter copy behind the letters outlines them against the sign.
        for kind, mat, bevel, z in (("fill", gold, 0.03, 0.2), ("edge", dark, 0.11, 0.0)):
            curve = bpy.data.curves.new(f"{kind}{i}", "FONT")
            curve.body = line
            curve.font = font
            curve.size = size
            curve.align_x = "CENTER"
            curve.align_y = "CENTER"
            curve.extrude = 0.08
            curve.bevel_depth = bevel
            obj = bpy.data.objects.new(f"{kind}{i}", curve)
            obj.location = (0.0, y, z)
            obj.data.materials.append(mat)
            bpy.context.scene.collection.objects.link(obj)
            # Long names are squeezed to fit the sign.
            bpy.context.view_layer.update()
            width = obj.dimensions.x
            if width > 8.0:
                obj.scale = (8.0 / width, 8.0 / width, 1.0)


def render(lang, lines):
    clear()
    setup_render()
    add_sign()
    add_coins()
    add_text(lines)
    bpy.context.scene.render.filepath = str(OUT / f"title_{lang}.png")
    bpy.ops.render.render(write_still=True)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for lang, lines in TITLES.items():
        render(lang, lines)


main()
