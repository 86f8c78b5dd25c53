/*
 * Keeps a pose relative to the parent and derives world values only when they are read. Pose
 * setters, local or world, end in a write to the local fields followed by MarkStale; the world
 * ones first convert through the parent. Readers pass through Fresh, which lets Refresh climb the
 * parent chain, so the first read after a change pays for it. Active state is cached in the same
 * manner by MeasureActivity and ForgetActivity. SetParent records world pose and activity before
 * DetachFromParent, since both can change there.
 */
#include "engine/core/Transform.hpp"

#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// ---- the world cache ------------------------------------------------------------------------

std::uint64_t Transform::hierarchyVersion_ = 0;

void Transform::MarkStale() {
    // Repeated writes between two reads cost a single walk of the subtree. Refresh freshens the
    // parent before itself, so no fresh transform sits below a stale one and stopping here misses
    // nothing.
    if (stale_) return; // its subtree is stale already
    stale_ = true;
    inverseStale_ = true;
    CollidersChanged();
    for (Transform* c : children_) c->MarkStale();
}

void Transform::Refresh() const {
    // Applied to a point from right to left: scale, then rotation, then translation.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_) {
        const Transform& p = *parent_->Fresh();
        world_ = p.world_ * local;
        // The parent's matrix scales and turns the offset: under an unrotated parent at x = 10
        // with scale 2, local x = 3 lands at 16. Rotation and lossy scale are multiplied
        // separately instead of being extracted from the matrix, which may hold shear.
        position_ = glm::vec3(p.world_ * glm::vec4(localPosition_, 1.0f));
        rotation_ = p.rotation_ * localRotation_;
        lossyScale_ = p.lossyScale_ * localScale_;
    } else {
        world_ = local;
        position_ = localPosition_;
        rotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    stale_ = false;
    inverseStale_ = true;
}

bool Transform::MeasureActivity() const {
    // A switched-off object settles as Inactive without asking its parent, whose state could not
    // alter the answer.
    activity_ = gameObject().activeSelf() && (!parent_ || parent_->ActiveInHierarchy()) ? Activity::Active
                                                                                        : Activity::Inactive;
    return activity_ == Activity::Active;
}

void Transform::ForgetActivity() {
    if (activity_ == Activity::Unknown) return; // its subtree is unknown already
    activity_ = Activity::Unknown;
    CollidersChanged(); // a collider measured its activity, so this transform's was known
    for (Transform* c : children_) c->ForgetActivity();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkStale();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = q;
    MarkStale();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkStale();
}

void Transform::SetLocalPose(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    localPosition_ = p;
    localRotation_ = q;
    localScale_ = s;
    MarkStale();
}

const glm::mat4& Transform::localToWorldMatrix() const { return Fresh()->world_; }

const glm::mat4& Transform::worldToLocalMatrix() const {
    // Must come before the test, because Refresh is what flags the inverse as outdated. The
    // inversion is left to the first caller that needs it.
    Fresh();
    if (inverseStale_) {
        inverse_ = glm::inverse(world_);
        inverseStale_ = false;
    }
    return inverse_;
}

void Transform::SetPosition(const glm::vec3& p) {
    // With an unrotated parent at x = 10 and scale 2, world x = 16 is stored as local 3.
    SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p);
}

glm::quat Transform::rotation() const { return Fresh()->rotation_; }

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding from building up over repeated turns.
    SetLocalRotation(glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q));
}

glm::vec3 Transform::eulerAngles() const { return Math::ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(Math::Euler(d)); }
glm::vec3 Transform::localEulerAngles() const { return Math::ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(Math::Euler(d)); }

glm::vec3 Transform::lossyScale() const { return Fresh()->lossyScale_; }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Uses rotation alone, so a direction keeps its length whatever the scale; TransformPoint applies
// scale and translation too.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& euler, Space space) {
    glm::quat r = Math::Euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(glm::normalize(localRotation_ * r));
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(Math::LookRotation(dir, worldUp));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    std::string_view first = path.substr(0, path.find('/'));
    // "Turret/Barrel" splits into "Turret" and "Barrel"; a path without a slash leaves the rest
    // empty, which ends the search at this level.
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    for (Transform* c : children_) {
        if (c->IsDestroyed() || c->gameObject().name != first) continue;
        if (rest.empty()) return c;
        // A miss below one match moves on to the next sibling of the same name.
        if (Transform* t = c->Find(rest)) return t;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    // The index counts positions after removal: with three children two remain, so 2 means last,
    // and the 3 passed by SetAsLastSibling is clamped to it.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
    gameObject().NoteTreeChange();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() : 0); }

void Transform::DetachFromParent() {
    if (!parent_) return;
    gameObject().NoteTreeChange(); // on the tree it leaves
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // Local values stay untouched, so the world pose now equals them; SetParent restores the old
    // one if asked.
    parent_ = nullptr;
    ++hierarchyVersion_;
    gameObject().NoteTreeChange(); // now a root of its own
    MarkStale();
    ForgetActivity();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf also matches the object itself. A cycle would keep root() climbing forever.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Cannot parent '" + gameObject().name + "' under its own descendant");
        return;
    }
    GameObject& obj = gameObject();
    bool wasActive = obj.activeInHierarchy();
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();

    DetachFromParent();
    if (newParent) {
        Scene* target = newParent->gameObject().scene();
        // Ownership of the whole subtree passes to the new parent's scene.
        if (target && target != obj.scene()) detail::MoveSubtreeToScene(obj, *target);
        parent_ = newParent;
        newParent->children_.push_back(this);
        ++hierarchyVersion_;
        obj.NoteTreeChange();
        // Needed here as well, since an object that had no parent returned early from
        // DetachFromParent with its caches intact.
        MarkStale();
        ForgetActivity();
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // World scale 6 under parent scale 2 becomes local 3. An axis where the parent's scale is
        // zero takes the world value undivided.
        SetLocalScale(glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
    }
    // Compared last, so hooks see the final parent and pose, and a move between two active parents
    // notifies nobody.
    bool nowActive = obj.activeInHierarchy();
    if (!wasActive && nowActive) obj.NotifyActivated();
    if (wasActive && !nowActive) obj.NotifyDeactivated();
}

} // namespace engine
