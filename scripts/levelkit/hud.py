# The heads-up display of a level: life, resources and the ability pool (top left), wave (top
# centre), perk, fast-forward and pause buttons with the ability bar under them (top right, where no
# shipped level has a road's start or a build pad at its default camera), the build bar (bottom centre),
# the spawn button with its count-down (bottom right), the drag status, messages, floating texts and
# the tooltip. Every button is at least 48 canvas units square (64 here) at the 1366-wide reference.
# Refs name objects by their path from the scene root ("Canvas/...").

BUTTON = "#26303ce6"      # button face
HIGHLIGHT = "#ffd75ac0"   # the touch-mode selection ring
MIDDLE_CENTER = 4         # text alignment (engine TextAnchor)
LOWER_CENTER = 7
UPPER_RIGHT = 2

# where the layout puts the main groups: (anchor, anchored position, size); the layout test reads
# these from the scene
TOP_LEFT, TOP_RIGHT, BOTTOM_CENTER, BOTTOM_RIGHT = (0, 1), (1, 1), (0.5, 0), (1, 0)


def rt(anchor, pos, size, pivot=None):
    """A rectangle pinned to one point of its parent (anchor and pivot in 0..1, sizes in canvas units)."""
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot or anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    """A rectangle that fills its parent, less `inset` on every side."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [-2 * inset, -2 * inset]}


def text(name, anchor, pos, size, font=22, align=MIDDLE_CENTER, color=None, active=True, raycast=True):
    t = {"type": "Text", "fontSize": font, "alignment": align}
    if not raycast:
        t["raycastTarget"] = False
    if color:
        t["color"] = color
    o = {"name": name, "components": [rt(anchor, pos, size), t]}
    if not active:
        o["active"] = False
    return o


def image(name, anchor, pos, size, sprite="", color=None, active=True, raycast=True):
    i = {"type": "Image", "sprite": sprite}
    if color:
        i["color"] = color
    if not raycast:
        i["raycastTarget"] = False
    o = {"name": name, "components": [rt(anchor, pos, size), i]}
    if not active:
        o["active"] = False
    return o


def label(name, anchor, pos, size, font=22, children=()):
    return {"name": name, "components": [rt(anchor, pos, size)], "children": [
        {"name": "Text", "components": [rt((0.5, 0.5), (0, 0), size), {"type": "Text", "fontSize": font}]}]
        + list(children)}


def button(name, anchor, pos, size, caption="", icon="", font=22, children=()):
    """A button: a face, an optional icon (child "Image") and caption (child "Text")."""
    kids = []
    if icon:
        kids.append(image("Image", (0.5, 0.5), (0, 0), (40, 40), icon, raycast=False))
    kids.append(text("Text", (0.5, 0.5), (0, 0), size, font))
    if caption:
        kids[-1]["components"][1]["text"] = caption
    return {"name": name, "components": [rt(anchor, pos, size), {"type": "Image", "color": BUTTON},
                                         {"type": "Button"}], "children": kids + list(children)}


def slider(name, anchor, pos, size, fill="#7fd0ff", path=""):
    """A read-only bar: the slider's rectangle is the track, its child "Fill" the filled part."""
    return {"name": name, "components": [
        rt(anchor, pos, size), {"type": "Slider", "interactable": False, "fillRect": {"ref": path + name + "/Fill"}}],
        "children": [{"name": "Track", "components": [stretch(), {"type": "Image", "color": "#00000080",
                                                                 "raycastTarget": False}]},
                     {"name": "Fill", "components": [stretch(), {"type": "Image", "color": fill,
                                                                "raycastTarget": False}]}]}


