/*
 * Places game objects in a tree and turns their local position, rotation and scale into world
 * values and back. Setters store local values and mark the subtree dirty; the next world getter
 * runs refresh(), which updates the parents first and then rebuilds the cached matrix, rotation
 * and scale. World setters convert through the parent and end in the local setters. Walks that
 * bring points and vectors into local space read the local values, not the cache. Parents,
 * children and scene roots are linked by raw pointers, so both sides of a link must change
 * together.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "platform/core/scene.h"
#include "platform/log.h"

namespace vk {

namespace {

// An axis scaled to 0 cannot be recovered by dividing, so it gives 0 instead of infinity or NaN: 3
// / 0 is 0 here, 3 / 2 is 1.5.
float safeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

Vec3 safeDiv(const Vec3& a, const Vec3& b) { return {safeDiv(a.x, b.x), safeDiv(a.y, b.y), safeDiv(a.z, b.z)}; }

}  // namespace

Transform::~Transform() = default;

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// The scene's own list holds the transforms without a parent. The answer follows parent_, so
// setParent() gets the old list before it changes parent_ and the new one after.
std::vector<Transform*>& Transform::siblings() {
    return parent_ ? parent_->children_ : gameObject().scene().roots_;
}

// Afterwards the transform is in no list, though its null parent_ reads as a scene root; the
// caller has to add it to one.
void Transform::detach() {
    auto& list = siblings();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = nullptr;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    // Naming the present parent again changes nothing, not even the place among the siblings.
    if (parent == parent_ || gameObject().removing_) return;
    // A cycle would make every walk up the parents endless. isChildOf() counts the transform
    // itself, so this covers parenting to itself too.
    if (parent && parent->isChildOf(*this)) {
        log::warn("Transform: cannot parent '{}' under itself or its own child '{}'", gameObject().name,
                  parent->gameObject().name);
        return;
    }
    if (parent && parent->gameObject().gathered_) {
        // Its subtree is already gathered for deletion at the end of this
        // frame: a child taken on now would be left pointing at a deleted
        // parent.
        log::warn("Transform: '{}' cannot go under '{}', which is being removed", gameObject().name,
                  parent->gameObject().name);
        return;
    }
    if (parent && &parent->gameObject().scene() != &gameObject().scene()) {
        log::warn("Transform: '{}' and '{}' belong to different scenes", gameObject().name, parent->gameObject().name);
        return;
    }
    // Read while the old parent is still linked; after the relinking the same calls would answer
    // for the new chain.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();

    detach();
    parent_ = parent;
    siblings().push_back(this);
    GameObject::hierarchyChanged();

    if (worldPositionStays) {
        if (parent_) {
            // Each world value is divided by the parent's: a world scale of 2 under a parent of
            // scale 4 becomes a local 0.5. The store functions do not mark anything dirty, so one
            // markDirty() below serves all three.
            localPosition_ = parent_->inverseTransformPoint(worldPos);
            storeLocalRotation(glm::normalize(glm::inverse(parent_->rotation()) * worldRot));
            storeLocalScale(safeDiv(worldScale, parent_->lossyScale()));
        } else {
            localPosition_ = worldPos;
            storeLocalRotation(worldRot);
            storeLocalScale(worldScale);
        }
    }
    // Needed even when the local values were left alone, since the same local values mean another
    // place under another parent.
    markDirty();
    gameObject().scene().syncSubtree(gameObject());
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes one name per round: "arm/hand" looks for "arm" among the children, then for "hand" below
// it. The first sibling with a matching name is taken and there is no way back, so a second "arm"
// is not searched if the first has no "hand". A slash at the end is ignored, and an empty path
// finds nothing.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::getSiblingIndex() const {
    auto& list = const_cast<Transform*>(this)->siblings();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The index counts places after the transform has been taken out. In A, B, C, moving A to 5 leaves
// B, C, clamps 5 to 2 and gives B, C, A; setAsLastSibling() relies on this clamp, as it passes the
// full size.
void Transform::setSiblingIndex(int index) {
    auto& list = siblings();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::setAsLastSibling() { setSiblingIndex(static_cast<int>(siblings().size())); }

void Transform::markDirty() {
    // A dirty transform always has dirty children, so we can stop early.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->markDirty();
}

// Clears dirty_ only after the parent is up to date, so a clean transform has clean parents all
// the way up. That is the other half of the rule markDirty() stops early on.
void Transform::refresh() const {
    if (!dirty_) return;
    // translate * rotate * scale written out: the rotation's columns scaled,
    // the position beside them. Every entry that is not zero comes out as the
    // three full products made it (adding 0 turns a -0 into +0, as they did),
    // for a fraction of the multiplications; this runs for every moved joint
    // and body part, every frame.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    const glm::mat4 local(glm::vec4(r[0] * localScale_.x, 0.0f), glm::vec4(r[1] * localScale_.y, 0.0f),
                          glm::vec4(r[2] * localScale_.z, 0.0f), glm::vec4(localPosition_ + 0.0f, 1.0f));
    if (parent_) {
        parent_->refresh();
        // Both are affine (last row 0, 0, 0, 1): the parent's translation
        // column only reaches the local translation.
        const glm::mat4& a = parent_->world_;
        // Each line is one column of parent * local; local[0][1] is column 0, row 1.
        world_[0] = a[0] * local[0][0] + a[1] * local[0][1] + a[2] * local[0][2];
        world_[1] = a[0] * local[1][0] + a[1] * local[1][1] + a[2] * local[1][2];
        world_[2] = a[0] * local[2][0] + a[1] * local[2][1] + a[2] * local[2][2];
        world_[3] = a[0] * local[3][0] + a[1] * local[3][1] + a[2] * local[3][2] + a[3];
        // Normalized so that rounding does not build up along a deep chain.
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        lossyScale_ = parent_->lossyScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}

// Expects a unit quaternion and leaves the caches alone: the caller normalizes before and calls
// markDirty() after. Writing localRotation_ directly would leave the old inverse in use.
void Transform::storeLocalRotation(const Quat& q) {
    // Turned far more often than walked back through: the inverse waits
    // until a walk needs it.
    localRotation_ = q;
    inverseStale_ = true;
}

const Quat& Transform::inverseLocalRotation() const {
    if (inverseStale_) {
        inverseLocalRotation_ = glm::inverse(localRotation_);
        inverseStale_ = false;
    }
    return inverseLocalRotation_;
}

void Transform::storeLocalScale(const Vec3& s) {
    localScale_ = s;
    // An exact comparison: a scale of 0.9999 still takes the division, so the shortcut never
    // alters a result.
    unitScale_ = s == Vec3(1.0f);
}

void Transform::setLocalRotation(const Quat& q) {
    storeLocalRotation(glm::normalize(q));
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    storeLocalScale(s);
    markDirty();
}

Vec3 Transform::localEulerAngles() const { return math::eulerAngles(localRotation_); }

void Transform::setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(math::euler(degrees)); }

Vec3 Transform::position() const {
    refresh();
    return Vec3(world_[3]);
}

// The transform's own rotation and scale play no part, as they apply to points inside it. That is
// why setPositionAndRotation() may set the two in either order.
void Transform::setPosition(const Vec3& p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}

void Transform::setRotation(const Quat& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    // setLocalRotation() normalizes the product.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 Transform::eulerAngles() const { return math::eulerAngles(rotation()); }

void Transform::setEulerAngles(const Vec3& degrees) { setRotation(math::euler(degrees)); }

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::lossyScale() const {
    refresh();
    return lossyScale_;
}

Vec3 Transform::forward() const { return rotation() * math::kForward; }
Vec3 Transform::right() const { return rotation() * math::kRight; }
Vec3 Transform::up() const { return rotation() * math::kUp; }

void Transform::setForward(const Vec3& direction) { setRotation(math::lookRotation(direction)); }
void Transform::setUp(const Vec3& direction) { setRotation(math::fromToRotation(math::kUp, direction)); }
void Transform::setRight(const Vec3& direction) { setRotation(math::fromToRotation(math::kRight, direction)); }

Vec3 Transform::transformPoint(const Vec3& localPoint) const {
    refresh();
    return Vec3(world_ * glm::vec4(localPoint, 1.0f));
}

// Undoes the outermost parent first, then works down to this transform. It does not need
// refresh(), so it can be called while the caches are dirty.
Vec3 Transform::inverseTransformPoint(const Vec3& worldPoint) const {
    // Walk up instead of inverting the matrix: a zero scale then maps to 0
    // on that axis rather than to NaN.
    // The inverse rotation is kept beside the rotation, and a division by a
    // scale of 1 changes nothing: the same result without the divisions.
    Vec3 p = parent_ ? parent_->inverseTransformPoint(worldPoint) : worldPoint;
    // Undoes position, then rotation, then scale, the reverse of how refresh() applies them. With
    // position (10, 0, 0), no rotation and scale 2, the point (14, 0, 0) becomes (4, 0, 0) and
    // then (2, 0, 0).
    Vec3 local = inverseLocalRotation() * (p - localPosition_);
    return unitScale_ ? local : safeDiv(local, localScale_);
}

Vec3 Transform::transformDirection(const Vec3& localDirection) const { return rotation() * localDirection; }

Vec3 Transform::inverseTransformDirection(const Vec3& worldDirection) const {
    return glm::inverse(rotation()) * worldDirection;
}

Vec3 Transform::transformVector(const Vec3& localVector) const {
    refresh();
    // The 0 as fourth component drops the translation column, so only rotation and scale act.
    return Vec3(world_ * glm::vec4(localVector, 0.0f));
}

// The same walk as inverseTransformPoint() without the positions, since a vector has no place.
Vec3 Transform::inverseTransformVector(const Vec3& worldVector) const {
    Vec3 v = parent_ ? parent_->inverseTransformVector(worldVector) : worldVector;
    Vec3 local = inverseLocalRotation() * v;
    return unitScale_ ? local : safeDiv(local, localScale_);
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    Vec3 dir = worldTarget - position();
    // A squared length, so targets closer than about 0.000001 units are ignored: they give no
    // usable direction, and the rotation stays as it was.
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(math::lookRotation(dir, worldUp));
}

void Transform::lookAt(const Transform& target, const Vec3& worldUp) { lookAt(target.position(), worldUp); }

void Transform::rotate(const Vec3& eulerDegrees, Space relativeTo) {
    Quat q = math::euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(const Vec3& axis, float degrees, Space relativeTo) {
    Quat q = math::angleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = math::angleAxis(degrees, axis);
    // The offset from the pivot is turned, then the object by the same amount. Half a turn about Y
    // through (3, 0, 0) takes (1, 0, 0) to (5, 0, 0): the offset -2 becomes +2.
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::translate(const Vec3& translation, Space relativeTo) {
    // Self means along the object's axes but in world units: its scale does not stretch the
    // distance.
    if (relativeTo == Space::Self)
        setPosition(position() + transformDirection(translation));
    else
        setPosition(position() + translation);
}

const glm::mat4& Transform::localToWorldMatrix() const {
    refresh();
    return world_;
}

// A true matrix inverse, so unlike inverseTransformPoint() it needs a scale other than 0 on every
// axis up the chain.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

}  // namespace vk
