# The level's screens and panels: tower panel, pause, game-over and perk screens.


def canvas_items(level):
    """Items under the level's canvas, drawn above the heads-up display."""
    return []