def resources():
    return [
        {"name": "Life", "components": [rt(TOP_LEFT, (16, -12), (200, 36))], "children": [
            image("Icon", (0, 0.5), (0, 0), (26, 26), "icon_heart", "#e8505b", raycast=False),
            text("Text", (0, 0.5), (34, 0), (166, 36), 22, align=3)]},
        # one Rsc item per resource type, cloned beside the first by the bar's layout
        {"name": "RscBar", "components": [rt(TOP_LEFT, (16, -52), (300, 36)),
                                          {"type": "HorizontalLayoutGroup", "spacing": 12}], "children": [
            {"name": "Rsc", "components": [rt((0, 0.5), (0, 0), (120, 36))], "children": [
                {"name": "Image", "components": [rt((0, 0.5), (0, 0), (28, 28)), {"type": "Image"}]},
                {"name": "Text", "components": [rt((0, 0.5), (34, 0), (86, 36)),
                                                {"type": "Text", "fontSize": 22}]}]}]},
        # the ability pool: icon, points / cap and a bar
        {"name": "AbilityRsc", "components": [rt(TOP_LEFT, (16, -92), (252, 28))], "children": [
            image("Image", (0, 0.5), (0, 0), (26, 26), "", "#ffe066", raycast=False),
            slider("Slider", (0, 0.5), (34, 0), (130, 14), path="Canvas/AbilityRsc/"),
            text("Text", (0, 0.5), (170, 0), (82, 28), 18)]},
        # perk points, beside the resources
        {"name": "PerkRsc", "components": [rt(TOP_LEFT, (290, -52), (100, 36))], "children": [
            image("Image", (0, 0.5), (0, 0), (28, 28), raycast=False),
            text("Text", (0, 0.5), (34, 0), (66, 36), 22, align=3)]},
        label("Wave", (0.5, 1), (0, -12), (260, 36)),
    ]


def build_bar():
    """The build buttons: a row at the bottom centre, one clone of `Button` per tower."""
    template = button("Button", (0, 1), (0, 0), (64, 64), font=18)
    # the icon above the cost, the lock marker of a greyed-out tower and the touch selection ring
    template["children"] = [
        image("Image", (0.5, 1), (0, -4), (38, 38), raycast=False),
        text("Text", (0.5, 0), (0, 2), (64, 20), 16),
        image("Lock", (1, 1), (-3, -3), (22, 22), "icon_lock", "#ffffff", raycast=False, active=False),
        image("Highlight", (0.5, 0.5), (0, 0), (72, 72), "ring", HIGHLIGHT, raycast=False, active=False)]
    return {"name": "BuildButtons", "components": [stretch(), {"type": "CanvasGroup"}, {
        "type": "UIBuildButton", "buttonLayoutGroup": {"ref": "Canvas/BuildButtons/Bar"},
        "buttonPrefab": {"ref": "Canvas/BuildButtons/Bar/Button"}}], "children": [
        {"name": "Bar", "components": [rt(BOTTOM_CENTER, (-60, 16), (860, 64)),
                                       {"type": "HorizontalLayoutGroup", "spacing": 6, "childAlignment": 4}],
         "children": [template]}]}


def ability_bar():
    """The ability buttons in a row under the top-right buttons, lined up from the right, and the
    button that cancels a waiting target under them. Buttons of 56 keep five abilities clear of the
    wave preview at the largest interface size, 1.5x."""
    base = "Canvas/AbilityButtons/Bar/Button/"
    template = button("Button", (0, 1), (0, 0), (56, 56))
    template["children"] = [
        # the first child's slider is the cooldown bar
        slider("Cooldown", (0.5, 0), (0, 3), (48, 5), fill="#ffe066", path=base),
        image("Image", (0.5, 0.5), (0, 2), (40, 40), raycast=False),
        text("Text", (1, 1), (-3, -2), (36, 16), 13, align=UPPER_RIGHT),
        image("ImageAlt", (0.5, 0.5), (0, 0), (56, 56), "", "#000000a0", raycast=False, active=False),
        text("CooldownTime", (0.5, 0.5), (0, 0), (56, 22), 17, active=False),
        image("Highlight", (0.5, 0.5), (0, 0), (62, 62), "ring", HIGHLIGHT, raycast=False, active=False),
        # the ability's name under its button
        text("TextAlt", (0.5, 0), (0, -14), (62, 14), 10, raycast=False)]
    return {"name": "AbilityButtons", "components": [stretch(), {"type": "CanvasGroup"}, {
        "type": "UIAbilityButton", "buttonPrefab": {"ref": base.rstrip("/")},
        "buttonClearSelect": {"ref": "Canvas/AbilityButtons/Clear"}}], "children": [
        {"name": "Bar", "components": [rt(TOP_RIGHT, (-16, -88), (400, 56)),
                                       {"type": "HorizontalLayoutGroup", "spacing": 6, "childAlignment": UPPER_RIGHT}],
         "children": [template]},
        button("Clear", TOP_RIGHT, (-16, -166), (120, 48), caption="Cancel", font=18)]}


