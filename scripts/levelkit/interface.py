# The in-level interface: UIControl and one canvas whose items come from hud, screens and additions
# (drawn in that order), then the tooltip over them all, with the event system last.
from . import additions, hud, screens


def interface(level, ui_control=None):
    """`level` is the scene name; `ui_control` adds or overrides UIControl fields (the build mode, say)."""
    control = {"type": "UIControl", "showTextOverlay": True}
    control.update(ui_control or {})
    items = hud.canvas_items(level) + screens.canvas_items(level) + additions.canvas_items(level)
    # the tooltip explains items of the panels (the tower panel's buttons): drawn over all of them
    tooltip = [i for i in items if i["name"] == "Tooltip"]
    canvas = ([i for i in items if i["name"] != "Tooltip"] + tooltip
              + [{"name": "Events", "components": [{"type": "EventSystem"}]}])
    return ([{"name": "UIControl", "components": [control]},
             {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": canvas}]
            + additions.scene_items(level))
