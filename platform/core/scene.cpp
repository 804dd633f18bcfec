/*
 * Owns the scene's objects and takes their components through awake, onEnable, start, the frame
 * passes, onDisable and onDestroy. A new component enters through attached(), and syncComponent()
 * brings it live at once or when the outermost BuildScope ends. Destruction is queued: destroy()
 * records it, processDestructions() sends the callbacks, and compact() frees the objects and trims
 * the lists. The run lists hold ids, resolved again before each call, because a callback may
 * delete components that are still listed.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <iterator>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/log.h"

namespace vk {

namespace {

// Timers compare sums of float frame times; this absorbs their rounding.
constexpr double kDueSlack = 1e-6;

// Destructions queued by onDestroy are handled in the same end of frame,
// up to this many rounds (a chain longer than that waits for the next frame).
constexpr int kMaxDestroyRounds = 16;

}  // namespace

namespace detail {
void logCallbackFailure(const char* what, const char* message) {
    log::error("{} failed: {}", what, message);
}
}  // namespace detail

Scene::Scene(Engine& engine) : engine_(&engine) {}

Scene::~Scene() {
    // Owned objects go without callbacks here; Engine::~Engine sends them first.
    roots_.clear();
    objects_.clear();
}

GameObject& Scene::createObject(std::string objectName, Transform* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(objectName))));
    GameObject& g = *objects_.back();
    // The object's index in objects_. compact() uses it to find the owner without a search, and
    // squeezeLists() rewrites it when objects move.
    g.slot_ = objects_.size() - 1;
    roots_.push_back(&g.transform());
    if (parent) g.transform().setParent(parent, false);
    return g;
}

GameObject* Scene::find(std::string_view nameOrPath) const {
    // A bare name matches an object at any depth; a slash anywhere makes the search start from the
    // roots. So "Boss" finds a nested object, while "/Boss" finds only a root.
    if (nameOrPath.find('/') == std::string_view::npos) {
        for (const auto& o : objects_)
            if (o && !o->removing_ && o->name == nameOrPath && o->activeInHierarchy()) return o.get();
        return nullptr;
    }
    std::string_view path = nameOrPath;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // For "Level/Boss", first is "Level" and rest is "Boss". If a root of that name has no active
    // match below it, the next root with the same name is tried.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Transform* r : roots_) {
        GameObject& g = r->gameObject();
        if (g.removing_ || g.name != first) continue;
        Transform* t = rest.empty() ? r : r->find(rest);
        if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
}

std::vector<GameObject*> Scene::findWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o && !o->removing_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

void Scene::attached(Component& c) {
    // A Transform gets no creation number and enters no run list; queueStart() and
    // dropDeadEntries() recognise it by creation_ being 0.
    if (!dynamic_cast<Transform*>(&c)) {
        c.creation_ = nextCreation_++;
        order_.push_back(c.id());
        for (size_t pass = 0; pass < std::size(passOrder_); ++pass)
            if (c.frameHooks_ & (1u << pass)) passOrder_[pass].push_back(c.id());
    }
    componentAdded.raise(c);
    // While building_ is set, syncComponent() ignores the component, so its fields can be preset
    // before awake. endBuild() clears the flag.
    if (buildDepth_ > 0) {
        c.building_ = true;
        built_.push_back(c.id());
        return;
    }
    syncComponent(c);
}

// Compares what the component should be with what it is and sends only the missing callbacks, so
// calling it again without a change does nothing. Flags are set before each callback, so a nested
// call does not repeat it.
void Scene::syncComponent(Component& c) {
    GameObject& g = *c.gameObject_;
    if (c.removing_ || c.building_ || g.removing_) return;
    // enabled_ is not tested here: a disabled component on an active object still awakes, but gets
    // no onEnable.
    if (!c.awoken_ && g.activeInHierarchy()) {
        c.awoken_ = true;
        guarded("awake", [&] { c.awake(); });
    }
    // Worked out after awake, which may have disabled the component, deactivated its object or
    // started its removal.
    bool want = c.awoken_ && c.enabled_ && !c.removing_ && g.activeInHierarchy();
    if (want && !c.live_) {
        c.live_ = true;
        if (!c.started_) queueStart(c);
        guarded("onEnable", [&] { c.onEnable(); });
    } else if (!want && c.live_) {
        c.live_ = false;
        guarded("onDisable", [&] { c.onDisable(); });
    }
}

void Scene::syncSubtree(GameObject& root) {
    std::vector<GameObject*> nodes;
    root.collectSubtree(nodes, true);
    // Ids are gathered before any callback runs, since callbacks may add or delete components and
    // would upset a walk over the live lists.
    std::vector<ObjectId> ids;
    for (GameObject* g : nodes)
        for (const auto& c : g->components_) ids.push_back(c->id());
    for (ObjectId id : ids)
        if (auto* c = static_cast<Component*>(Object::resolve(id))) syncComponent(*c);
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene) { ++scene_.buildDepth_; }

Scene::BuildScope::~BuildScope() {
    // Nested scopes only count; the outermost one releases everything built inside it.
    if (--scene_.buildDepth_ == 0) scene_.endBuild();
}

void Scene::endBuild() {
    std::vector<ObjectId> ids;
    ids.swap(built_);
    // All flags are cleared before the first sync, so an awake that activates another component of
    // the same build takes effect at once.
    for (ObjectId id : ids)
        if (auto* c = static_cast<Component*>(Object::resolve(id))) c->building_ = false;
    for (ObjectId id : ids)
        if (auto* c = static_cast<Component*>(Object::resolve(id))) syncComponent(*c);
}

bool Scene::runnable(const Component& c) const {
    // The question to the object is skipped while no object is doomed, which keeps the check short
    // in the frame passes.
    return c.live_ && c.started_ && !c.doomed_ && !c.removing_ &&
           (doomedObjects_ == 0 || !c.gameObject_->isBeingDestroyed());
}

void Scene::doom(GameObject& object) {
    if (object.doomed_) return;
    object.doomed_ = true;
    ++doomedObjects_;
}

void Scene::queueStart(Component& c) {
    if (c.creation_ == 0 || c.startQueued_) return;
    c.startQueued_ = true;
    PendingStart entry{c.creation_, c.id()};
    // Almost always the newest component: it goes at the end.
    if (starts_.empty() || starts_.back().creation < entry.creation) {
        starts_.push_back(entry);
        return;
    }
    // Keeps the list in creation order: with 3, 5 and 9 queued, 7 goes in at index 2.
    auto at = std::upper_bound(starts_.begin(), starts_.end(), entry.creation,
                               [](uint64_t creation, const PendingStart& p) { return creation < p.creation; });
    size_t index = static_cast<size_t>(at - starts_.begin());
    starts_.insert(at, entry);
    // An insertion at or before the cursor shifts the running entry up by one, so the cursor
    // follows; with the cursor at 4, inserting at 2 makes it 5. The new entry is behind the cursor
    // and waits for the next start pass.
    if (startingNow_ && index <= startCursor_) ++startCursor_;
}

void Scene::runStarts() {
    // A start pass started from inside a start() (a frame stepped from a
    // component) leaves the list to the pass already running.
    if (starts_.empty() || startingNow_) return;
    startingNow_ = true;
    // By index: components created inside start() are added behind the
    // cursor's entry and started too.
    for (startCursor_ = 0; startCursor_ < starts_.size(); ++startCursor_) {
        auto* c = static_cast<Component*>(Object::resolve(starts_[startCursor_].id));
        if (!c || c->started_ || !c->live_ || c->doomed_ || c->gameObject_->isBeingDestroyed()) continue;
        c->started_ = true;
        guarded("start", [&] { c->start(); });
    }
    startingNow_ = false;
    std::erase_if(starts_, [](const PendingStart& p) {
        auto* c = static_cast<Component*>(Object::resolve(p.id));
        if (!c) return true;
        if (c->started_ || !c->live_) {
            // Going live again queues it anew.
            c->startQueued_ = false;
            return true;
        }
        // Live but not started, such as an entry inserted behind the cursor: it stays queued.
        return false;
    });
}

// Each id is resolved and checked just before its call, so a component destroyed or disabled by an
// earlier callback of the same pass is skipped.
template <void (Component::*Hook)()>
void Scene::runSnapshot(const std::vector<ObjectId>& snapshot) {
    for (ObjectId id : snapshot) {
        auto* c = static_cast<Component*>(Object::resolve(id));
        if (c && runnable(*c)) guarded("component callback", [c] { (c->*Hook)(); });
    }
}

void Scene::runPass(FramePass pass) {
    // attached() fills the lists by testing bit number pass, so the hook bits must follow the
    // order of the FramePass values.
    static_assert(frame_hooks::kFixedUpdate == 1u << static_cast<int>(FramePass::FixedUpdate) &&
                  frame_hooks::kUpdate == 1u << static_cast<int>(FramePass::Update) &&
                  frame_hooks::kLateUpdate == 1u << static_cast<int>(FramePass::LateUpdate));
    // Over a copy: components added by the pass wait for the next one, and
    // the lists may change under it.
    std::vector<ObjectId> own;
    // The outermost pass reuses one buffer to avoid allocating every frame. A pass run from inside
    // a callback needs its own, or it would overwrite the list the outer one is walking.
    std::vector<ObjectId>& snapshot = passDepth_ == 0 ? passSnapshot_ : own;
    const std::vector<ObjectId>& list = passOrder_[static_cast<size_t>(pass)];
    snapshot.assign(list.begin(), list.end());
    ++passDepth_;
    switch (pass) {
        case FramePass::FixedUpdate: runSnapshot<&Component::fixedUpdate>(snapshot); break;
        case FramePass::Update: runSnapshot<&Component::update>(snapshot); break;
        case FramePass::LateUpdate: runSnapshot<&Component::lateUpdate>(snapshot); break;
    }
    --passDepth_;
}


// Reaches live components whether or not they have started, unlike the frame passes, which also
// require start() to have been called.
void Scene::broadcast(void (Component::*fn)()) {
    std::vector<ObjectId> snapshot = order_;
    for (ObjectId id : snapshot) {
        auto* c = static_cast<Component*>(Object::resolve(id));
        if (c && c->live_ && !c->removing_) guarded("application callback", [&] { (c->*fn)(); });
    }
}

void Scene::broadcast(void (Component::*fn)(bool), bool value) {
    std::vector<ObjectId> snapshot = order_;
    for (ObjectId id : snapshot) {
        auto* c = static_cast<Component*>(Object::resolve(id));
        if (c && c->live_ && !c->removing_) guarded("application callback", [&] { (c->*fn)(value); });
    }
}

void Scene::destroy(GameObject& object, float delaySeconds) {
    if (object.removing_) return;
    if (delaySeconds <= 0.0f) {
        // Marked at once, so runnable() stops its frame callbacks straight away; onDisable and
        // onDestroy wait for processDestructions().
        doom(object);
        pending_.push_back({object.id(), 0.0, true});
    } else {
        // At time 10 a delay of 2.5 is due at 12.5. The object is not doomed meanwhile and keeps
        // running.
        pending_.push_back({object.id(), Time::clock().time + delaySeconds, false});
    }
}

void Scene::destroy(Component& component, float delaySeconds) {
    if (dynamic_cast<Transform*>(&component)) {
        log::warn("Scene: the Transform of '{}' cannot be destroyed on its own", component.gameObject().name);
        return;
    }
    if (component.removing_) return;
    if (delaySeconds <= 0.0f) {
        component.doomed_ = true;
        pending_.push_back({component.id(), 0.0, true});
    } else {
        pending_.push_back({component.id(), Time::clock().time + delaySeconds, false});
    }
}

void Scene::dontDestroyOnLoad(GameObject& object) {
    // The mark goes on the root because clearForLoad() looks only at roots, so the whole hierarchy
    // survives together.
    object.transform().root().gameObject().dontDestroyOnLoad_ = true;
}

void Scene::processDestructions(double now) {
    // With the slack, a destruction due at 2.0 already counts when now is 1.9999995.
    auto isDue = [now](const PendingDestroy& p) { return p.now || p.due <= now + kDueSlack; };
    for (int round = 0; round < kMaxDestroyRounds && !pending_.empty(); ++round) {
        // Most frames only hold timed destructions that are not due yet
        // (effects that go after a few seconds): nothing to sort out then.
        if (std::none_of(pending_.begin(), pending_.end(), isDue)) break;
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (const PendingDestroy& p : pending_) (isDue(p) ? due : later).push_back(p);
        if (due.empty()) break;
        // Set aside before any callback runs: destructions queued from here on land in pending_
        // and are picked up by the next round.
        pending_ = std::move(later);
        for (const PendingDestroy& p : due) {
            // An id whose target is already gone resolves to null and matches neither cast, so
            // queuing the same target twice does no harm.
            Object* o = Object::resolve(p.id);
            if (auto* g = dynamic_cast<GameObject*>(o))
                removeObject(*g);
            else if (auto* c = dynamic_cast<Component*>(o))
                removeComponent(*c);
        }
    }
    compact();
}

// Works in phases: the whole subtree is marked, then every live component gets onDisable, then the
// awoken ones get onDestroy. During its onDestroy a component can therefore still reach the
// others. Memory is only released by compact().
void Scene::removeObject(GameObject& object) {
    if (object.removing_) return;
    std::vector<GameObject*> nodes;
    object.collectSubtree(nodes, true);
    std::vector<ObjectId> ids;
    for (GameObject* g : nodes) {
        g->removing_ = true;
        doom(*g);
        for (const auto& c : g->components_) ids.push_back(c->id());
    }
    for (ObjectId id : ids) {
        auto* c = static_cast<Component*>(Object::resolve(id));
        if (c && c->live_) {
            c->live_ = false;
            guarded("onDisable", [&] { c->onDisable(); });
        }
    }
    for (ObjectId id : ids) {
        auto* c = static_cast<Component*>(Object::resolve(id));
        if (!c || c->removing_) continue;
        c->removing_ = true;
        if (c->awoken_) guarded("onDestroy", [&] { c->onDestroy(); });
    }
    // Children created under it by those callbacks go as well.
    nodes.clear();
    object.collectSubtree(nodes, true);
    object.transform().detach();
    GameObject::hierarchyChanged();
    for (GameObject* g : nodes) {
        g->removing_ = true;
        // An object must enter removed_ once only, or compact() would move its slot out twice and
        // count two holes.
        if (!g->gathered_) {
            g->gathered_ = true;
            removed_.push_back(g);
        }
        for (const auto& c : g->components_) {
            c->removing_ = true;
            componentRemoved.raise(*c);
        }
    }
    removedSome_ = true;
}

void Scene::removeComponent(Component& c) {
    if (c.removing_) return;
    if (c.live_) {
        c.live_ = false;
        guarded("onDisable", [&] { c.onDisable(); });
    }
    // onDisable may have removed the whole object, in which case onDestroy has been sent already.
    if (c.removing_) return;
    c.removing_ = true;
    if (c.awoken_) guarded("onDestroy", [&] { c.onDestroy(); });
    componentRemoved.raise(c);
    GameObject& g = *c.gameObject_;
    if (g.removing_) return;  // deleted with its object
    dropDeadEntries(c);
    auto& list = g.components_;
    // This deletes the component, so c must not be used afterwards; the counting above reads its
    // hooks while it still exists.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; }), list.end());
    GameObject::hierarchyChanged();
    removedSome_ = true;
}

// Only counts. The stale ids stay listed, resolve to null and are skipped until squeezeLists()
// finds enough of them to be worth a sweep.
void Scene::dropDeadEntries(const Component& c) {
    if (c.creation_ == 0) return;  // a Transform: in no list
    ++deadInOrder_;
    for (size_t pass = 0; pass < std::size(passOrder_); ++pass)
        if (c.frameHooks_ & (1u << pass)) ++deadInPass_[pass];
}

void Scene::compact() {
    if (!removedSome_) return;
    removedSome_ = false;
    // Move the doomed objects out first: their destructors must not run while
    // the list is being changed. They are deleted oldest first, as they sit
    // in the list.
    std::vector<GameObject*> removed;
    removed.swap(removed_);
    std::sort(removed.begin(), removed.end(), [](const GameObject* a, const GameObject* b) { return a->slot_ < b->slot_; });
    std::vector<std::unique_ptr<GameObject>> dead;
    dead.reserve(removed.size());
    for (GameObject* g : removed) {
        for (const auto& c : g->components_) dropDeadEntries(*c);
        // Leaves a null in objects_ so that the other slots keep their indices; scans over the
        // list test for it.
        dead.push_back(std::move(objects_[g->slot_]));
        ++objectHoles_;
    }
    dead.clear();
    squeezeLists();
}

void Scene::squeezeLists() {
    // Waiting for more than a quarter spreads the cost of moving: of 100 slots, 25 holes are left
    // alone and 26 trigger the squeeze. Order is kept, so slots still run from oldest to newest.
    if (objectHoles_ > objects_.size() / 4) {
        size_t kept = 0;
        for (size_t i = 0; i < objects_.size(); ++i) {
            if (!objects_[i]) continue;
            if (i != kept) objects_[kept] = std::move(objects_[i]);
            objects_[kept]->slot_ = kept;
            ++kept;
        }
        objects_.resize(kept);
        objectHoles_ = 0;
    }
    // Works only after the dead objects have been deleted, because until then their ids still
    // resolve.
    auto gone = [](ObjectId id) { return Object::resolve(id) == nullptr; };
    if (deadInOrder_ > order_.size() / 4) {
        std::erase_if(order_, gone);
        deadInOrder_ = 0;
    }
    for (size_t pass = 0; pass < std::size(passOrder_); ++pass) {
        if (deadInPass_[pass] <= passOrder_[pass].size() / 4) continue;
        std::erase_if(passOrder_[pass], gone);
        deadInPass_[pass] = 0;
    }
}

void Scene::clearForLoad(std::string newName) {
    // A copy, since removals and their callbacks change roots_ during the loop.
    std::vector<Transform*> roots = roots_;
    for (Transform* r : roots)
        if (!r->gameObject().dontDestroyOnLoad_) removeObject(r->gameObject());
    compact();
    name_ = std::move(newName);
}

void Scene::clearAll() {
    // An onDestroy may create new roots, so this repeats until none are left; the limit stops
    // objects that keep recreating themselves.
    for (int round = 0; round < kMaxDestroyRounds && !roots_.empty(); ++round) {
        std::vector<Transform*> roots = roots_;
        for (Transform* r : roots) removeObject(r->gameObject());
        compact();
    }
    pending_.clear();
}

GameObject& createObject(std::string name, Transform* parent) {
    return Engine::instance().scene().createObject(std::move(name), parent);
}

// Goes through the object's own scene, whereas createObject() above uses the current engine's.
void destroy(GameObject& object, float delaySeconds) { object.scene().destroy(object, delaySeconds); }

void destroy(Component& component, float delaySeconds) {
    component.gameObject().scene().destroy(component, delaySeconds);
}

void dontDestroyOnLoad(GameObject& object) { object.scene().dontDestroyOnLoad(object); }

}  // namespace vk
