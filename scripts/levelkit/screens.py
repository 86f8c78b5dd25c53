# The level's screens and panels: tower panel, pause, game-over and perk screens.
# Refs name objects by their path from the scene root ("Canvas/TowerPanel/..."). Sizes are canvas
# units at the 1366-wide reference; every button is at least 48 units on both sides, for fingers.

from .hud import rt

ROOT = "Canvas"

PANEL_BG = "#1a2230e8"
BUTTON = "#34506a"
BUTTON_SELL = "#6a3a34"
HIGHLIGHT = "#ffe08a60"

# Text alignments (engine TextAnchor)
UPPER_LEFT, MIDDLE_CENTER, LOWER_LEFT, LOWER_CENTER = 0, 4, 6, 7


def ref(*parts):
    return {"ref": "/".join((ROOT,) + parts)}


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


def locked():
    """The mark of a button that cannot be used: the button dimmed, and a cross in its corner so the
    state is not told by colour alone."""
    return {"name": "Disabled", "active": False,
            "components": [stretch(), {"type": "Image", "color": "#00000090", "raycastTarget": False}],
            "children": [image("Cross", rt((1, 1), (-4, -4), (22, 22)), "#e86a5a", "icon_cross")]}


def button(name, rect, caption="", color=BUTTON, font=18, children=()):
    """A button: its engine button and image on the root, the caption as the child "Text"."""
    kids = [text("Text", stretch(inset=(8, 4)), font, MIDDLE_CENTER, caption)] if caption is not None else []
    return {"name": name, "components": [rect, {"type": "Image", "color": color}, {"type": "Button"}],
            "children": kids + list(children)}


def slider(path, rect, **fields):
    """A slider named "Slider" under `path`: the whole rectangle takes presses (a finger's height),
    the thin track inside it shows the fill and the handle."""
    track = path + ("Slider", "Track")
    comp = {"type": "Slider", "fillRect": ref(*track, "Fill"), "handleRect": ref(*track, "Handle")}
    comp.update(fields)
    return {"name": "Slider", "components": [rect, {"type": "Image", "color": "#00000000"}, comp], "children": [
        {"name": "Track", "components": [stretch((0, 0.3), (1, 0.7)),
                                         {"type": "Image", "color": "#0e141e", "raycastTarget": False}],
         "children": [image("Fill", stretch(), "#4a7aa8"),
                      image("Handle", {"type": "RectTransform", "sizeDelta": [22, 14]}, "#e8eef5")]}]}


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
                locked(),
                highlight()]}


def tower_panel():
    # The screen base puts a panel at its anchors, so the margin comes from the area around it.
    p = ("TowerPanelArea", "TowerPanel")
    upgrade = cost_button("BuildButton1", rt((0, 0.5), (0, 0), (ACTION_BUTTON, ACTION_BUTTON), (0, 0.5)), BUTTON, [
        # the upgrade tower's icon for a replacement, the plus for the next level
        image("Image", stretch((0.2, 0.42), (0.8, 0.95))),
        image("ImageAlt", stretch((0.25, 0.45), (0.75, 0.92)),
              "#9fd86a", "icon_plus")])
    sell = cost_button("SellButton", rt((1, 0), (-10, 10), (ACTION_BUTTON, ACTION_BUTTON)), BUTTON_SELL, [
        image("Image", stretch((0.25, 0.45), (0.75, 0.92)),
              "#ffd84a", "icon_coin")])
    panel = {"name": "TowerPanel", "components": [
        stretch(),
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
                slider(p + ("TargetDir",), stretch((0, 0), (0.75, 1)), minValue=0, maxValue=360, wholeNumbers=True),
                text("Value", stretch((0.75, 0), (1, 1)), 18, MIDDLE_CENTER, "0")]},
            text("UpgradeCaption", rt((0, 0), (10, 88), (160, 24)), 15, LOWER_LEFT, "Upgrade"),
            text("SellCaption", rt((1, 0), (-10, 88), (72, 24)), 15, LOWER_CENTER, "Sell"),
            # up to three upgrade buttons side by side; the panel clones the first
            {"name": "Upgrades", "components": [rt((0, 0), (10, 10), (3 * ACTION_BUTTON + 12, ACTION_BUTTON)),
                                                {"type": "HorizontalLayoutGroup", "spacing": 6}],
             "children": [upgrade]},
            sell]}
    return {"name": "TowerPanelArea", "components": [rt((1, 0.5), (-12, 0), TOWER_PANEL, (1, 0.5))],
            "children": [panel]}


# ---- pause and game-over screens -----------------------------------------------------------------

