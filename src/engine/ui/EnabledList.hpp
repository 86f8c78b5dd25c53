// Internal to the interface: the enabled components of one type, kept by their enable hooks so that
// per-frame passes never search the whole scene. Entries are Refs, so a scene torn down without
// hooks leaves empty entries rather than dangling ones; they are dropped on the next read.
#pragma once

#include "engine/core/Ref.hpp"

#include <algorithm>
#include <vector>

namespace engine::ui::detail {

template <class T> class EnabledList {
public:
    static void Add(T* item) { Items().emplace_back(item); }
    static void Remove(T* item) {
        std::erase_if(Items(), [item](const Ref<T>& r) { return !r || r.get() == item; });
    }
    // In the order they were enabled.
    static std::vector<T*> Live() {
        auto& items = Items();
        std::erase_if(items, [](const Ref<T>& r) { return !r; });
        std::vector<T*> out;
        out.reserve(items.size());
        for (const Ref<T>& r : items) out.push_back(r.get());
        return out;
    }

private:
    static std::vector<Ref<T>>& Items() {
        static std::vector<Ref<T>> items;
        return items;
    }
};

} // namespace engine::ui::detail
