#!/usr/bin/python3
"""Compares two glTF binaries as the game reads them, within a tolerance: Blender's exporter
orders vertices differently from run to run and its normals vary in the last bit, so a fresh
export is not byte-identical to the committed one. Equal means: the same JSON apart from
accessor bounds and buffer offsets, the same images, and for every mesh the same triangles
(corner positions, normals and uvs within TOLERANCE, in any order); for every animation the
same keys within TOLERANCE.
    /usr/bin/python3 tools/content/models/compare_glb.py A.glb B.glb   (exit 1 when they differ)"""

import json
import struct
import sys

import numpy as np

TOLERANCE = 1e-4
TYPES = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}
COMPONENTS = {5120: "<i1", 5121: "<u1", 5122: "<i2", 5123: "<u2", 5125: "<u4", 5126: "<f4"}


def load(path):
    data = open(path, "rb").read()
    if data[:4] != b"glTF":
        raise ValueError(f"{path}: not a glTF binary")
    n = struct.unpack("<I", data[12:16])[0]
    doc = json.loads(data[20:20 + n])
    rest = data[20 + n:]
    binary = rest[8:8 + struct.unpack("<I", rest[:4])[0]] if len(rest) >= 8 else b""
    return doc, binary


def accessor(doc, binary, index):
    a = doc["accessors"][index]
    view = doc["bufferViews"][a["bufferView"]]
    comps = TYPES[a["type"]]
    dtype = np.dtype(COMPONENTS[a["componentType"]])
    stride = view.get("byteStride", comps * dtype.itemsize)
    start = view.get("byteOffset", 0) + a.get("byteOffset", 0)
    rows = [np.frombuffer(binary, dtype, comps, start + i * stride) for i in range(a["count"])]
    return np.array(rows, dtype=np.float64).reshape(a["count"], comps)


def triangles(doc, binary, mesh):
    out = []
    for prim in mesh["primitives"]:
        attrs = [accessor(doc, binary, prim["attributes"][k])
                 for k in ("POSITION", "NORMAL", "TEXCOORD_0") if k in prim["attributes"]]
        corners = np.hstack(attrs)
        idx = accessor(doc, binary, prim["indices"]).astype(int).reshape(-1, 3)
        for tri in idx:
            # a triangle is the same whichever corner comes first
            rows = [tuple(np.round(corners[i] / TOLERANCE).astype(np.int64)) for i in tri]
            k = rows.index(min(rows))
            out.append(tuple(rows[k:] + rows[:k]))
    return sorted(out)


def image_bytes(doc, binary):
    out = []
    for img in doc.get("images", []):
        view = doc["bufferViews"][img["bufferView"]]
        start = view.get("byteOffset", 0)
        out.append(binary[start:start + view["byteLength"]])
    return out


def structure(doc):
    """The document without what a fresh export may lay out differently."""
    d = json.loads(json.dumps(doc))
    d.pop("bufferViews", None)
    d.pop("buffers", None)
    for a in d.get("accessors", []):
        for k in ("min", "max", "bufferView", "byteOffset"):
            a.pop(k, None)
    return d


def same_triangles(ta, tb):
    if len(ta) != len(tb):
        return False
    # neighbours in a sorted list may round to different buckets; compare as arrays
    a = np.array([np.concatenate(t) for t in ta], dtype=np.int64)
    b = np.array([np.concatenate(t) for t in tb], dtype=np.int64)
    return np.abs(a - b).max(initial=0) <= 1


def compare(pa, pb):
    da, ba = load(pa)
    db, bb = load(pb)
    if structure(da) != structure(db):
        return "the documents differ (nodes, meshes, materials or animations)"
    if image_bytes(da, ba) != image_bytes(db, bb):
        return "the images differ"
    for ma, mb in zip(da.get("meshes", []), db.get("meshes", [])):
        if not same_triangles(triangles(da, ba, ma), triangles(db, bb, mb)):
            return f"mesh {ma.get('name')} differs"
    for aa, ab in zip(da.get("animations", []), db.get("animations", [])):
        for sa, sb in zip(aa["samplers"], ab["samplers"]):
            for k in ("input", "output"):
                if not np.allclose(accessor(da, ba, sa[k]), accessor(db, bb, sb[k]),
                                   atol=TOLERANCE):
                    return f"animation {aa.get('name')} differs"
    return None


def main():
    why = compare(sys.argv[1], sys.argv[2])
    if why:
        print(f"{sys.argv[1]} and {sys.argv[2]}: {why}")
        sys.exit(1)


if __name__ == "__main__":
    main()
