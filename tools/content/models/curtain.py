"""The jackpot's curtains "cur_l" / "cur_r": a velvet drape in deep folds, shallower at the
top, with a gold band and fringe along its foot, modelled here and rendered front on by
Cycles on the CPU into assets/textures/ui/curtain.png (256 x 1024, drawn a little wider on
the sprites' 42 x 140). Both curtains show it; no fold gives away a side. Debian's Cycles has
no denoiser, so it is off; a fixed seed and sample count, no adaptive sampling and one thread
keep the render within a few steps of the last (tools/make_content.sh --check allows 6/255)."""

import math

import bpy

WIDTH, HEIGHT = 256, 1024
SIZE = (3.0, 12.0)        # Blender units across and up, the texture's shape
FOLDS = 5.5               # whole folds across the drape
SAMPLES = 32


def _material(name, colour, rough, sheen=0.0, metallic=0.0):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*colour, 1.0)
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Sheen"].default_value = sheen
    bsdf.inputs["Sheen Tint"].default_value = 0.2
    return m


def _drape(velvet):
    """The cloth: a sheet in x (across) and z (up), its folds in y (depth)."""
    w, h = SIZE
    nx, nz = 220, 24
    verts, faces = [], []
    for j in range(nz + 1):
        z = h * j / nz
        up = z / h
        # deeper folds at the foot than at the top
        amp = 0.18 + 0.14 * (1.0 - up)
        for i in range(nx + 1):
            u = i / nx
            x = (u - 0.5) * w * 1.08
            # folds of uneven width, as real cloth hangs
            phase = 2 * math.pi * FOLDS * u + 0.7 * math.sin(2 * math.pi * 1.3 * u + 0.4)
            y = amp * math.sin(phase) + 0.05 * math.sin(2.3 * phase + 1.0)
            verts.append((x, y, z))
    for j in range(nz):
        for i in range(nx):
            a = j * (nx + 1) + i
            faces.append((a, a + 1, a + nx + 2, a + nx + 1))
    mesh = bpy.data.meshes.new("drape")
    mesh.from_pydata(verts, [], faces)
    mesh.update()
    for poly in mesh.polygons:
        poly.use_smooth = True
    mesh.materials.append(velvet)
    obj = bpy.data.objects.new("drape", mesh)
    bpy.context.scene.collection.objects.link(obj)
    return obj


def _fringe(gold, tassel):
    w, _ = SIZE
    bpy.ops.mesh.primitive_cube_add(size=1.0, location=(0, -0.45, 0.55))
    band = bpy.context.active_object
    band.scale = (w * 1.1, 0.1, 0.28)
    band.data.materials.append(gold)
    bpy.ops.mesh.primitive_cube_add(size=1.0, location=(0, -0.47, 0.85))
    cord = bpy.context.active_object
    cord.scale = (w * 1.1, 0.08, 0.06)
    cord.data.materials.append(tassel)
    n = 26
    for k in range(n):
        x = (k + 0.5) / n * w * 1.04 - w * 0.52
        bpy.ops.mesh.primitive_cone_add(vertices=8, radius1=0.07, radius2=0.025, depth=0.4,
                                        location=(x, -0.45, 0.22), rotation=(math.pi, 0, 0))
        bpy.context.active_object.data.materials.append(tassel)


def render(path):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    velvet = _material("velvet", (0.45, 0.015, 0.05), 0.72, sheen=0.15)
    gold = _material("gold", (1.0, 0.70, 0.20), 0.35, metallic=0.8)
    tassel = _material("tassel", (0.95, 0.62, 0.15), 0.5, metallic=0.5)
    _drape(velvet)
    _fringe(gold, tassel)
    w, h = SIZE
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = SAMPLES
    scene.cycles.use_denoising = False
    scene.cycles.seed = 1
    # every pixel gets all its samples: adaptive stopping varies from run to run
    scene.cycles.use_adaptive_sampling = False
    # one thread: threads finishing in another order shift a few pixels by a few steps
    scene.render.threads_mode = "FIXED"
    scene.render.threads = 1
    scene.render.film_transparent = False
    scene.render.resolution_x, scene.render.resolution_y = WIDTH, HEIGHT
    scene.render.resolution_percentage = 100
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGB"
    scene.view_settings.view_transform = "Standard"
    cam = bpy.data.objects.new("curtain_camera", bpy.data.cameras.new("curtain_camera"))
    scene.collection.objects.link(cam)
    cam.data.type = "ORTHO"
    cam.data.ortho_scale = h
    cam.location = (0, -20, h / 2)
    cam.rotation_euler = (math.pi / 2, 0, 0)
    scene.camera = cam
    # a key light from the upper left, low enough to shade the folds, and a soft fill
    key = bpy.data.objects.new("key", bpy.data.lights.new("key", "SUN"))
    key.data.energy = 3.2
    key.rotation_euler = (math.radians(58), 0, math.radians(-55))
    scene.collection.objects.link(key)
    world = bpy.data.worlds.new("curtain_world")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs[0].default_value = (0.6, 0.25, 0.3, 1)
    world.node_tree.nodes["Background"].inputs[1].default_value = 0.35
    scene.world = world
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)
