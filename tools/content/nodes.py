"""Scene-node builders: the keys the scene loader knows, nothing else."""


def node(name, pos=None, rot=None, scale=None, layer=None, tag=None, active=None, comps=(),
         children=(), prefab=None, overrides=None):
    n = {}
    if prefab:
        n["prefab"] = prefab
    n["name"] = name
    if tag is not None:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if pos is not None:
        n["position"] = [float(v) for v in pos]
    if rot is not None:
        n["rotation"] = [float(v) for v in rot]
    if scale is not None:
        n["scale"] = float(scale) if isinstance(scale, (int, float)) else [float(v) for v in scale]
    if comps:
        n["components"] = list(comps)
    if overrides:
        n["overrides"] = overrides
    if children:
        n["children"] = list(children)
    return n


def comp(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


def renderer(mesh, material):
    return comp("MeshRenderer", mesh=mesh, material=material)


def box_collider(size=None, center=None, trigger=False, material=None):
    c = comp("BoxCollider")
    if size is not None:
        c["size"] = [float(v) for v in size]
    if center is not None:
        c["center"] = [float(v) for v in center]
    if trigger:
        c["isTrigger"] = True
    if material:
        c["material"] = material
    return c


def solid_box(name, lo, hi, material=None, mesh_material=None, trigger=False, comps=(),
              layer=None, active=None, children=()):
    """An axis-aligned box from corner lo to corner hi, its mesh and collider the same size."""
    centre = [(a + b) / 2 for a, b in zip(lo, hi)]
    size = [b - a for a, b in zip(lo, hi)]
    cs = [box_collider(trigger=trigger, material=material)]
    if mesh_material:
        cs.insert(0, renderer("box", mesh_material))
    return node(name, pos=centre, scale=size, comps=cs + list(comps), layer=layer, active=active,
                children=children)


def visual_box(name, lo, hi, material, children=()):
    centre = [(a + b) / 2 for a, b in zip(lo, hi)]
    size = [b - a for a, b in zip(lo, hi)]
    return node(name, pos=centre, scale=size, comps=[renderer("box", material)],
                children=children)
