// UIItemCallback: the pointer callbacks of one interface item. Each handler calls its callback, if
// set, with the item's object. The clips are stored for the item's owner; nothing here plays them.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/ui/PointerEvents.hpp"

#include <functional>
#include <string>

namespace Zelvorn {

using Callback = std::function<void(engine::GameObject*)>;

class UIItemCallback : public engine::Component,
                       public engine::ui::IPointerDownHandler,
                       public engine::ui::IPointerUpHandler,
                       public engine::ui::IPointerEnterHandler,
                       public engine::ui::IPointerExitHandler {
    ENGINE_COMPONENT(UIItemCallback)
public:
    Callback downCB;
    Callback upCB;
    Callback enterCB;
    Callback exitCB;
    engine::Ref<engine::GameObject> thisObj;
    bool useCustomAudioClip = false;
    std::string enterClip;
    std::string downClip;

    template <class Ar> void Fields(Ar&) {}

    void Awake() override { thisObj = &gameObject(); }

    void SetDownCallback(Callback cb) { downCB = std::move(cb); }
    void SetUpCallback(Callback cb) { upCB = std::move(cb); }
    void SetEnterCallback(Callback cb) { enterCB = std::move(cb); }
    void SetExitCallback(Callback cb) { exitCB = std::move(cb); }

    void SetSound(const std::string& enter, const std::string& down);
    void DisableSound(bool hover, bool press);

    void OnPointerDown(const engine::ui::PointerEventData&) override { Raise(downCB); }
    void OnPointerUp(const engine::ui::PointerEventData&) override { Raise(upCB); }
    void OnPointerEnter(const engine::ui::PointerEventData&) override { Raise(enterCB); }
    void OnPointerExit(const engine::ui::PointerEventData&) override { Raise(exitCB); }

private:
    void Raise(const Callback& cb) {
        if (cb) cb(thisObj ? thisObj.get() : &gameObject());
    }
};

} // namespace Zelvorn
