#include "engine/render/RenderComponent.hpp"

#include "engine/render/Animator.hpp"

namespace engine {

namespace {
std::vector<RenderComponent*> registered; // null where a component left; compacted by all()
std::size_t holes = 0;
} // namespace

void RenderComponent::CompactList() {
    std::erase(registered, nullptr);
    for (std::size_t i = 0; i < registered.size(); ++i) registered[i]->slot_ = static_cast<int>(i);
    holes = 0;
}

const std::vector<RenderComponent*>& RenderComponent::all() {
    if (holes > 0) CompactList();
    return registered;
}

void RenderComponent::OnEnable() {
    if (slot_ >= 0) return;
    // A world that is never drawn (headless runs) compacts here, once half the list is empty.
    if (holes > 64 && holes * 2 > registered.size()) CompactList();
    slot_ = static_cast<int>(registered.size());
    registered.push_back(this);
}

void RenderComponent::OnDisable() {
    if (slot_ < 0) return;
    registered[static_cast<std::size_t>(slot_)] = nullptr;
    slot_ = -1;
    ++holes;
}

RenderComponent::~RenderComponent() { RenderComponent::OnDisable(); }

const Animator* RenderComponent::FindAnimator() const {
    // Both counters only grow, so their sum changes whenever either does.
    const std::uint64_t stamp = Transform::hierarchyVersion() + Animator::generation();
    if (stamp != animatorStamp_) {
        animator_ = GetComponentInParent<Animator>();
        animatorStamp_ = stamp;
    }
    return animator_;
}

glm::mat4 RenderComponent::DrawMatrix() const {
    const glm::mat4& world = transform().localToWorldMatrix();
    const Animator* animator = FindAnimator();
    if (!animator) return world;
    glm::mat4 pose = animator->PoseMatrix();
    if (pose == glm::mat4(1.0f)) return world;
    const Transform& pivot = animator->transform();
    return pivot.localToWorldMatrix() * pose * pivot.worldToLocalMatrix() * world;
}

} // namespace engine
