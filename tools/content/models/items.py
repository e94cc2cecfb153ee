"""The item pictures and the locked picture, rendered with Cycles on the CPU like the figures
(icons.py): each item a small glossy toy in eGameItem order (an ice crystal, a brick wall, an
endless loop, three hearts, two hearts, a four-leaf clover, a question mark, two coins marked
x2), then a padlock, one 128 x 128 cell each on a transparent ground, side by side in
tools/content/models/item_renders.png. tools/content/tex_items.py lays them on the item tiles
and tools/content/tex_figures.py puts the padlock on the locked tile.

Blender space: x right, z up, the camera looks from -y, a little from above; every toy fits
a 2.2 x 2.2 square round the origin."""

import math
import os

import bpy

import icons

ORDER = ["ice", "wall", "unlimited", "multishot", "doubleshot", "lucky", "randomitem",
         "doublecoin", "locked"]
FRAME = 2.3  # the camera's view, in Blender units

# linear-ish toy colours (the render's view transform is "Standard", so these read as sRGB)
COLOURS = {
    "ice": (0.80, 0.95, 1.0), "ice_core": (0.35, 0.75, 1.0), "brick": (0.80, 0.28, 0.16),
    "mortar": (0.86, 0.84, 0.78), "loop": (1.0, 0.93, 0.35), "heart": (1.0, 0.16, 0.32),
    "heart_light": (1.0, 0.45, 0.62), "leaf": (0.30, 0.90, 0.25), "stem": (0.20, 0.55, 0.15),
    "question": (1.0, 0.86, 0.15), "coin": (1.0, 0.74, 0.12), "coin_rim": (0.85, 0.50, 0.05),
    "mark": (0.92, 0.12, 0.16), "lock": (1.0, 0.78, 0.22), "shackle": (0.78, 0.80, 0.86),
    "keyhole": (0.18, 0.12, 0.05),
}


def material(name, metallic=0.0, roughness=0.32):
    mat = bpy.data.materials.get("item_" + name)
    if mat:
        return mat
    mat = bpy.data.materials.new("item_" + name)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    r, g, b = COLOURS[name]
    # sRGB in, as the palette of the animals; Cycles shades in linear light
    bsdf.inputs["Base Color"].default_value = (r ** 2.2, g ** 2.2, b ** 2.2, 1.0)
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    return mat


def finish(obj, colour, smooth=True, **kw):
    obj.data.materials.clear()
    obj.data.materials.append(material(colour, **kw))
    if smooth and obj.type == "MESH":
        for p in obj.data.polygons:
            p.use_smooth = True
    return obj


def rounded_box(loc, size, colour, bevel=0.08, rot=(0, 0, 0), **kw):
    bpy.ops.mesh.primitive_cube_add(size=1.0, location=loc, rotation=rot)
    obj = bpy.context.active_object
    obj.scale = size
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    mod = obj.modifiers.new("bevel", "BEVEL")
    mod.width = bevel
    mod.segments = 4
    obj.data.use_auto_smooth = True
    return finish(obj, colour, **kw)


def sphere(loc, r, colour, scale=(1, 1, 1), **kw):
    bpy.ops.mesh.primitive_uv_sphere_add(segments=24, ring_count=12, radius=r, location=loc)
    obj = bpy.context.active_object
    obj.scale = scale
    return finish(obj, colour, **kw)


def cylinder(loc, r, depth, colour, rot=(0, 0, 0), bevel=0.0, **kw):
    bpy.ops.mesh.primitive_cylinder_add(vertices=40, radius=r, depth=depth, location=loc,
                                        rotation=rot)
    obj = bpy.context.active_object
    if bevel:
        mod = obj.modifiers.new("bevel", "BEVEL")
        mod.width = bevel
        mod.segments = 3
        obj.data.use_auto_smooth = True
        obj.data.auto_smooth_angle = math.radians(40)
    return finish(obj, colour, **kw)


def stick(a, b, r, colour, **kw):
    """A rod with round ends from a to b in the x-z plane."""
    ax, az = a
    bx, bz = b
    length = math.hypot(bx - ax, bz - az)
    angle = math.atan2(bx - ax, bz - az)
    parts = [cylinder(((ax + bx) / 2, 0, (az + bz) / 2), r, length, colour, rot=(0, angle, 0),
                      **kw)]
    for x, z in (a, b):
        parts.append(sphere((x, 0, z), r, colour, **kw))
    return parts


