// The machinery shared by the seven content databases. A database is a plain record with a Fields
// visitor, read lazily from its resource path ("DB/TowerDB") and kept for the process.
// A missing, malformed or foreign document logs one error naming the file (once, until a load
// succeeds); the game then runs on an empty database and the next call tries to load again.
// The file format is described in docs/content-format.md.
// The migration from the obsolete component-based databases (CopyFromOldDB) is not built: no such
// old assets exist for this game.
#pragma once

#include "engine/Log.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/io/Serialize.hpp"
#include "game/util/GameStatics.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Zelvorn {

namespace content_db {

// Reads the document at `path` through `visit`. False with the problem (naming the file) in `why`
// when the document is missing, malformed, not an object, of another kind (its "kind" key names
// another database) or has a field of the wrong type or a template that cannot be found.
bool Read(const std::string& path, const char* kind, const std::function<void(engine::JsonReader&)>& visit,
          std::string& why);

// "3 - name": the label of the item at index 3, for the editor.
std::string Label(int index, const std::string& name);

template <class Item, class NameOf>
std::vector<std::string> Labels(const std::vector<Item>& list, NameOf nameOf) {
    std::vector<std::string> out;
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(Label(static_cast<int>(i), nameOf(list[i])));
    return out;
}

// The item at `index`, or none for a negative index or one at or beyond the end.
template <class Item> Item* At(std::vector<Item>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[index];
}

// Reads the list `key` entry by entry, letting `prepare(item, entry)` set each item up from its
// JSON entry before the entry's fields are read over it.
template <class T, class Prepare>
void ReadPrepared(engine::JsonReader& ar, const char* key, std::vector<T>& list, Prepare prepare) {
    auto it = ar.node().find(key);
    if (it == ar.node().end()) return;
    engine::ReadContext& ctx = ar.context();
    ctx.fieldPath.emplace_back(key);
    if (!it->is_array()) ctx.Fail("expected an array, got " + engine::detail::JsonKind(*it));
    std::vector<T> out(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
        ctx.fieldPath.push_back("[" + std::to_string(i) + "]");
        prepare(out[i], (*it)[i]);
        engine::ReadValue((*it)[i], out[i], ctx);
        ctx.fieldPath.pop_back();
    }
    ctx.fieldPath.pop_back();
    list = std::move(out);
}

// The integer enumeration under `key` of a JSON entry, or `fallback` when absent or not an integer.
template <class E> E EnumOr(const engine::Json& entry, const char* key, E fallback) {
    if (!entry.is_object()) return fallback;
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) return fallback;
    // A value int cannot hold would wrap (4294967297 to 1): not a value of the enumeration.
    const auto value = it->template get<std::int64_t>();
    return std::in_range<int>(value) ? static_cast<E>(static_cast<int>(value)) : fallback;
}

