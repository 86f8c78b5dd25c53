// SceneInstance: how a scene component takes its class's static `instance` in its start-up hook
// and gives it back in OnDestroy, and how a static operation finds it before that hook has run. Every manager, screen and panel with an `instance` goes through
// ClaimInstance and ReleaseInstance, so the choice of what a second copy does is spelled in one word.
#pragma once

#include "engine/Log.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/World.hpp"

#include <string>

namespace Zelvorn {

// What a component does when another live component already holds the instance.
enum class IfTaken {
    Yield,         // quietly stays out of the way; the caller decides what else to do
    Warn,          // logs "Multiple <Type> in scene! " and stays out of the way
    DestroyObject, // removes its whole object (a kept manager met again when its scene reloads)
    Replace,       // takes the instance over: the newest one wins
};

// Makes `self` the instance unless another live component holds it (then does what `ifTaken`
// says). True when `self` holds the instance afterwards.
template <class T> bool ClaimInstance(engine::Ref<T>& instance, T& self, IfTaken ifTaken = IfTaken::Yield) {
    if (instance && instance.get() != &self && ifTaken != IfTaken::Replace) {
        if (ifTaken == IfTaken::Warn)
            engine::Log::Warning(std::string("Multiple ") + T::TypeName + " in scene! ");
        if (ifTaken == IfTaken::DestroyObject) engine::Destroy(&self.gameObject());
        return false;
    }
    instance = &self;
    return true;
}

// The held instance or, before its start-up hook has run, the scene's first component of the type
// (which then becomes the instance); null when the scene has none.
template <class T> T* FindInstance(engine::Ref<T>& instance) {
    if (!instance) instance = engine::FindObjectOfType<T>();
    return instance.get();
}

// As FindInstance, but a scene without one gets a new object `name` carrying one with its defaults.
template <class T> T& FindOrCreateInstance(engine::Ref<T>& instance, const char* name) {
    if (T* found = FindInstance(instance)) return *found;
    T* made = engine::CreateObject(name)->AddComponent<T>();
    instance = made;
    return *made;
}

// Clears the instance when `self` holds it, so that the next scene's component does not find this
// one in its place. True when it did.
template <class T> bool ReleaseInstance(engine::Ref<T>& instance, const T& self) {
    if (instance.get() != &self) return false;
    instance.Reset();
    return true;
}

} // namespace Zelvorn
