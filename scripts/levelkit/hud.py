# The heads-up display of a level: life, resources, wave, messages and floating texts.
# Refs name objects by their path from the scene root ("Canvas/...").


def rt(anchor, pos, size, pivot=None):
    """A rectangle pinned to one point of its parent (anchor and pivot in 0..1, sizes in canvas units)."""
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot or anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def label(name, anchor, pos, size, font=22, children=()):
    return {"name": name, "components": [rt(anchor, pos, size)], "children": [
        {"name": "Text", "components": [rt((0.5, 0.5), (0, 0), size), {"type": "Text", "fontSize": font}]}]
        + list(children)}


def canvas_items(level):
    """Items under the level's canvas, in drawing order."""
    return [
        label("Life", (0, 1), (16, -12), (200, 36)),
        # one Rsc item per resource type, cloned beside the first by the bar's layout
        {"name": "RscBar", "components": [rt((0, 1), (16, -52), (300, 36)),
                                          {"type": "HorizontalLayoutGroup", "spacing": 12}], "children": [
            {"name": "Rsc", "components": [rt((0, 0.5), (0, 0), (120, 36))], "children": [
                {"name": "Image", "components": [rt((0, 0.5), (0, 0), (28, 28)), {"type": "Image"}]},
                {"name": "Text", "components": [rt((0, 0.5), (34, 0), (86, 36)),
                                                {"type": "Text", "fontSize": 22}]}]}]},
        label("Wave", (0.5, 1), (0, -12), (260, 36)),
        {"name": "TextMessage", "components": [rt((0.5, 0.5), (0, 160), (700, 40)), {"type": "Text", "fontSize": 24}]},
        {"name": "OverlayText", "components": [rt((0.5, 0.5), (0, 0), (160, 30)), {"type": "Text", "fontSize": 18}]},
        {"name": "HUD", "components": [{"type": "UIHUD", "waveItem": {"ref": "Canvas/Wave"},
                                        "lifeItem": {"ref": "Canvas/Life"}, "rscItem": {"ref": "Canvas/RscBar/Rsc"}}]},
        {"name": "Messages", "components": [{"type": "RectTransform"},
                                            {"type": "UIMessage", "messageObj": {"ref": "Canvas/TextMessage"}}]},
        {"name": "TextOverlay", "components": [{"type": "RectTransform"},
                                               {"type": "UIOverlayText", "rootOverlayItem": {"ref": "Canvas/OverlayText"}}]},
    ]
