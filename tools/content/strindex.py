"""String-table line numbers by their eStrIndex names, read from the game's header, so the
content names a line the way the code does and a renumbering reaches both."""

import pathlib
import re

_HEADER = pathlib.Path(__file__).resolve().parents[2] / "src" / "definitions" / "StrIndex.h"
_ENTRIES = dict((m.group(1), int(m.group(2))) for m in re.finditer(
    r"^\s*(\w+)\s*=\s*(\d+),", _HEADER.read_text(encoding="utf-8"), re.M))


def line(name):
    return _ENTRIES[name]


def comp_for(name):
    """The component that gives a label the string-table line `name`."""
    from nodes import comp
    return comp("StrLabel", index=line(name))
