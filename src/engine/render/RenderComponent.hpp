// RenderComponent: the base of everything the world renderer draws. Enabled components on active
// objects list themselves (templates in the library never do); each frame the renderer asks each one
// to add its polygons to the draw list. Subclasses that override OnEnable or OnDisable call these.
// The list is kept without searches: each component holds its slot, leaving empties it, and the
// renderer compacts the list once a frame.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/DirectionalLight.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/View.hpp"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Animator;

struct RenderContext {
    const View& view;
    const Lighting& lighting;
};

class RenderComponent : public Component {
public:
    int sortingOrder = 0; // lower orders draw first, whatever their depth (grounds use -1)

    template <class Ar> void Fields(Ar& ar) { ar("sortingOrder", sortingOrder); }

    virtual void Collect(const RenderContext& ctx, DrawList& out) const = 0;
    // A world box holding everything Collect would add (shadows included), for skipping what the
    // camera cannot see; false when the component cannot tell, and it is then always collected.
    virtual bool DrawBounds(Bounds&) const { return false; }

    // Enabled render components on active objects, in the order they were enabled.
    static const std::vector<RenderComponent*>& all();

    void OnEnable() override;
    void OnDisable() override;
    ~RenderComponent() override;

protected:
    // The object's local-to-world matrix, moved by the procedural motion of an Animator on it or
    // above it.
    glm::mat4 DrawMatrix() const;

private:
    const Animator* FindAnimator() const;
    static void CompactList(); // drops the empty slots, renumbering the rest

    int slot_ = -1; // index in the list of enabled render components, -1 when not listed
    // The Animator found on the object or above it, while the hierarchy and the set of animators
    // are as they were when it was looked up.
    mutable const Animator* animator_ = nullptr;
    mutable std::uint64_t animatorStamp_ = ~std::uint64_t(0);
};

} // namespace engine
