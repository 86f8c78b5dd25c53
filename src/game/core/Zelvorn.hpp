// Zelvorn: the event hub through which managers and units announce changes to the interface, the
// fixed scene-layer numbers, and GetWorldScale. Handler lists are process-wide (ResetForTests clears).
// Choices: a handler is a comparable delegate (object + member function, or a free function); a list
// is copy-on-write, so a firing walks the list it started with; a subscriber that is a component (or
// any engine object) is held by Ref, skipped once destroyed and dropped, so a missed Remove is
// harmless. Game control fires onGameOverE when a level ends; the input control forwards it.
#pragma once

#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"

#include <algorithm>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {
class Transform;
}

namespace Zelvorn {

class Unit;
class UnitTower;
struct Ability;
struct AttackInfo;
struct Perk;

template <class Signature> class Delegate;

// One subscriber: a member function bound to its object, or a free function (no object). Two
// delegates are equal when they name the same object and the same function. An object that the
// engine destroys is watched through a Ref; the delegate is dead from then on.
template <class... Args> class Delegate<void(Args...)> {
public:
    // `target` may be of a class derived from the one that declares `method`.
    template <class T, class Obj>
    requires std::is_convertible_v<Obj*, T*> Delegate(Obj* target, void (T::*method)(Args...))
        : call_(std::make_shared<Member<T>>(target, method, Watch(target))) {}
    Delegate(void (*function)(Args...)) : call_(std::make_shared<Free>(function)) {}

    void operator()(Args... args) const { call_->Invoke(args...); }
    bool Alive() const { return call_->Alive(); }
    bool operator==(const Delegate& other) const { return call_->Equals(*other.call_); }

private:
    struct Callable {
        virtual ~Callable() = default;
        virtual void Invoke(Args... args) const = 0;
        virtual bool Equals(const Callable& other) const = 0;
        virtual bool Alive() const { return true; }
    };
    // Engine objects are watched; anything else lives as long as its owner keeps the promise to Remove.
    template <class Obj> static std::optional<engine::Ref<engine::Object>> Watch(Obj* target) {
        if constexpr (std::is_base_of_v<engine::Object, Obj>)
            return engine::Ref<engine::Object>(target);
        else
            return std::nullopt;
    }
    template <class T> struct Member final : Callable {
        Member(T* t, void (T::*m)(Args...), std::optional<engine::Ref<engine::Object>> w)
            : target(t), method(m), watched(std::move(w)) {}
        void Invoke(Args... args) const override { (target->*method)(args...); }
        bool Equals(const Callable& other) const override {
            auto* o = dynamic_cast<const Member*>(&other);
            return o && o->target == target && o->method == method;
        }
        bool Alive() const override { return !watched || *watched; }
        T* target;
        void (T::*method)(Args...);
        std::optional<engine::Ref<engine::Object>> watched;
    };
    struct Free final : Callable {
        explicit Free(void (*f)(Args...)) : function(f) {}
        void Invoke(Args... args) const override { function(args...); }
        bool Equals(const Callable& other) const override {
            auto* o = dynamic_cast<const Free*>(&other);
            return o && o->function == function;
        }
        void (*function)(Args...);
    };

    std::shared_ptr<const Callable> call_;
};

// The handler list of one event. Subscribers pair Add in their enable hook with Remove in their
// disable hook; only the hub's fire operations call the handlers.
template <class Signature> class EventList;

template <class... Args> class EventList<void(Args...)> {
public:
    using Handler = Delegate<void(Args...)>;

    // Adding the same handler twice registers it twice.
    void Add(const Handler& handler) {
        DropDead();
        auto next = std::make_shared<std::vector<Handler>>(*handlers_);
        next->push_back(handler);
        handlers_ = std::move(next);
    }
    // Takes out the most recently added occurrence; a handler that is not registered is ignored.
    void Remove(const Handler& handler) {
        DropDead();
        for (auto i = handlers_->size(); i-- > 0;) {
            if (!((*handlers_)[i] == handler)) continue;
            auto next = std::make_shared<std::vector<Handler>>(*handlers_);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            handlers_ = std::move(next);
            return;
        }
    }
    template <class T, class Obj> void Add(Obj* target, void (T::*method)(Args...)) {
        Add(Handler(target, method));
    }
    template <class T, class Obj> void Remove(Obj* target, void (T::*method)(Args...)) {
        Remove(Handler(target, method));
    }

    // Registered handlers, counting a destroyed subscriber until the next firing or change drops it.
    int Count() const { return static_cast<int>(handlers_->size()); }
    void Clear() { handlers_ = Empty(); }

private:
    friend class Zelvorn;

    // Holding the list being walked keeps it alive and unchanged while handlers add or remove.
    void Fire(Args... args) {
        std::shared_ptr<const std::vector<Handler>> snapshot = handlers_;
        bool sawDead = false;
        for (const Handler& h : *snapshot) {
            if (h.Alive())
                h(args...);
            else
                sawDead = true;
        }
        if (sawDead) DropDead();
    }

    void DropDead() {
        auto dead = [](const Handler& h) { return !h.Alive(); };
        if (std::none_of(handlers_->begin(), handlers_->end(), dead)) return;
        auto next = std::make_shared<std::vector<Handler>>(*handlers_);
        std::erase_if(*next, dead);
        handlers_ = std::move(next);
    }

    static std::shared_ptr<const std::vector<Handler>> Empty() {
        return std::make_shared<const std::vector<Handler>>();
    }

    std::shared_ptr<const std::vector<Handler>> handlers_ = Empty();
};

// handler types
using PopupMessageHandler = void(const std::string& msg);
using textOverlayHandler = void(const std::string& msg, const glm::vec3& pos);
using GameOverHandler = void(bool playerWon);
using RscChangedHandler = void(const std::vector<int>& rsclist);
using LifeChangedHandler = void(int life);
using AbilityRscChangedHandler = void(int rsc);
using PerkRscChangedHandler = void(int rsc);
using EnableSpawnHandler = void();
using NewWaveHandler = void(int wave);
using SpawnCountDownHandler = void();
using NewUnitHandler = void(Unit& unit);
using OnTowerConstructHandler = void(UnitTower& tower);
using NewTowerHandler = void(UnitTower* tower); // none when a tower is removed
using NewBuildableHandler = void(UnitTower& tower);
using ReplaceBuildableHandler = void(int idx, UnitTower& tower);
using NewAbilityHandler = void(Ability& ability);
using ActivateAbilityHandler = void(Ability& ability);
// The hit points and shield a unit lost (never more than it had), from an attack or, with none, from
// damage over time; then, if it fell, the kill.
using UnitDamagedHandler = void(Unit& target, const AttackInfo* attack, float amount);
using UnitKilledHandler = void(Unit& target, const AttackInfo* attack);
// Whole amounts per resource type, as booked: gains after the perk modifiers, and spending.
using RscGainedHandler = void(const std::vector<int>& amounts);
using RscSpentHandler = void(const std::vector<int>& amounts);
using PerkPurchasedHandler = void(Perk& perk, bool paid); // paid: bought by the player, not given

class Zelvorn {
public:
    Zelvorn() = delete;