// Keeps a template list and its objList in step (towers and creeps): a present entry puts its
// object at the same index of objList; a missing one is filled from objList's object when that
// carries a U, else removed (and the same index looked at again); objList is then trimmed.
template <class U>
void VerifyUnitList(std::vector<engine::Ref<U>>& list,
                    std::vector<engine::Ref<engine::GameObject>>& objList) {
    for (std::size_t i = 0; i < list.size();) {
        if (list[i]) {
            engine::Ref<engine::GameObject> obj(&list[i]->gameObject());
            if (i < objList.size())
                objList[i] = obj;
            else
                objList.push_back(obj);
            ++i;
        } else if (U* fromObj =
                       i < objList.size() && objList[i] ? objList[i]->template GetComponent<U>() : nullptr) {
            list[i] = fromObj;
            ++i;
        } else {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (objList.size() > list.size()) objList.resize(list.size());
}

} // namespace content_db

// Load, cache and reset of a database record `Derived`, which provides `kResourcePath`, `kName`,
// `Fields(ar)` and `static void BuildLabels(Derived&)`.
template <class Derived> class ContentDB {
public:
    bool copiedFromOldDB = false;

    // Shared so that readers holding the database's lists (the damage table) outlive a reset.
    static inline std::shared_ptr<Derived> instance;

    // The asset at the resource path, or none when it is missing or of another kind; the problem is
    // logged unless `why` is given.
    static std::shared_ptr<Derived> LoadDB(std::string* why = nullptr) {
        auto db = std::make_shared<Derived>();
        std::string problem;
        if (content_db::Read(
                Derived::kResourcePath, Derived::kName, [&db](engine::JsonReader& r) { db->Fields(r); },
                problem))
            return db;
        if (why)
            *why = problem;
        else
            engine::Log::Error(problem);
        return nullptr;
    }

    // The loaded database, loading it and rebuilding the labels when none is loaded yet. Without a
    // loadable asset: an empty database, and the next call tries again.
    static Derived& Init() {
        static_cast<void>(&resetRegistration);
        if (instance) return *instance;
        std::string why;
        if (auto db = LoadDB(&why)) {
            failureReported = false;
            instance = std::move(db);
            Derived::BuildLabels(*instance);
            return *instance;
        }
        if (!failureReported)
            engine::Log::Error(std::string(Derived::kName) + ": " + why +
                               " - running with an empty database");
        failureReported = true;
        return EmptyDB();
    }
    static Derived& GetDB() { return Init(); }

    // Installs a database without files (tests and tools).
    static void SetDBForTests(Derived db) {
        static_cast<void>(&resetRegistration);
        instance = std::make_shared<Derived>(std::move(db));
        Derived::BuildLabels(*instance);
    }
    // Nothing loaded, no labels, nothing reported: the start state of the process.
    static void ResetForTests() {
        instance.reset();
        failureReported = false;
        Derived::BuildLabels(EmptyDB());
    }

private:
    // A fresh empty database each time, so a caller that writes into it changes nothing for others.
    static Derived& EmptyDB() {
        static Derived empty;
        empty = Derived();
        return empty;
    }

    static inline bool failureReported = false;
    // This database's place in ResetAllForTests; named in Init and SetDBForTests, so every database
    // a program loads or installs is reset.
    static inline const StaticReset resetRegistration{&ContentDB::ResetForTests};
};

// A database with one content list of items identified by `prefabID`. `Item` is the stored entry
// (a record, or a Ref to a template's component) and `Target` what lookups answer. `Derived` adds
// `ContentList(Derived&)`, `ItemName(const Target&)` (for labels), `ObjectName(const Target&)` and
// `kItemKind` (for the duplicate warning).
template <class Derived, class Item, class Target> class ItemDB : public ContentDB<Derived> {
public:
    static inline std::vector<std::string> label;

    // The content list itself, shared with the caller.
    static std::vector<Item>& GetList() { return Derived::ContentList(ItemDB::GetDB()); }

    static Target* GetItem(int index) {
        Item* item = content_db::At(Derived::ContentList(ItemDB::GetDB()), index);
        return item ? TargetOf(*item) : nullptr;
    }

    // The items' prefabIDs in list order (-1 for a missing template).
    static std::vector<int> GetPrefabIDList() {
        std::vector<int> ids;
        for (Item& item : Derived::ContentList(ItemDB::GetDB())) {
            Target* t = TargetOf(item);
            ids.push_back(t ? t->prefabID : -1);
        }
        return ids;
    }

    // The first item with that prefabID, or none.
    static Target* GetPrefab(int pID) { return GetItem(GetPrefabIndex(pID)); }

    // The index of the first item with that prefabID, or -1.
    static int GetPrefabIndex(int pID) {
        auto& list = Derived::ContentList(ItemDB::GetDB());
        for (std::size_t i = 0; i < list.size(); ++i)
            if (Target* t = TargetOf(list[i]); t && t->prefabID == pID) return static_cast<int>(i);
        return -1;
    }
    static int GetPrefabIndex(const Target* item) { return item ? GetPrefabIndex(item->prefabID) : -1; }

    static void UpdateLabel() { Derived::BuildLabels(ItemDB::GetDB()); }

    // Warns once for every item whose prefabID an earlier item already uses; ids are not changed.
    // Answers the number of warnings.
    static int CheckPrefabID() {
        std::unordered_set<int> seen;
        int duplicates = 0;
        for (Item& item : Derived::ContentList(ItemDB::GetDB())) {
            Target* t = TargetOf(item);
            if (!t || seen.insert(t->prefabID).second) continue;
            ++duplicates;
            engine::Log::Warning(std::string(Derived::kName) + ": the prefabID (" +
                                 std::to_string(t->prefabID) + ") of '" + Derived::ObjectName(*t) +
                                 "' is used by another " + Derived::kItemKind);
        }
        return duplicates;
    }

    static void BuildLabels(Derived& db) {
        label = content_db::Labels(Derived::ContentList(db), [](const Item& item) {
            const Target* t = TargetOf(item);
            return t ? Derived::ItemName(*t) : std::string();
        });
    }

protected:
    static Target* TargetOf(Target& item) { return &item; }
    static const Target* TargetOf(const Target& item) { return &item; }
    template <class R> static Target* TargetOf(const R& ref) { return ref.get(); }
};

// A database of unit templates (towers, creeps): items are Refs to the templates' unit components,
// kept in step with objList. Labels are built from the verified list.
template <class Derived, class U> class UnitDB : public ItemDB<Derived, engine::Ref<U>, U> {
public:
    // The list itself, verified first when asked.
    static std::vector<engine::Ref<U>>& GetList(bool verify = false) {
        if (verify) VerifyList();
        return Derived::ContentList(UnitDB::GetDB());
    }
    static void VerifyList() {
        Derived& db = UnitDB::GetDB();
        content_db::VerifyUnitList(Derived::ContentList(db), db.objList);
    }

    static void SetForTests(std::vector<engine::Ref<U>> units) {
        Derived db;
        Derived::ContentList(db) = std::move(units);
        UnitDB::SetDBForTests(std::move(db));
    }

    static std::string ItemName(const U& unit) { return unit.unitName; }
    static std::string ObjectName(const U& unit) { return unit.gameObject().name; }
    static void BuildLabels(Derived& db) {
        content_db::VerifyUnitList(Derived::ContentList(db), db.objList);
        ItemDB<Derived, engine::Ref<U>, U>::BuildLabels(db);
    }
};

} // namespace Zelvorn
