"""Figure icons rendered from the animal models with Cycles on the CPU, packed into one atlas:
assets/textures/ui/figures.png, 512 x 512, ten 128 x 128 cells in eMonsterIndex order and an
eleventh "locked" picture (the panda's silhouette), on a transparent ground. Called by
build_all.py with each animal still in the scene; Debian's Cycles has no denoiser, so it is
off, and the sample count is fixed so a render is the same every time up to noise.

Regions, from the atlas's top-left corner: cell i at ((i % 4) * 128, (i // 4) * 128)."""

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


def atlas(cell_paths, out_path):
    """Cells in order, then the locked picture: the first cell's shape in a flat dark blue."""
    sheet = np.zeros((ATLAS, ATLAS, 4), dtype=np.float32)
    cells = [pixels(p) for p in cell_paths]
    locked = cells[0].copy()
    locked[..., 0:3] = np.array([0.16, 0.18, 0.32], dtype=np.float32)
    cells.append(locked)
    for i, px in enumerate(cells):
        col, row = i % PER_ROW, i // PER_ROW
        y0 = ATLAS - (row + 1) * CELL  # Blender's rows run from the bottom
        sheet[y0:y0 + CELL, col * CELL:(col + 1) * CELL] = px
    img = bpy.data.images.new("figures_atlas", ATLAS, ATLAS, alpha=True)
    img.pixels = sheet.ravel().tolist()
    img.filepath_raw = out_path
    img.file_format = "PNG"
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    img.save()