def speed_button():
    """Fast-forward: its icon above the game's speed, which the button writes ("1x", "2x")."""
    ff = button("ButtonFF", TOP_RIGHT, (-88, -12), (64, 64))
    ff["children"] = [image("Image", (0.5, 1), (0, -5), (34, 34), "icon_fast", raycast=False),
                      text("Text", (0.5, 0), (0, 2), (64, 24), 17, raycast=False)]
    ff["children"][1]["components"][1]["text"] = "1x"
    return ff


def hud_buttons():
    """Perk, fast-forward and pause at the top right; the spawn button and its count-down bottom right."""
    return [
        button("ButtonPerk", TOP_RIGHT, (-160, -12), (64, 64), icon="icon_star"),
        speed_button(),
        button("ButtonPause", TOP_RIGHT, (-16, -12), (64, 64), icon="icon_pause"),
        slider("SpawnTimer", BOTTOM_RIGHT, (-16, 88), (200, 10), fill="#ffd75a", path="Canvas/"),
        button("ButtonSpawn", BOTTOM_RIGHT, (-16, 16), (200, 64), caption="Spawn", font=22),
        {"name": "HUDButtons", "components": [{
            "type": "UIHUDButton", "buttonSpawn": {"ref": "Canvas/ButtonSpawn"},
            "sliderSpawnTimer": {"ref": "Canvas/SpawnTimer"}, "buttonPerk": {"ref": "Canvas/ButtonPerk"},
            "buttonFF": {"ref": "Canvas/ButtonFF"}, "buttonPause": {"ref": "Canvas/ButtonPause"}}]},
    ]


