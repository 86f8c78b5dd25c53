// OverlayItems: the item lists behind the overlays and the message stack. The scene's own item
// object is the first item and the template of the others; a free item is used again before
// another clone is made, so a busy moment grows the list and a quiet one keeps it.
#pragma once

#include "engine/core/GameObject.hpp"
#include "game/ui/UI.hpp"

#include <string>
#include <vector>

namespace Zelvorn {

// `root` and count - 1 clones of it (clone i named `name(i)`), all hidden until used.
template <class Item, class Name>
void PrepareItems(std::vector<Item>& items, engine::GameObject& root, int count, Name name) {
    std::vector<engine::GameObject*> objects{&root};
    items.emplace_back(&root);
    for (int i = 1; i < count; ++i) items.emplace_back(objects.emplace_back(UI::Clone(root, name(i))));
    for (engine::GameObject* obj : objects) obj->SetActive(false);
}

// The first item `isFree` accepts, else a new clone of `root` named `name` at the list's end.
template <class Item, class IsFree>
Item& FreeOrNewItem(std::vector<Item>& items, const engine::GameObject& root, IsFree isFree,
                    const std::string& name = "") {
    for (Item& item : items)
        if (isFree(item)) return item;
    return items.emplace_back(UI::Clone(root, name));
}

} // namespace Zelvorn
