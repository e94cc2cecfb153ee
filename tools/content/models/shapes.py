"""Shapes for the cabinet, the roulette's drum and the curtains.

Every builder here works in the game's field coordinates (x across, +x the player's left; y up;
z towards the player) and turns them into Blender's (x, y = field z, z = field y) itself, so
the numbers read as the scene generator's (tools/content/layout.py). Parts are flat cells of a
small colour sheet, as the animals are."""

import math

import bpy

import palette

class Parts:
    """Collects parts painted from one sheet."""

    def __init__(self, material, colours):
        self.material = material
        self.names = list(colours)
        self.objects = []

    def _finish(self, obj, colour, bevel=0.0, segments=2):
        if bevel > 0.0:
            mod = obj.modifiers.new("round", "BEVEL")
            mod.width = bevel
            mod.segments = segments
            mod.limit_method = "ANGLE"
            bpy.context.view_layer.objects.active = obj
            bpy.ops.object.modifier_apply(modifier=mod.name)
        u, v = palette.uv(colour, self.names)
        mesh = obj.data
        if not mesh.uv_layers:
            mesh.uv_layers.new(name="UVMap")
        for loop_uv in mesh.uv_layers.active.data:
            loop_uv.uv = (u, v)
        mesh.materials.clear()
        mesh.materials.append(self.material)
        self.objects.append(obj)
        return obj

    def box(self, lo, hi, colour, bevel=0.0):
        """A box from field corner lo to corner hi, its edges rounded by `bevel`."""
        c = [(a + b) / 2 for a, b in zip(lo, hi)]
        s = [abs(b - a) for a, b in zip(lo, hi)]
        bpy.ops.mesh.primitive_cube_add(size=1.0, location=b(c))
        obj = bpy.context.active_object
        obj.scale = (s[0], s[2], s[1])
        bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
        return self._finish(obj, colour, min(bevel, min(s) * 0.45))

    def frame(self, lo, hi, border, colour, bevel=0.0):
        """The rim of a thin plate from lo to hi, `border` wide: four strips, nothing drawn
        where the plate's inside would be covered anyway."""
        size = [abs(b_ - a) for a, b_ in zip(lo, hi)]
        thin = size.index(min(size))
        u, v = [k for k in range(3) if k != thin]
        for axis, other in ((u, v), (v, u)):
            for edge in (lo[axis], hi[axis] - border):
                a, z = list(lo), list(hi)
                a[axis], z[axis] = edge, edge + border
                if axis == v:  # the strips along u already hold the corners
                    a[other], z[other] = lo[other] + border, hi[other] - border
                self.box(a, z, colour, bevel)

    def ring(self, outer, inner, z0, z1, colour):
        """The band between two outlines of as many points (field xy, counter-clockwise seen
        from the player), facing the player at depth z1, its outer edge walled back to z0."""
        n = len(outer)
        verts = [(x, y, z1) for x, y in outer] + [(x, y, z1) for x, y in inner]
        verts += [(x, y, z0) for x, y in outer]
        faces = [(k, (k + 1) % n, n + (k + 1) % n, n + k) for k in range(n)]
        faces += [(2 * n + k, 2 * n + (k + 1) % n, (k + 1) % n, k) for k in range(n)]
        obj = self.mesh("ring", verts, faces, colour)
        bpy.context.view_layer.objects.active = obj
        obj.select_set(True)
        bpy.ops.object.mode_set(mode="EDIT")
        bpy.ops.mesh.select_all(action="SELECT")
        bpy.ops.mesh.normals_make_consistent(inside=False)
        bpy.ops.object.mode_set(mode="OBJECT")
        obj.select_set(False)
        return obj

    def bar(self, p0, p1, r, colour, verts=12):
        """A round tube (a chromed rail) from field point p0 to p1."""
        a, z = b(p0), b(p1)
        d = [z[i] - a[i] for i in range(3)]
        length = math.sqrt(sum(x * x for x in d))
        bpy.ops.mesh.primitive_cylinder_add(vertices=verts, radius=r, depth=length,
                                            location=[(a[i] + z[i]) / 2 for i in range(3)])
        obj = bpy.context.active_object
        obj.rotation_mode = "QUATERNION"
        obj.rotation_quaternion = _turn_z_to(d)
        bpy.ops.object.transform_apply(location=False, rotation=True, scale=False)
        return self._finish(obj, colour)

    def ball(self, p, r, colour, segs=10, rings=6, squash=(1, 1, 1)):
        bpy.ops.mesh.primitive_uv_sphere_add(segments=segs, ring_count=rings, radius=r,
                                             location=b(p))
        obj = bpy.context.active_object
        obj.scale = (squash[0], squash[2], squash[1])
        bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
        return self._finish(obj, colour)

    def disc(self, p, r, depth, colour, verts=24, facing="z", bevel=0.0):
        """A flat round plate; its faces look along field `facing` ("z" or "y")."""
        # Blender's cylinder stands on its z (field y); turned, its faces look along field z.
        rot = (0, 0, 0) if facing == "y" else (math.pi / 2, 0, 0)
        bpy.ops.mesh.primitive_cylinder_add(vertices=verts, radius=r, depth=depth,
                                            location=b(p), rotation=rot)
        obj = bpy.context.active_object
        bpy.ops.object.transform_apply(location=False, rotation=True, scale=False)
        return self._finish(obj, colour, bevel)

    def star(self, p, r, depth, colour, points=5, inner=0.45, spin=0.0):
        """A flat star facing the player (+z), point up."""
        verts, faces = [], []
        for k in range(2 * points):
            a = spin + math.pi / 2 + k * math.pi / points
            rr = r if k % 2 == 0 else r * inner
            for zz in (-depth / 2, depth / 2):
                verts.append((p[0] + rr * math.cos(a), p[2] + zz, p[1] + rr * math.sin(a)))
        n = 2 * points
        verts.append((p[0], p[2] - depth / 2, p[1]))
        verts.append((p[0], p[2] + depth / 2, p[1]))
        back, front = 2 * n, 2 * n + 1
        for k in range(n):
            k2 = (k + 1) % n
            faces.append((2 * k, 2 * k2, 2 * k2 + 1, 2 * k + 1))
            faces.append((back, 2 * k2, 2 * k))
            faces.append((front, 2 * k + 1, 2 * k2 + 1))
        mesh = bpy.data.meshes.new("star")
        mesh.from_pydata(verts, [], faces)
        mesh.update()
        obj = bpy.data.objects.new("star", mesh)
        bpy.context.scene.collection.objects.link(obj)
        # outward faces whatever the winding above
        bpy.context.view_layer.objects.active = obj
        obj.select_set(True)
        bpy.ops.object.mode_set(mode="EDIT")
        bpy.ops.mesh.select_all(action="SELECT")
        bpy.ops.mesh.normals_make_consistent(inside=False)
        bpy.ops.object.mode_set(mode="OBJECT")
        obj.select_set(False)
        return self._finish(obj, colour)

    def slab(self, outline, z0, z1, colour):
        """A flat plate: the field-xy outline (counter-clockwise seen from the player), from
        depth z0 to z1."""
        n = len(outline)
        verts = [(x, y, z0) for x, y in outline] + [(x, y, z1) for x, y in outline]
        faces = [tuple(range(n - 1, -1, -1)), tuple(range(n, 2 * n))]
        faces += [(k, (k + 1) % n, n + (k + 1) % n, n + k) for k in range(n)]
        obj = self.mesh("slab", verts, faces, colour)
        bpy.context.view_layer.objects.active = obj
        obj.select_set(True)
        bpy.ops.object.mode_set(mode="EDIT")
        bpy.ops.mesh.select_all(action="SELECT")
        bpy.ops.mesh.normals_make_consistent(inside=False)
        bpy.ops.object.mode_set(mode="OBJECT")
        obj.select_set(False)
        return obj

    def mesh(self, name, verts, faces, colour):
        """Raw field-space vertices and faces."""
        m = bpy.data.meshes.new(name)
        m.from_pydata([b(v) for v in verts], [], faces)
        m.update()
        obj = bpy.data.objects.new(name, m)
        bpy.context.scene.collection.objects.link(obj)
        return self._finish(obj, colour)


def b(p):
    """Field point -> Blender point."""
    return (p[0], p[2], p[1])


def _turn_z_to(d):
    from mathutils import Vector
    return Vector((0, 0, 1)).rotation_difference(Vector(d).normalized())