def curve_object(name, points, closed, colour, extrude=0.0, bevel=0.0, fill="NONE",
                 handles="AUTO", dims="2D", **kw):
    data = bpy.data.curves.new(name, "CURVE")
    data.dimensions = dims
    if dims == "2D":
        data.fill_mode = fill
    data.extrude = extrude
    data.bevel_depth = bevel
    data.bevel_resolution = 4
    data.resolution_u = 16
    spline = data.splines.new("BEZIER")
    spline.bezier_points.add(len(points) - 1)
    for bp, (p, kind) in zip(spline.bezier_points, points):
        bp.co = p
        bp.handle_left_type = bp.handle_right_type = kind or handles
    spline.use_cyclic_u = closed
    obj = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(obj)
    return finish(obj, colour, smooth=False, **kw)


def heart(loc, size, colour, turn=0.0, depth=0.0):
    """A puffy heart standing up, facing the camera; `turn` spins it in its own plane."""
    s = size / 2
    pts = [((0.0, -1.0 * s, 0), "VECTOR"), ((-0.95 * s, 0.05 * s, 0), None),
           ((-0.5 * s, 0.72 * s, 0), None), ((0.0, 0.42 * s, 0), "VECTOR"),
           ((0.5 * s, 0.72 * s, 0), None), ((0.95 * s, 0.05 * s, 0), None)]
    obj = curve_object("heart", pts, True, colour, extrude=0.06 * size, bevel=0.09 * size,
                       fill="BOTH")
    obj.location = (loc[0], loc[1] + depth, loc[2])
    obj.rotation_euler = (math.pi / 2, turn, 0)
    return obj


def text(body, loc, size, colour, depth=0.12, bevel=0.04, rot=(math.pi / 2, 0, 0), **kw):
    data = bpy.data.curves.new("text", "FONT")
    data.body = body
    data.size = size
    data.extrude = depth
    data.bevel_depth = bevel
    data.bevel_resolution = 3
    data.align_x = "CENTER"
    data.align_y = "CENTER"
    obj = bpy.data.objects.new("text", data)
    bpy.context.scene.collection.objects.link(obj)
    obj.location = loc
    obj.rotation_euler = rot
    return finish(obj, colour, smooth=False, **kw)


def ice():
    # a chunky six-armed crystal with twigs, round a blue core
    parts = [cylinder((0, 0, 0), 0.26, 0.2, "ice_core", rot=(math.pi / 2, 0, 0), bevel=0.06,
                      roughness=0.15)]
    for i in range(6):
        a = math.radians(60 * i + 90)
        tip = (0.95 * math.cos(a), 0.95 * math.sin(a))
        parts += stick((0, 0), tip, 0.1, "ice", roughness=0.15)
        for side in (-1, 1):
            b = a + side * math.radians(50)
            px, pz = 0.55 * math.cos(a), 0.55 * math.sin(a)
            parts += stick((px, pz), (px + 0.3 * math.cos(b), pz + 0.3 * math.sin(b)), 0.07,
                           "ice", roughness=0.15)
    return parts


def wall():
    parts = [rounded_box((0, 0.12, 0.0), (1.96, 0.2, 1.5), "mortar", bevel=0.06)]
    for row in range(3):
        z = -0.48 + row * 0.48
        for k in range(-2, 4):
            # every other row half a brick along, as a wall is laid
            x = (k - 0.5) * 0.64 if row % 2 else k * 0.64
            lo, hi = max(x - 0.29, -0.98), min(x + 0.29, 0.98)
            if hi - lo < 0.2:
                continue
            parts.append(rounded_box(((lo + hi) / 2, -0.05, z), (hi - lo, 0.3, 0.4), "brick",
                                     bevel=0.07, roughness=0.5))
    for o in parts:
        o.rotation_euler = (0, 0, math.radians(-14))
    return parts


def unlimited():
    # a lemniscate tube, its crossing pulled apart in depth so it reads as one loop
    pts = []
    n = 24
    for i in range(n):
        t = 2 * math.pi * i / n
        d = 1 + math.sin(t) ** 2
        x, z = 0.85 * math.cos(t) / d, 1.1 * math.sin(t) * math.cos(t) / d
        pts.append(((x, 0.18 * math.sin(t), z), None))
    obj = curve_object("loop", pts, True, "loop", bevel=0.16, dims="3D", metallic=0.3,
                       roughness=0.25)
    return [obj]


def multishot():
    return [heart((-0.62, 0.2, 0.22), 0.85, "heart_light", turn=0.35),
            heart((0.62, 0.2, 0.22), 0.85, "heart_light", turn=-0.35),
            heart((0.0, -0.1, -0.12), 1.2, "heart")]


