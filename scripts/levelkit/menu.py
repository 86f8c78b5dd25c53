# Building blocks of the menu scene: level cards on the strip, star rows, star locks, difficulty
# buttons, and texts that hang on world objects (a canvas of their own under the object, kept over it
# by WorldLabel, so a text shows exactly while its object is active). The layers of a card are ordered
# by sortingOrder at the card's own depth, so none shifts against the card away from the centre.
from .hud import rt

CARD = (5.0, 6.6)  # width and height of a level card, world units
STAR_X = (-1.1, 0.0, 1.1)


def sprite(name, position, size, color, sprite_name="square", order=0, **extra):
    c = {"type": "SpriteRenderer", "sprite": sprite_name, "size": list(size), "color": color, "sortingOrder": order}
    c.update(extra)
    return {"name": name, "position": list(position), "components": [c]}


def text(name, content, size, font, color="#ffffff", align=4, pos=(0, 0), anchor=(0.5, 0.5)):
    return {"name": name, "components": [rt(anchor, pos, size),
                                         {"type": "Text", "text": content, "fontSize": font, "color": color,
                                          "alignment": align}]}


def world_label(name, items, size=(300, 60), offset=(0, 0, 0), order=0, extra=()):
    """A canvas under a world object holding one item kept over the object (plus `offset`)."""
    item = {"name": "Item", "components": [rt((0.5, 0.5), (0, 0), size),
                                           {"type": "WorldLabel", "worldOffset": list(offset)}] + list(extra),
            "children": list(items)}
    return {"name": name, "components": [{"type": "Canvas", "sortingOrder": order}, {"type": "RectTransform"}],
            "children": [item]}


def caption(name, content, font, position=(0, 0, 0), size=(300, 44), color="#ffffff", order=0):
    """A world object at `position` with one line of text over it."""
    return {"name": name, "position": list(position), "components": [],
            "children": [world_label("Label", [text("Text", content, size, font, color)], size=size, order=order)]}


def star_row(name, x):
    """One level's three stars (hidden until earned) over three dim slots."""
    slots = [sprite("slot %d" % (i + 1), (sx, 0, 0), (0.95, 0.95), "#3a4252", "icon_star", order=3)
             for i, sx in enumerate(STAR_X)]
    stars = [sprite("star %d" % (i + 1), (sx, 0, 0), (0.95, 0.95), "#ffd21f", "icon_star", order=4)
             for i, sx in enumerate(STAR_X)]
    return {"name": name, "position": [x, -2.25, 0], "components": [], "children": slots + stars}


def lock(stars_needed):
    """The chain veil over a card and the label with the stars it needs (the first text is the number)."""
    w, h = CARD
    label = world_label("Label", [
        {"name": "Panel", "components": [rt((0.5, 0.5), (0, 0), (200, 116)),
                                         {"type": "Image", "sprite": "square", "color": "#141b26e6"}],
         "children": [
             text("Needed", str(stars_needed), (70, 50), 40, pos=(-22, 18)),
             {"name": "Star", "components": [rt((0.5, 0.5), (30, 18), (40, 40)),
                                             {"type": "Image", "sprite": "icon_star", "color": "#ffd21f"}]},
             text("Caption", "stars to unlock", (190, 30), 18, color="#c8d0dc", pos=(0, -30))]}],
        size=(200, 116), order=2)
    return [sprite("Chain", (0, 0, 0), (w, h), "#0b1018b0", "white", order=6),
            {"name": "StarsToUnlockObject", "position": [0, 0.4, 0], "components": [], "children": [label]}]


def card(name, x, stars_needed, title, blurb, colors, picture, scene=None, extras=()):
    """A level card at strip x: frame (glows when centred), picture, title, blurb and star lock."""
    w, h = CARD
    comps = [{"type": "UnlockStarsNeeded", "starsNeeded": stars_needed}]
    if scene:
        comps.append({"type": "MenuLevelScene", "sceneName": scene})
    back, ground = colors
    children = ([sprite("Frame", (0, 0, 0), (w + 0.3, h + 0.3), "#ffffff", "white", order=-1),
                 sprite("Card", (0, 0, 0), (w, h), back, "white", order=0),
                 {"name": "Map", "position": [0, 0.55, 0], "scale": [4.3, 2.9, 1],
                  "components": [{"type": "MeshRenderer", "shape": "quad", "sortingOrder": 1,
                                  "material": {"color": ground}}]}]
                + picture
                + [caption("Title", title, 28, (0, 2.75, 0), size=(260, 40)),
                   caption("Blurb", blurb, 16, (0, -1.35, 0), size=(250, 40), color="#dfe6ee")]
                + lock(stars_needed) + list(extras))
    return {"name": name, "position": [x, 0, 0], "components": comps, "children": children}


def road(name, points, width=0.28, color="#d9c39a"):
    """A road on a card's map, in the card's own space."""
    return {"name": name, "position": [0, 0, 0],
            "components": [{"type": "LineRenderer", "useWorldSpace": False, "positions": [list(p) for p in points],
                            "startWidth": width, "endWidth": width, "sortingOrder": 2,
                            "material": {"color": color}}]}


def loop_road(name, points, width=0.28, color="#d9c39a"):
    r = road(name, points, width, color)
    r["components"][0]["loop"] = True
    return r


def button(name, x, color, label):
    """A difficulty button: a sprite with a collider the pointer rays hit, and its label."""
    size = (3.6, 1.5)
    return {"name": name, "position": [x, 0, 0],
            "components": [{"type": "SpriteRenderer", "sprite": "square", "size": list(size), "color": color,
                            "sortingOrder": 2},
                           {"type": "BoxCollider", "size": [size[0], size[1], 0.2]},
                           {"type": "Difficulty", "tutorialObject": {"ref": "Tutorial"}}],
            "children": [world_label("Label", [text("Text", label, (180, 50), 28)], size=(180, 50), order=1)]}
