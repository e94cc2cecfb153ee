"""Compact, stable JSON for content files: short objects and number lists stay on one line,
so a diff of a scene shows the node that changed and not a wall of brackets."""

import json
import math

LINE = 96


def _scalar(v):
    if isinstance(v, float):
        if not math.isfinite(v):
            raise ValueError("content numbers must be finite")
        r = round(v, 6)
        if r == int(r) and abs(r) < 1e15:
            return str(int(r)) if r != 0 or math.copysign(1, r) > 0 else "0"
        return repr(r)
    return json.dumps(v, ensure_ascii=False)


def _inline(v):
    if isinstance(v, dict):
        return "{" + ", ".join(json.dumps(k) + ": " + _inline(x) for k, x in v.items()) + "}"
    if isinstance(v, list):
        return "[" + ", ".join(_inline(x) for x in v) + "]"
    return _scalar(v)


def _flat(v):
    """Objects and lists that hold no objects or lists of objects may stay on one line."""
    if isinstance(v, dict):
        return all(_flat(x) and not isinstance(x, dict) for x in v.values())
    if isinstance(v, list):
        return all(not isinstance(x, (dict, list)) or (isinstance(x, list) and _flat(x))
                   for x in v)
    return True


def dumps(v, indent=0):
    pad = "  " * indent
    one = _inline(v)
    if _flat(v) and len(pad) + len(one) <= LINE:
        return one
    if isinstance(v, dict):
        items = [pad + "  " + json.dumps(k) + ": " + dumps(x, indent + 1).lstrip()
                 for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        items = [pad + "  " + dumps(x, indent + 1).lstrip() for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return one


def write(path, value):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(dumps(value) + "\n", encoding="utf-8")