def screen_root(name, size, component, children, panel=PANEL_BG):
    """A screen over the whole canvas: a dim backdrop that keeps presses off the field while the
    screen is open, and its panel of `size` in the middle, shrunk to fit when a large interface size
    makes it bigger than the screen. The screen base adds the canvas group."""
    return {"name": name, "components": [stretch(), {"type": "CanvasGroup"},
                                         {"type": "Image", "color": "#0000005a"}, component],
            "children": [{"name": "Panel", "components": [rt((0.5, 0.5), (0, 0), size),
                                                          {"type": "Image", "color": panel},
                                                          {"type": "UIFitToCanvas"}],
                          "children": children}]}


def volume_slider(path, name, caption, top):
    """A labelled volume slider, 0..1."""
    return {"name": name, "components": [row(top, 56, 60)], "children": [
        text("Caption", stretch((0, 0), (0.38, 1)), 18, MIDDLE_CENTER, caption),
        slider(path + (name,), stretch((0.38, 0), (1, 1)), value=1)]}


def pause_screen():
    # the volumes live on the settings screen, which the Settings button opens over this one
    p = ("PauseScreen", "Panel")
    buttons = [("Close", "Resume"), ("Restart", "Restart"), ("Load", "Load Wave"), ("MainMenu", "Main Menu"),
               ("Settings", "Settings"), ("Quit", "Quit")]
    return screen_root("PauseScreen", (480, 74 + 62 * len(buttons)), {
        "type": "UIPauseScreen",
        "buttonClose": ref(*p, "Close"), "buttonRestart": ref(*p, "Restart"),
        "buttonLoad": ref(*p, "Load"), "buttonMainMenu": ref(*p, "MainMenu"), "buttonQuit": ref(*p, "Quit")},
        [text("Title", row(14, 40), 30, MIDDLE_CENTER, "Paused")] +
        [button(name, row(66 + 62 * i, 54, 180), caption, font=20) for i, (name, caption) in enumerate(buttons)])


# ---- settings screen -----------------------------------------------------------------------------

SETTINGS_PANEL = (600, 500)  # fits a 768-high screen at the largest interface size, 1.5x


def choice_row(path, name, caption, top, options, width):
    """A labelled row of choice buttons; the chosen one shows its frame ("Highlight")."""
    buttons = [button(opt_name, rt((0, 0.5), (0.38 * (SETTINGS_PANEL[0] - 60) + i * (width + 8), 0), (width, 56),
                                   (0, 0.5)), opt_caption, font=18,
                      children=[image("Highlight", stretch(), "#ffe08a", "frame", active=False)])
               for i, (opt_name, opt_caption) in enumerate(options)]
    refs = [ref(*path, name, opt_name) for opt_name, _ in options]
    return {"name": name, "components": [row(top, 56, 60)], "children": [
        text("Caption", stretch((0, 0), (0.36, 1)), 18, MIDDLE_CENTER, caption)] + buttons}, refs


def settings_screen(open_buttons):
    """The player's settings; `open_buttons` are the paths (under the canvas) of the buttons that
    open it."""
    p = ("SettingsScreen", "Panel")
    size_row, size_refs = choice_row(p, "Size", "Interface Size", 66,
                                     [("Size100", "1x"), ("Size125", "1.25x"), ("Size150", "1.5x")], 104)
    palette_row, palette_refs = choice_row(p, "Palette", "Colours", 132,
                                           [("Standard", "Standard"), ("ColourSafe", "Colour-safe")], 160)
    numbers_row, numbers_refs = choice_row(p, "DamageNumbers", "Damage Numbers", 198,
                                           [("On", "On"), ("Off", "Off")], 104)
    return screen_root("SettingsScreen", SETTINGS_PANEL, {
        "type": "UISettingsScreen", "openButtons": [ref(*b) for b in open_buttons],
        "sizeButtons": size_refs, "paletteButtons": palette_refs, "damageNumberButtons": numbers_refs,
        "sliderVolumeSFX": ref(*p, "VolumeSFX", "Slider"), "sliderVolumeUI": ref(*p, "VolumeUI", "Slider"),
        "buttonClose": ref(*p, "Close")},
        [text("Title", row(14, 40), 30, MIDDLE_CENTER, "Settings"), size_row, palette_row, numbers_row,
         volume_slider(p, "VolumeSFX", "Sound Effects", 264), volume_slider(p, "VolumeUI", "Event Sounds", 326),
         button("Close", row(420, 56, 300), "Close", font=20)],
        panel=PANEL_BG[:7])


