# The level's small extras: sub-wave counter, tutorial arrow, load screen.


def canvas_items(level):
    """Items under the level's canvas, drawn above the screens."""
    return []


def scene_items(level):
    """Objects at the scene root."""
    return []
