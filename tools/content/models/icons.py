"""Figure pictures rendered from the animal models with Cycles on the CPU: ten 128 x 128 cells
in eMonsterIndex order on a transparent ground, written side by side into
tools/content/models/figure_renders.png, which tools/content/tex_figures.py packs into the
menu's sheet (textures/ui/figures.png). Called by build_all.py with each animal still in the
scene; Debian's Cycles has no denoiser, so it is off, and a fixed seed and sample count make
the render the same every time."""

import math
import os

import bpy
import numpy as np

CELL = 128
ATLAS = 512
PER_ROW = ATLAS // CELL
SAMPLES = 48


def setup(scene, height):
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = SAMPLES
    scene.cycles.use_denoising = False
    scene.cycles.seed = 1
    scene.render.film_transparent = True
    scene.render.resolution_x = scene.render.resolution_y = CELL
    scene.render.resolution_percentage = 100
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGBA"
    scene.view_settings.view_transform = "Standard"
    cam = bpy.data.objects.new("icon_camera", bpy.data.cameras.new("icon_camera"))
    scene.collection.objects.link(cam)
    cam.data.type = "ORTHO"
    cam.data.ortho_scale = height * 1.08
    # the models face +y (the game's camera); a little from above, as the rail is seen
    cam.location = (0, 10, height * 0.5 + 1.2)
    cam.rotation_euler = (math.radians(83), 0, math.pi)
    scene.camera = cam
    sun = bpy.data.objects.new("icon_sun", bpy.data.lights.new("icon_sun", "SUN"))
    sun.data.energy = 3.5
    sun.rotation_euler = (math.radians(-40), math.radians(25), math.radians(160))
    scene.collection.objects.link(sun)
    world = bpy.data.worlds.new("icon_world")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs[0].default_value = (1, 1, 1, 1)
    world.node_tree.nodes["Background"].inputs[1].default_value = 0.9
    scene.world = world


def render(path, height, hide=()):
    scene = bpy.context.scene
    for o in hide:
        o.hide_render = True
    setup(scene, height)
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)


def pixels(path):
    img = bpy.data.images.load(path)
    px = np.array(img.pixels[:], dtype=np.float32).reshape(CELL, CELL, 4)
    bpy.data.images.remove(img)
    return px  # rows from the bottom, as Blender keeps them


def strip(cell_paths, out_path):
    """The renders side by side in the order given, one 128 x 128 cell each, for
    tools/content/tex_figures.py and tex_items.py to pack into the sheets."""
    sheet = np.zeros((CELL, CELL * len(cell_paths), 4), dtype=np.float32)
    for i, path in enumerate(cell_paths):
        sheet[:, i * CELL:(i + 1) * CELL] = pixels(path)
    img = bpy.data.images.new("figure_renders", sheet.shape[1], CELL, alpha=True)
    img.pixels = sheet.ravel().tolist()
    img.filepath_raw = out_path
    img.file_format = "PNG"
    img.save()
