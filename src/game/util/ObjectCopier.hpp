// ObjectCopier: deep copy of a serializable record (wave definitions and the like). Our records
// hold values, lists and records by value, and Ref handles to templates, so the value copy is the
// deep copy: nested records and lists are copied, template handles keep naming the same template.
// "Serializable" is a compile-time requirement here (a copyable type with a Fields visitor), not a
// run-time argument error.
#pragma once

#include "engine/io/Serialize.hpp"

#include <concepts>
#include <memory>

namespace Zelvorn {

template <class T>
concept SerializableRecord = std::copy_constructible<T> && requires(T& t, engine::JsonWriter& w) {
    t.Fields(w);
};

struct ObjectCopier {
    template <SerializableRecord T> static T Clone(const T& source) { return T(source); }

    // A null source gives null.
    template <SerializableRecord T> static std::unique_ptr<T> Clone(const T* source) {
        return source ? std::make_unique<T>(*source) : nullptr;
    }
};

} // namespace Zelvorn
