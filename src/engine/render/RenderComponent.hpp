// RenderComponent: the base of everything the world renderer draws. Enabled components on active
// objects list themselves (templates in the library never do); each frame the renderer asks each one
// to add its polygons to the draw list. Subclasses that override OnEnable or OnDisable call these.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/render/DirectionalLight.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/View.hpp"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct RenderContext {
    const View& view;
    const Lighting& lighting;
};

class RenderComponent : public Component {
public:
    int sortingOrder = 0; // lower orders draw first, whatever their depth (grounds use -1)

    template <class Ar> void Fields(Ar& ar) { ar("sortingOrder", sortingOrder); }

    virtual void Collect(const RenderContext& ctx, DrawList& out) const = 0;

    // Enabled render components on active objects, in the order they were enabled.
    static const std::vector<RenderComponent*>& all();

    void OnEnable() override;
    void OnDisable() override;
    ~RenderComponent() override;

protected:
    // The object's local-to-world matrix, moved by the procedural motion of an Animator on it or
    // above it.
    glm::mat4 DrawMatrix() const;
};

} // namespace engine
