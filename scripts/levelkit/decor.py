# What makes a kit level feel alive: the route indicator over each start path, and props that move
# on their own (a spinning crystal, a bobbing orb, a swinging banner) with a route legend whose
# arrow pulses and whose label flashes. Positions are the level's; looks are shared.

from . import world

# The indicator is the level's one arrow line: roads are laid without their painted arrows
# (`road`), and platforms are drawn with the roads (`beneath_route`), so the line shows on both.
INDICATOR_COLOR = "#ffe08ad0"
ROAD_ORDER = -2


def road(name, points, **fields):
    """A road as world.road lays it, without the painted arrows the indicator takes the place of."""
    return [o for o in world.road(name, points, **fields) if not o["name"].endswith("Arrows")]


def beneath_route(objects):
    """Draws every build platform among `objects` at the roads' sorting order, under the indicator
    (the line runs at ground height, level with the platforms). Returns `objects`."""
    for o in objects:
        comps = o.get("components", [])
        if any(c["type"] == "BuildPlatform" for c in comps):
            for c in comps:
                if c["type"] == "MeshRenderer":
                    c["sortingOrder"] = ROAD_ORDER
    return objects


def indicator(path_name, scroll_speed=0.5, color=INDICATOR_COLOR, width=0.45):
    """Scrolling arrows along the route ground creeps take from `path_name` (a start path), redrawn
    when towers change it."""
    name = path_name + "Indicator"
    line = {"type": "LineRenderer", "startWidth": width, "endWidth": width, "sortingOrder": -1,
            "textureMode": "tile", "material": {"color": color, "texture": "arrow",
                                                "textureScale": [0.8, 1]}}
    return {"name": name, "components": [line, {"type": "PathIndicator", "path": {"ref": path_name},
                                                 "rend": {"ref": name}, "scrollSpeed": scroll_speed}]}


def indicators(*path_names):
    """One indicator per start path."""
    return [indicator(p) for p in path_names]


def _mesh(shape, color, emission=None, shadow=False):
    mat = {"color": color}
    if emission:
        mat["emissionColor"] = emission
    c = {"type": "MeshRenderer", "shape": shape, "material": mat}
    if shadow:
        c["castShadow"] = True
    return c


def crystal(name, x, z, color="#7fd8ff", glow="#2a5a80"):
    """A crystal spinning on a plinth (RotateYAxis)."""
    return [
        {"name": name + "Plinth", "position": [x, 0.3, z], "scale": [0.9, 0.6, 0.9],
         "components": [_mesh("cylinder", "#9a9488", shadow=True)]},
        {"name": name, "position": [x, 1.2, z], "rotation": [45, 0, 45], "scale": [0.6, 0.6, 0.6],
         "components": [_mesh("box", color, glow), {"type": "RotateYAxis", "speed": 2}]},
    ]


def orb(name, x, z, color="#ffd36e", glow="#806020"):
    """An orb bobbing over a pedestal (OscillateMove on the vertical axis)."""
    return [
        {"name": name + "Pedestal", "position": [x, 0.25, z], "scale": [0.7, 0.5, 0.7],
         "components": [_mesh("box", "#9a9488", shadow=True)]},
        {"name": name, "position": [x, 1.2, z], "scale": [0.6, 0.6, 0.6],
         "components": [_mesh("sphere", color, glow),
                        {"type": "OscillateMove", "axis": 1, "speed": 2.5, "magnitude": 0.25}]},
    ]


def banner(name, x, z, color="#c0392b"):
    """A banner on a pole swinging to and fro with pauses (OscillateRotate about the vertical)."""
    return [
        {"name": name + "Pole", "position": [x, 1, z], "scale": [0.12, 2, 0.12],
         "components": [_mesh("cylinder", "#6b4a2f", shadow=True)]},
        {"name": name, "position": [x, 1.6, z], "components": [
            {"type": "OscillateRotate", "axis": 1, "speed": 0.6, "rotateDuration": 1.5, "cooldown": 0.4}],
         "children": [{"name": "Cloth", "position": [0.45, 0, 0], "scale": [0.9, 0.6, 0.05],
                       "components": [_mesh("box", color)]}]},
    ]


def legend(text="Creep route"):
    """A canvas of its own under the level's interface (sortingOrder -1), bottom right above the spawn
    button and its count-down, which take the corner: a pulsing arrow (UI_AnimateScale) and a flashing
    label (UI_Flashing). Nothing in it takes the pointer."""
    def rect(anchor, pivot, pos, size):
        return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
                "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}

    return {"name": "LegendCanvas", "components": [{"type": "Canvas", "sortingOrder": -1}], "children": [
        {"name": "RouteLegend", "components": [rect((1, 0), (1, 0), (-16, 108), (220, 40)),
                                               {"type": "Image", "color": "#142032b0", "raycastTarget": False}],
         "children": [
             {"name": "Arrow", "components": [
                 rect((0, 0.5), (0.5, 0.5), (22, 0), (26, 26)),
                 {"type": "Image", "sprite": "arrow", "color": INDICATOR_COLOR[:7], "raycastTarget": False},
                 {"type": "UI_AnimateScale", "magnitude": 0.3}]},
             {"name": "Label", "components": [
                 rect((0, 0.5), (0, 0.5), (44, 0), (170, 32)),
                 {"type": "Text", "text": text, "fontSize": 20, "color": "#ffffff", "alignment": 3,
                  "raycastTarget": False},
                 {"type": "UI_Flashing", "min": 0.35, "max": 1, "frequency": 0.8}]}]}]}


def decorations(crystal_at, orb_at, banner_at, banner_color="#c0392b"):
    """The three moving props at (x, z) ground points of the level, and the route legend."""
    return (crystal("Crystal", *crystal_at) + orb("Orb", *orb_at) + banner("Banner", *banner_at, color=banner_color)
            + [legend()])