    // handler lists
    static inline EventList<PopupMessageHandler> onPopupMessageE;
    static inline EventList<textOverlayHandler> onTextOverlayE;
    static inline EventList<GameOverHandler> onGameOverE;
    static inline EventList<RscChangedHandler> onRscChangedE;
    static inline EventList<LifeChangedHandler> onLifeChangedE;
    static inline EventList<AbilityRscChangedHandler> onAbilityRscChangedE;
    static inline EventList<PerkRscChangedHandler> onPerkRscChangedE;
    static inline EventList<EnableSpawnHandler> onEnableSpawnE;
    static inline EventList<NewWaveHandler> onNewWaveE;
    static inline EventList<SpawnCountDownHandler> onSpawnCountDownE;
    static inline EventList<NewUnitHandler> onNewUnitE;
    static inline EventList<OnTowerConstructHandler> onTowerConstructingE;
    static inline EventList<NewTowerHandler> onNewTowerE;
    static inline EventList<NewBuildableHandler> onNewBuildableE;
    static inline EventList<ReplaceBuildableHandler> onReplaceBuildableE;
    static inline EventList<NewAbilityHandler> onNewAbilityE;
    static inline EventList<ActivateAbilityHandler> onActivateAbilityE;
    static inline EventList<UnitDamagedHandler> onUnitDamagedE;
    static inline EventList<UnitKilledHandler> onUnitKilledE;
    static inline EventList<RscGainedHandler> onRscGainedE;
    static inline EventList<RscSpentHandler> onRscSpentE;
    static inline EventList<PerkPurchasedHandler> onPerkPurchasedE;