def doubleshot():
    return [heart((-0.32, 0.2, -0.15), 1.15, "heart_light", turn=0.2),
            heart((0.36, -0.15, 0.12), 1.15, "heart", turn=-0.15)]


def lucky():
    parts = []
    for i in range(4):
        a = math.radians(45 + 90 * i)
        c = (0.5 * math.cos(a), 0.5 * math.sin(a) + 0.18)
        # each leaf a heart with its tip to the middle, each a little deeper than the last so
        # their touching edges never share a surface
        parts.append(heart((c[0], 0.03 * i, c[1]), 0.82, "leaf", turn=math.pi / 2 - a))
    parts.append(sphere((0, -0.1, 0.18), 0.12, "stem"))
    parts += stick((0.0, 0.1), (0.42, -1.0), 0.07, "stem", roughness=0.5)
    return parts


def randomitem():
    return [text("?", (0.0, 0.0, 0.05), 2.2, "question", depth=0.16, bevel=0.11)]


def coin(loc, tilt):
    face = cylinder(loc, 0.72, 0.2, "coin", rot=(math.pi / 2 + tilt, 0, 0), bevel=0.05,
                    metallic=0.6, roughness=0.3)
    rim = bpy.ops.mesh.primitive_torus_add(major_radius=0.66, minor_radius=0.07,
                                           major_segments=40, minor_segments=10,
                                           location=(loc[0], loc[1] - 0.1, loc[2]),
                                           rotation=(math.pi / 2 + tilt, 0, 0))
    rim = finish(bpy.context.active_object, "coin_rim", metallic=0.6, roughness=0.3)
    return [face, rim]


def doublecoin():
    parts = coin((-0.3, 0.3, 0.25), 0.15) + coin((0.25, -0.1, -0.05), -0.1)
    parts.append(text("x2", (0.3, -0.6, -0.45), 1.1, "mark", depth=0.12, bevel=0.07))
    return parts


def locked():
    parts = [rounded_box((0, 0, -0.35), (1.5, 0.55, 1.15), "lock", bevel=0.15, metallic=0.5,
                         roughness=0.3)]
    bpy.ops.mesh.primitive_torus_add(major_radius=0.48, minor_radius=0.12, major_segments=40,
                                     minor_segments=12, location=(0, 0, 0.55),
                                     rotation=(math.pi / 2, 0, 0))
    ring = finish(bpy.context.active_object, "shackle", metallic=0.8, roughness=0.25)
    # only the upper half of the ring shows above the body's legs
    cut = ring.modifiers.new("cut", "BOOLEAN")
    bpy.ops.mesh.primitive_cube_add(size=1.0, location=(0, 0, 0.05))
    cutter = bpy.context.active_object
    cutter.scale = (2.0, 1.0, 1.0)
    cutter.hide_render = True
    cut.object = cutter
    cut.operation = "DIFFERENCE"
    parts.append(ring)
    for x in (-0.48, 0.48):
        parts.append(cylinder((x, 0, 0.4), 0.12, 0.3, "shackle", metallic=0.8, roughness=0.25))
    parts.append(cylinder((0, -0.28, -0.25), 0.14, 0.05, "keyhole", rot=(math.pi / 2, 0, 0)))
    parts.append(rounded_box((0, -0.28, -0.47), (0.11, 0.05, 0.35), "keyhole", bevel=0.02))
    return parts


BUILDERS = {"ice": ice, "wall": wall, "unlimited": unlimited, "multishot": multishot,
            "doubleshot": doubleshot, "lucky": lucky, "randomitem": randomitem,
            "doublecoin": doublecoin, "locked": locked}


def setup_camera(scene):
    """The figures' light and ground (icons.setup), framed for a toy round the origin."""
    icons.setup(scene, FRAME / 1.08)
    cam = scene.camera
    cam.data.ortho_scale = FRAME
    cam.location = (0, -10, 1.6)
    cam.rotation_euler = (math.radians(81), 0, 0)
    sun = bpy.data.objects["icon_sun"]
    sun.rotation_euler = (math.radians(40), math.radians(-25), math.radians(-20))


def render_all(reset, tmp):
    """Renders every picture into tmp; returns their paths in ORDER."""
    cells = []
    for name in ORDER:
        reset()
        BUILDERS[name]()
        scene = bpy.context.scene
        setup_camera(scene)
        path = os.path.join(tmp, "item_" + name + ".png")
        scene.render.filepath = path
        bpy.ops.render.render(write_still=True)
        cells.append(path)
        print("item picture", name)
    return cells