def tooltip():
    """Name, description and one cost item per resource type (cloned in the cost row)."""
    return {"name": "Tooltip", "components": [
        rt((0, 0), (0, 0), (280, 120), pivot=(0, 0)), {"type": "Image", "color": "#141a22f0", "raycastTarget": False},
        {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
        {"type": "UITooltip", "labelName": {"ref": "Canvas/Tooltip/Name"}, "labelDesp": {"ref": "Canvas/Tooltip/Desp"},
         "rscItem": {"ref": "Canvas/Tooltip/Costs/Rsc"}}], "children": [
        text("Name", (0, 1), (10, -6), (260, 28), 20, align=0, color="#ffd75a"),
        # room for a description and two lines of numbers, or three lines of upgrade changes
        text("Desp", (0, 1), (10, -36), (260, 76), 15, align=0),
        {"name": "Costs", "components": [rt((0, 0), (10, 6), (260, 30)),
                                         {"type": "HorizontalLayoutGroup", "spacing": 10}], "children": [
            {"name": "Rsc", "components": [rt((0, 0.5), (0, 0), (80, 30))], "children": [
                image("Image", (0, 0.5), (0, 0), (24, 24), raycast=False),
                text("Text", (0, 0.5), (28, 0), (52, 30), 18, align=3)]}]}]}


def unit_bar(name, size, fill, children=()):
    """A read-only bar over the field at the bottom-left anchor, which screen positions are measured
    from: the overlays move it to the unit's screen point."""
    bar = slider(name, (0, 0), (0, 0), size, fill=fill, path="Canvas/UnitBars/")
    bar["components"][0]["pivot"] = [0.5, 0.5]
    bar["children"] += list(children)
    return bar


def overlays():
    # hit points with the shield below them (the shield bar is the item's third child), and the
    # construction progress; the overlays clone one item per unit beside it, so all stay in this
    # holder, drawn under the rest of the interface
    shield = slider("Shield", (0.5, 0), (0, -5), (46, 4), fill="#7fd8ff", path="Canvas/UnitBars/HPBar/")
    return [
        {"name": "UnitBars", "components": [stretch()], "children": [
            unit_bar("HPBar", (46, 6), "#e8505b", [shield]), unit_bar("ConstructBar", (46, 6), "#ffd75a")]},
        {"name": "DnDStatus", "components": [{"type": "RectTransform"}, {
            "type": "UIDnDStatusOverlay", "dndLabel": {"ref": "Canvas/DnDStatus/Label"}}], "children": [
            text("Label", (0, 0), (0, 0), (200, 30), 22, color="#ff5a5a", active=False, raycast=False)]},
        # read-outs over the field let taps through
        {"name": "TextMessage", "components": [rt((0.5, 0.5), (0, 160), (700, 40)),
                                               {"type": "Text", "fontSize": 24, "alignment": MIDDLE_CENTER,
                                                "raycastTarget": False}]},
        # moved to a world point's screen position, which is measured from the bottom-left anchor
        {"name": "OverlayText", "components": [rt((0, 0), (0, 0), (160, 30), pivot=(0.5, 0.5)),
                                               {"type": "Text", "fontSize": 18, "alignment": MIDDLE_CENTER,
                                                "raycastTarget": False}]},
    ]


def wave_preview():
    """The next wave's creeps below the wave label: one slot per kind (icon, count, marks), cloned in
    the row from the template slot, and the tapped creep's numbers under the row."""
    slot = button("Slot", (0, 0.5), (0, 0), (64, 64), icon=" ", font=15, children=[
        text("TextAlt", (0.5, 0), (0, -12), (90, 16), 12, color="#ffd75a", raycast=False),
        image("Highlight", (0.5, 0.5), (0, 0), (64, 64), "ring", HIGHLIGHT, active=False, raycast=False)])
    icon, count = slot["children"][0], slot["children"][1]
    icon["components"][1]["sprite"] = ""
    count["components"][0] = rt((1, 1), (-2, -2), (40, 18))
    count["components"][1]["alignment"] = UPPER_RIGHT
    count["components"][1]["raycastTarget"] = False
    return [
        {"name": "WavePreview", "components": [rt((0.5, 1), (0, -84), (520, 64)),
                                               {"type": "HorizontalLayoutGroup", "spacing": 26,
                                                "childAlignment": MIDDLE_CENTER}], "children": [slot]},
        text("WaveInfo", (0.5, 1), (0, -170), (640, 26), 17, raycast=False),
        {"name": "WavePreviewPanel", "components": [{"type": "RectTransform"}, {
            "type": "UIWavePreview", "slotObj": {"ref": "Canvas/WavePreview/Slot"},
            "lbInfo": {"ref": "Canvas/WaveInfo"}}]},
    ]


def canvas_items(level):
    """Items under the level's canvas, in drawing order."""
    return (resources() + wave_preview() + [ability_bar(), build_bar()] + hud_buttons() + overlays() + [
        {"name": "HUD", "components": [{"type": "UIHUD", "waveItem": {"ref": "Canvas/Wave"},
                                        "lifeItem": {"ref": "Canvas/Life"}, "rscItem": {"ref": "Canvas/RscBar/Rsc"},
                                        "sliderAbilityRsc": {"ref": "Canvas/AbilityRsc/Slider"},
                                        "lbAbilityRsc": {"ref": "Canvas/AbilityRsc/Text"},
                                        "imgAbilityRsc": {"ref": "Canvas/AbilityRsc/Image"},
                                        "perkRscItem": {"ref": "Canvas/PerkRsc"}}]},
        {"name": "Messages", "components": [{"type": "RectTransform"},
                                            {"type": "UIMessage", "messageObj": {"ref": "Canvas/TextMessage"}}]},
        {"name": "TextOverlay", "components": [{"type": "RectTransform"},
                                               {"type": "UIOverlayText", "rootOverlayItem": {"ref": "Canvas/OverlayText"}}]},
        {"name": "HPOverlay", "components": [{"type": "RectTransform"},
                                             {"type": "UIOverlayHP", "rootOverlayItem": {"ref": "Canvas/UnitBars/HPBar"}}]},
        {"name": "ConstructOverlay", "components": [
            {"type": "RectTransform"}, {"type": "UIOverlayConstruct", "rootOverlayItem": {"ref": "Canvas/UnitBars/ConstructBar"}}]},
        tooltip(),
    ])