def game_over_screen():
    p = ("GameOverScreen", "Panel")
    # Continue after a win and Load Wave after a loss share the first place; the screen shows one.
    row_buttons = [("Continue", "Continue", 0), ("Load", "Load Wave", 0), ("Restart", "Restart", 1),
                   ("MainMenu", "Main Menu", 2)]
    # How the level went, under the message: damage and kills per tower kind left, the run's figures right.
    return screen_root("GameOverScreen", (760, 500), {
        "type": "UIGameOverScreen", "lbGameOverMsg": ref(*p, "Message"),
        "lbStatsByKind": ref(*p, "Statistics", "ByKind"), "lbStatsRun": ref(*p, "Statistics", "Run"),
        "buttonContinue": ref(*p, "Continue"), "buttonRestart": ref(*p, "Restart"),
        "buttonMainMenu": ref(*p, "MainMenu"), "buttonLoad": ref(*p, "Load")},
        [text("Message", row(20, 60), 40, MIDDLE_CENTER, "Game Over"),
         {"name": "Statistics", "components": [rt((0.5, 1), (0, -92), (712, 300), (0.5, 1))], "children": [
             text("ByKind", stretch((0, 0), (0.55, 1)), 17),
             text("Run", stretch((0.58, 0), (1, 1)), 17)]}] +
        [button(name, rt((0.5, 0), (-180 + 180 * slot, 30), (164, 60), (0.5, 0)), caption, font=20,
                children=[locked()])
         for name, caption, slot in row_buttons])


# ---- perk screen ---------------------------------------------------------------------------------

PERK_ITEM = 76  # the screen lays further items out in rows from the first


def perk_item():
    return {"name": "Item", "components": [rt((0, 1), (PERK_ITEM / 2, -PERK_ITEM / 2), (PERK_ITEM, PERK_ITEM),
                                              (0.5, 0.5)),
                                           {"type": "Image", "color": BUTTON}, {"type": "Button"}],
            "children": [
                image("Image", rt((0.5, 1), (0, -6), (36, 36), (0.5, 1))),
                text("Text", stretch((0, 0), (1, 0.45), (4, 0)), 11, LOWER_CENTER),
                # not yet available: dimmed and marked, not only coloured
                {"name": "ImageAlt", "active": False,
                 "components": [stretch(), {"type": "Image", "color": "#000000b0", "raycastTarget": False}],
                 "children": [text("Text", stretch((0, 0.45), (1, 1)), 12, MIDDLE_CENTER, "LOCKED")]},
                {"name": "Highlight", "active": False,
                 "components": [stretch(), {"type": "Image", "color": "#6ab04c50", "raycastTarget": False}],
                 "children": [text("Text", rt((1, 1), (-4, -2), (40, 18), (1, 1)), 12, MIDDLE_CENTER, "\u2713")]}]}


def perk_screen():
    p = ("PerkScreen", "Panel")
    cost = {"name": "Cost", "components": [rt((0, 0.5), (0, 0), (110, 36))], "children": [
        image("Image", rt((0, 0.5), (0, 0), (28, 28))),
        text("Text", rt((0, 0.5), (34, 0), (76, 36)), 20, MIDDLE_CENTER)]}
    details = ("Details",)
    return screen_root("PerkScreen", (1000, 560), {
        "type": "UIPerkScreen",
        "itemList": [{"rootObj": ref(*p, "Items", "Item")}],
        "selectHighlightT": ref(*p, "Items", "Selected"),
        "lbPerkCount": ref(*p, "Count"),
        "lbPerkName": ref(*p, *details, "Name"), "lbPerkDesp": ref(*p, *details, "Desp"),
        "lbPerkUnavailable": ref(*p, *details, "Unavailable"),
        "costItemList": [ref(*p, *details, "Costs", "Cost")],
        "buttonPurchase": ref(*p, *details, "Buy"), "buttonClose": ref(*p, "Close")},
        [text("Title", rt((0, 1), (24, -14), (300, 40)), 30, UPPER_LEFT, "Perks"),
         text("Count", rt((1, 1), (-96, -22), (300, 30)), 18, MIDDLE_CENTER),
         button("Close", rt((1, 1), (-12, -12), (60, 60)), None, children=[
             image("Image", stretch(inset=(24, 24)), "#e8eef5", "icon_cross")]),
         {"name": "Items", "components": [rt((0, 1), (24, -84), (6 * (PERK_ITEM + 6), 452))],
          "children": [perk_item(),
                       # the frame around the selected item, drawn over the items
                       image("Selected", rt((0, 1), (0, 0), (PERK_ITEM + 12, PERK_ITEM + 12), (0.5, 0.5)),
                             "#ffe08a", "frame")]},
         {"name": "Details", "components": [rt((1, 1), (-24, -84), (440, 452))], "children": [
             text("Name", row(0, 36, 0), 26),
             text("Desp", row(44, 150, 0), 17),
             text("Unavailable", row(200, 60, 0), 16),
             {"name": "Costs", "components": [rt((0, 0), (0, 96), (300, 40)),
                                               {"type": "HorizontalLayoutGroup", "spacing": 10}],
              "children": [cost]},
             button("Buy", rt((0, 0), (0, 16), (220, 60)), "Buy Perk", font=22)]}],
        # opaque: the perk list is read without the field showing through
        panel=PANEL_BG[:7])


def canvas_items(level):
    """Items under the level's canvas, drawn above the heads-up display."""
    return [tower_panel(), perk_screen(), pause_screen(), game_over_screen(),
            settings_screen([("PauseScreen", "Panel", "Settings")])]
