"""The game's own components on the scene's objects, by role. Only types that exist in the
build may appear: the loader refuses unknown ones."""


def components():
    return {}
