# The level's screens and panels: tower panel, pause, game-over and perk screens.
# Refs name objects by their path from the scene root ("Canvas/TowerPanel/..."). Sizes are canvas
# units at the 1366-wide reference; every button is at least 48 units on both sides, for fingers.

ROOT = "Canvas"

PANEL_BG = "#1a2230e8"
BUTTON = "#34506a"
BUTTON_SELL = "#6a3a34"
HIGHLIGHT = "#ffe08a60"

# Text alignments (engine TextAnchor)
UPPER_LEFT, MIDDLE_CENTER, LOWER_CENTER = 0, 4, 7


def ref(*parts):
    return {"ref": "/".join((ROOT,) + parts)}


def rt(anchor, pos, size, pivot=None):
    """A rectangle pinned to one point of its parent (anchor and pivot in 0..1, sizes in canvas units)."""
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot or anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(lo=(0, 0), hi=(1, 1), inset=(0, 0)):
    """A rectangle spanning the part of its parent between the anchors `lo` and `hi`, shrunk by `inset`."""
    return {"type": "RectTransform", "anchorMin": list(lo), "anchorMax": list(hi),
            "sizeDelta": [-inset[0], -inset[1]]}


def row(top, height, inset=20):
    """A rectangle across the top of its parent, `top` units down, `height` tall."""
    return {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
            "anchoredPosition": [0, -top], "sizeDelta": [-inset, height]}


def text(name, rect, font=18, align=UPPER_LEFT, value="", active=True):
    obj = {"name": name, "components": [rect, {"type": "Text", "fontSize": font, "alignment": align,
                                               "text": value, "raycastTarget": False}]}
    if not active:
        obj["active"] = False
    return obj


def image(name, rect, color="#ffffff", sprite=None, active=True):
    img = {"type": "Image", "color": color, "raycastTarget": False}
    if sprite:
        img["sprite"] = sprite
    obj = {"name": name, "components": [rect, img]}
    if not active:
        obj["active"] = False
    return obj


def highlight():
    """The touch-mode mark of a button tapped once: a bright frame over the whole button."""
    return image("Highlight", stretch(), HIGHLIGHT, active=False)


def button(name, rect, caption="", color=BUTTON, font=18, children=()):
    """A button: its engine button and image on the root, the caption as the child "Text"."""
    kids = [text("Text", stretch(inset=(8, 4)), font, MIDDLE_CENTER, caption)] if caption is not None else []
    return {"name": name, "components": [rect, {"type": "Image", "color": color}, {"type": "Button"}],
            "children": kids + list(children)}


# ---- tower panel ----------------------------------------------------------------------------------

TOWER_PANEL = (340, 312)
ACTION_BUTTON = 72  # upgrade and sell buttons


def cost_button(name, rect, color, icon_children):
    """An upgrade or sell button: icons above, the cost in the lower part ("Text"), a lock for a
    button that cannot be used ("Disabled") and the touch-mode highlight."""
    return {"name": name, "components": [rect, {"type": "Image", "color": color}, {"type": "Button"}],
            "children": list(icon_children) + [
                text("Text", stretch((0, 0), (1, 0.42)), 17,
                     MIDDLE_CENTER),
                image("Disabled", stretch(), "#000000a0", "icon_cross", active=False),
                highlight()]}


def tower_panel():
    p = ("TowerPanel",)
    upgrade = cost_button("BuildButton1", rt((0, 0.5), (0, 0), (ACTION_BUTTON, ACTION_BUTTON), (0, 0.5)), BUTTON, [
        # the upgrade tower's icon for a replacement, the plus for the next level
        image("Image", stretch((0.2, 0.42), (0.8, 0.95))),
        image("ImageAlt", stretch((0.25, 0.45), (0.75, 0.92)),
              "#9fd86a", "icon_plus")])
    sell = cost_button("SellButton", rt((1, 0), (-10, 10), (ACTION_BUTTON, ACTION_BUTTON)), BUTTON_SELL, [
        image("Image", stretch((0.25, 0.45), (0.75, 0.92)),
              "#ffd84a", "icon_coin")])
    slider = {"name": "Slider", "components": [
        stretch((0, 0), (0.75, 1), (0, 16)),
        {"type": "Image", "color": "#0e141e"},
        {"type": "Slider", "minValue": 0, "maxValue": 360, "wholeNumbers": True,
         "fillRect": ref(*p, "TargetDir", "Slider", "Fill"),
         "handleRect": ref(*p, "TargetDir", "Slider", "Handle")}], "children": [
        image("Fill", stretch(), "#4a7aa8"),
        image("Handle", {"type": "RectTransform", "sizeDelta": [20, 0]}, "#e8eef5")]}
    return {"name": "TowerPanel", "components": [
        rt((1, 0.5), (-12, 0), TOWER_PANEL, (1, 0.5)),
        {"type": "CanvasGroup"},
        {"type": "Image", "color": PANEL_BG},
        {"type": "UITowerSelect", "showTowerLevel": True,
         "lbTowerName": ref(*p, "Name"), "lbTowerDesp": ref(*p, "Desp"),
         "allowTargetModeSwitch": True, "targetModeObj": ref(*p, "TargetMode"),
         "buttonTargetMode": ref(*p, "TargetMode", "TargetModeButton"),
         "allowTargetDirSwitch": True, "targetDirObj": ref(*p, "TargetDir"),
         "sliderTargetDir": ref(*p, "TargetDir", "Slider"), "lbTargetDir": ref(*p, "TargetDir", "Value"),
         "upgradeButton": ref(*p, "Upgrades", "BuildButton1"), "buttonSell": ref(*p, "SellButton")}],
        "children": [
            text("Name", row(10, 28), 22),
            text("Desp", row(42, 56), 15),
            {"name": "TargetMode", "components": [row(106, 52)], "children": [
                text("Caption", stretch((0, 0), (0.4, 1)), 16, MIDDLE_CENTER, "Target"),
                button("TargetModeButton", stretch((0.4, 0), (1, 1)), "Nearest To Goal", font=17)]},
            {"name": "TargetDir", "components": [row(164, 48)], "children": [
                slider, text("Value", stretch((0.75, 0), (1, 1)), 18, MIDDLE_CENTER, "0")]},
            text("UpgradeCaption", rt((0, 0), (10, 88), (160, 24)), 15, UPPER_LEFT, "Upgrade"),
            text("SellCaption", rt((1, 0), (-10, 88), (72, 24)), 15, MIDDLE_CENTER, "Sell"),
            # up to three upgrade buttons side by side; the panel clones the first
            {"name": "Upgrades", "components": [rt((0, 0), (10, 10), (3 * ACTION_BUTTON + 12, ACTION_BUTTON)),
                                                {"type": "HorizontalLayoutGroup", "spacing": 6}],
             "children": [upgrade]},
            sell]}


def canvas_items(level):
    """Items under the level's canvas, drawn above the heads-up display."""
    return [tower_panel()]
