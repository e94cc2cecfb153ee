"""The models' colours: one 64 x 64 texture of 8 x 8 cells, each cell one flat colour, packed
into every model file. A part's uvs all sit in the middle of its colour's cell, so mipmaps keep
the colour down to an 8 x 8 level."""

import bpy

CELLS = 8
SIZE = 64

# sRGB colours, in cell order (row by row from the bottom).
COLOURS = {
    "white": (0.97, 0.97, 0.95), "black": (0.10, 0.10, 0.12), "eye": (1.0, 1.0, 1.0),
    "pupil": (0.05, 0.05, 0.08), "pink": (1.0, 0.68, 0.74), "rose": (0.88, 0.42, 0.52),
    "brown": (0.58, 0.36, 0.19), "tan": (0.95, 0.80, 0.62), "chocolate": (0.32, 0.19, 0.10),
    "cream": (0.99, 0.94, 0.80), "grey": (0.50, 0.50, 0.55), "charcoal": (0.25, 0.25, 0.28),
    "green": (0.38, 0.74, 0.32), "forest": (0.18, 0.48, 0.22), "lime": (0.70, 0.88, 0.35),
    "yellow": (1.0, 0.85, 0.25), "orange": (1.0, 0.56, 0.12), "red": (0.92, 0.18, 0.16),
    "crimson": (0.70, 0.08, 0.12), "blue": (0.20, 0.48, 0.92), "navy": (0.14, 0.18, 0.42),
    "sky": (0.55, 0.80, 1.0), "gold": (1.0, 0.80, 0.22), "ruby": (0.95, 0.10, 0.30),
    "sapphire": (0.15, 0.35, 1.0), "ivory": (1.0, 0.96, 0.86), "sand": (0.92, 0.82, 0.52),
    "olive": (0.48, 0.55, 0.20), "fawn": (0.82, 0.62, 0.40), "wool": (0.98, 0.97, 0.92),
    "silver": (0.80, 0.82, 0.86), "teal": (0.10, 0.62, 0.60), "mane": (0.22, 0.12, 0.06),
    "feather": (0.15, 0.70, 0.35), "beak": (0.98, 0.88, 0.55),
}
NAMES = list(COLOURS)
assert len(NAMES) <= CELLS * CELLS


def uv(colour, names=None):
    i = (names or NAMES).index(colour)
    col, row = i % CELLS, i // CELLS
    return ((col + 0.5) / CELLS, (row + 0.5) / CELLS)


def image(name="palette", colours=None):
    """A sheet of flat cells; the cabinet and the drum have sheets of their own colours."""
    colours = colours or COLOURS
    img = bpy.data.images.get(name)
    if img:
        return img
    img = bpy.data.images.new(name, SIZE, SIZE, alpha=False)
    px = [0.0] * (SIZE * SIZE * 4)
    cell = SIZE // CELLS
    for i, key in enumerate(colours):
        r, g, b = colours[key]
        col, row = i % CELLS, i // CELLS
        for y in range(row * cell, (row + 1) * cell):
            for x in range(col * cell, (col + 1) * cell):
                k = (y * SIZE + x) * 4
                px[k:k + 4] = [r, g, b, 1.0]
    img.pixels = px
    img.file_format = "PNG"
    img.pack()
    return img


def material(name="toy", sheet="palette", colours=None, glow=False):
    """Lit paint from a sheet; with glow, a lamp's colour that no light shades (the exporter
    writes a background shader as KHR_materials_unlit)."""
    mat = bpy.data.materials.get(name)
    if mat:
        return mat
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    nodes = mat.node_tree.nodes
    tex = nodes.new("ShaderNodeTexImage")
    tex.image = image(sheet, colours)
    tex.interpolation = "Closest"
    if glow:
        nodes.remove(nodes["Principled BSDF"])
        bg = nodes.new("ShaderNodeBackground")
        mat.node_tree.links.new(tex.outputs["Color"], bg.inputs["Color"])
        mat.node_tree.links.new(bg.outputs["Background"],
                                nodes["Material Output"].inputs["Surface"])
        return mat
    bsdf = nodes["Principled BSDF"]
    bsdf.inputs["Roughness"].default_value = 0.55
    bsdf.inputs["Metallic"].default_value = 0.0
    mat.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    return mat
