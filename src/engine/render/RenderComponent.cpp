#include "engine/render/RenderComponent.hpp"

#include "engine/render/Animator.hpp"

#include <algorithm>

namespace engine {

namespace {
std::vector<RenderComponent*> registered;
}

const std::vector<RenderComponent*>& RenderComponent::all() { return registered; }

void RenderComponent::OnEnable() {
    if (std::find(registered.begin(), registered.end(), this) == registered.end()) registered.push_back(this);
}
void RenderComponent::OnDisable() { std::erase(registered, this); }
RenderComponent::~RenderComponent() { std::erase(registered, this); }

glm::mat4 RenderComponent::DrawMatrix() const {
    glm::mat4 world = transform().localToWorldMatrix();
    const Animator* animator = GetComponentInParent<Animator>();
    if (!animator) return world;
    glm::mat4 pose = animator->PoseMatrix();
    if (pose == glm::mat4(1.0f)) return world;
    glm::mat4 pivot = animator->transform().localToWorldMatrix();
    return pivot * pose * glm::inverse(pivot) * world;
}

} // namespace engine