    // fire operations: every handler registered when the firing starts, in subscription order
    static void PopupMessage(const std::string& msg) { onPopupMessageE.Fire(msg); }
    static void TextOverlay(const std::string& msg, const glm::vec3& pos) { onTextOverlayE.Fire(msg, pos); }
    static void OnGameOver(bool playerWon) { onGameOverE.Fire(playerWon); }
    static void OnRscChanged(const std::vector<int>& rsclist) { onRscChangedE.Fire(rsclist); }
    static void OnLifeChanged(int life) { onLifeChangedE.Fire(life); }
    static void OnAbilityRscChanged(int rsc) { onAbilityRscChangedE.Fire(rsc); }
    static void OnPerkRscChanged(int rsc) { onPerkRscChangedE.Fire(rsc); }
    static void OnEnableSpawn() { onEnableSpawnE.Fire(); }
    static void OnNewWave(int wave) { onNewWaveE.Fire(wave); }
    static void OnSpawnCountDown() { onSpawnCountDownE.Fire(); }
    static void OnNewUnit(Unit& unit) { onNewUnitE.Fire(unit); }
    static void OnTowerConstructing(UnitTower& tower) { onTowerConstructingE.Fire(tower); }
    static void OnNewTower(UnitTower* tower) { onNewTowerE.Fire(tower); }
    static void OnNewBuildable(UnitTower& tower) { onNewBuildableE.Fire(tower); }
    static void OnReplaceBuildable(int idx, UnitTower& tower) { onReplaceBuildableE.Fire(idx, tower); }
    static void OnNewAbility(Ability& ability) { onNewAbilityE.Fire(ability); }
    static void OnActivateAbility(Ability& ability) { onActivateAbilityE.Fire(ability); }
    static void OnUnitDamaged(Unit& target, const AttackInfo* attack, float amount) {
        onUnitDamagedE.Fire(target, attack, amount);
    }
    static void OnUnitKilled(Unit& target, const AttackInfo* attack) { onUnitKilledE.Fire(target, attack); }
    static void OnRscGained(const std::vector<int>& amounts) { onRscGainedE.Fire(amounts); }
    static void OnRscSpent(const std::vector<int>& amounts) { onRscSpentE.Fire(amounts); }
    static void OnPerkPurchased(Perk& perk, bool paid) { onPerkPurchasedE.Fire(perk, paid); }

    // scene layers: every ray cast, grid probe and platform test uses these, never literals
    static constexpr int GetLayerTerrain() { return 31; }
    static constexpr int GetLayerPath() { return 30; }
    static constexpr int GetLayerPlatform() { return 29; }
    static constexpr int GetLayerTower() { return 28; }
    static constexpr int GetLayerCreep() { return 27; }
    static constexpr int GetLayerObstacle() { return 26; }
    static constexpr int GetLayerNoBuild() { return 25; }
    static constexpr int GetLayerPlatformHeightOffset() { return 22; }

    // The transform's local scale times that of every ancestor, component by component.
    static glm::vec3 GetWorldScale(const engine::Transform& transform);

    // Empties every handler list: the start state of the process.
    static void ResetForTests();
};

} // namespace Zelvorn
