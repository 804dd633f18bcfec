/*
 * Lays out the canvases and turns the graphics under them into draw lists, together with the hit
 * records that raycast searches. A pass tints the selectables, sorts the enabled root canvases,
 * then walks each object tree, carrying the group state down while the graphics write triangles
 * through a ListWriter. Both results are replaced on every pass. Since drawLists and raycast each
 * rebuild, entries in the list returned by drawLists do not survive the next such call.
 */
#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_build.h"
#include "platform/ui/ui_system.h"

namespace vk::ui {

namespace {

// Appends one graphic's triangles to a canvas list: local points go through
// the graphic's frame to canvas units and then to output units; runs of the
// same image share one command.
class ListWriter final : public UiMesh {
public:
    // base_ is the number of vertices already in the list, so each graphic numbers its own from 0:
    // with 8 present, its vertex 0 is stored as index 8. The frame is held by reference and must
    // outlive the writer.
    ListWriter(UiDrawList& list, const RectTransform::Frame& frame, float outScale)
        : list_(list), frame_(frame), outScale_(outScale), base_(static_cast<uint32_t>(list.vertices.size())) {}

    void setImage(ImageStore::Id image, bool alphaOnly) override {
        if (!list_.commands.empty()) {
            UiDrawCommand& last = list_.commands.back();
            if (last.image == image && last.alphaOnly == alphaOnly) return;
            // A command that has no indices yet is retargeted, so an image that was set but never
            // drawn with leaves no empty command in the middle of the list.
            if (last.indexCount == 0) {
                last.image = image;
                last.alphaOnly = alphaOnly;
                return;
            }
        }
        UiDrawCommand cmd;
        cmd.image = image;
        cmd.alphaOnly = alphaOnly;
        cmd.firstIndex = static_cast<uint32_t>(list_.indices.size());
        list_.commands.push_back(cmd);
    }

    uint32_t addVertex(Vec2 position, Vec2 uv, Color32 color) override {
        // With origin 100, scale 1 and outScale_ 2, a local x of 10 becomes (100 + 10) * 2 = 220.
        Vec2 p = (frame_.origin + frame_.scale * position) * outScale_;
        list_.vertices.push_back({p.x, p.y, uv.x, uv.y, color.r, color.g, color.b, color.a});
        return static_cast<uint32_t>(list_.vertices.size()) - 1 - base_;
    }

    void addTriangle(uint32_t a, uint32_t b, uint32_t c) override {
        // Some command must exist to take the index count, so a plain white one is opened when the
        // list has none.
        if (list_.commands.empty()) setImage(ImageStore::kWhite, false);
        for (uint32_t i : {a, b, c}) list_.indices.push_back(base_ + i);
        list_.commands.back().indexCount += 3;
    }

private:
    UiDrawList& list_;
    const RectTransform::Frame& frame_;
    float outScale_;
    uint32_t base_;
};

// Takes two passes so that ignoreParentGroups on any enabled group clears the inherited state
// before the object's own groups are applied; in a single pass a late reset would also discard
// groups already counted. Alphas multiply: 0.5 from the parent and 0.5 here give 0.25.
GroupState combine(const GroupState& parent, const GameObject& object) {
    GroupState s = parent;
    for (const CanvasGroup* group : object.getComponents<CanvasGroup>()) {
        if (!group->enabled()) continue;
        if (group->ignoreParentGroups) s = GroupState{};
    }
    for (const CanvasGroup* group : object.getComponents<CanvasGroup>()) {
        if (!group->enabled()) continue;
        s.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        s.interactable = s.interactable && group->interactable;
        s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
    }
    return s;
}

// Visits an object before its children, and the children in order, so children draw over their
// parent and later siblings over earlier ones. The hit records follow the same order. An inactive
// object cuts off its whole subtree, while one without a RectTransform draws nothing but still
// passes the group state down.
struct Walker {
    CanvasDrawList& out;
    UiBuild& build;
    bool screenSpace;
    float scale;

    void visit(GameObject& object, const GroupState& parent) {
        if (!object.activeSelf()) return;
        GroupState state = combine(parent, object);
        const RectTransform* rt = object.getComponent<RectTransform>();
        if (rt) {
            std::vector<Graphic*> graphics = object.getComponents<Graphic>();
            if (!graphics.empty()) {
                const RectTransform::Frame frame = rt->frame();
                for (Graphic* g : graphics) {
                    if (!g->enabled()) continue;
                    // Zero alpha skips only the drawing; the graphic can still be recorded as a
                    // raycast target below.
                    if (state.alpha > 0.0f) {
                        Color modulate = g->tint;
                        modulate.a *= state.alpha;
                        ListWriter writer(out.list, frame, screenSpace ? scale : 1.0f);
                        guarded("Graphic.populate", [&] { g->populate(writer, frame.local, modulate); });
                    }
                    if (screenSpace && g->raycastTarget && state.blocksRaycasts)
                        build.hits.push_back({g->id(), frame.origin, frame.scale, scale, frame.local});
                }
            }
        }
        Transform& t = object.transform();
        for (int i = 0; i < t.childCount(); ++i) visit(t.child(i)->gameObject(), state);
    }
};

}  // namespace

void UiSystem::rebuild() {
    // A label that grows a font atlas moves the atlas coordinates of every
    // label gathered before it, so the pass runs again (the glyphs are then
    // all in place and the second pass cannot grow it).
    for (int pass = 0; pass < 2; ++pass) {
        const uint64_t atlas = Font::atlasChanges();
        buildOnce();
        if (Font::atlasChanges() == atlas) return;
    }
}

void UiSystem::buildOnce() {
    Scene& scene = engine_.scene();
    build_->hits.clear();
    lists_.clear();

    // Must come before the walk, which copies each graphic's tint into its vertex colours.
    scene.forEachComponent<Selectable>([](Selectable& s) { s.applyTint(); });

    std::vector<Canvas*> roots;
    for (Canvas* c : scene.findObjectsOfType<Canvas>())
        if (c->enabled() && c->isRootCanvas()) roots.push_back(c);
    // Higher orders come later and so draw on top; the stable sort keeps canvases of equal order
    // as they were found.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    for (Canvas* canvas : roots) {
        canvas->fitScreen(screen_);
        CanvasDrawList entry;
        entry.canvas = canvas->id();
        entry.sortOrder = canvas->sortingOrder;
        entry.worldSpace = canvas->renderMode == Canvas::RenderMode::WorldSpace;
        entry.scaleFactor = canvas->scaleFactor();
        if (entry.worldSpace) entry.canvasToWorld = canvas->transform().localToWorldMatrix();
        Walker walker{entry, *build_, !entry.worldSpace, canvas->scaleFactor()};
        GroupState above;
        // The walk starts at the canvas, so groups on objects above it have to be brought in here.
        if (GameObject* parent = canvas->gameObject().parentObject()) above = groupStateOf(*parent);
        walker.visit(canvas->gameObject(), above);
        // The walker writes into entry by reference, so it may be moved away only after the visit.
        lists_.push_back(std::move(entry));
    }
}

const std::vector<CanvasDrawList>& UiSystem::drawLists() {
    rebuild();
    return lists_;
}

Graphic* UiSystem::raycast(Vec2 screenPos) {
    rebuild();
    // Hits are stored back to front, so the reverse order meets the topmost graphic first.
    for (auto it = build_->hits.rbegin(); it != build_->hits.rend(); ++it) {
        auto* g = dynamic_cast<Graphic*>(Object::resolve(it->graphic));
        // Skips graphics that no longer resolve, and zero scales, which the next step would divide
        // by.
        if (!g || it->scale.x == 0.0f || it->scale.y == 0.0f || it->canvasScale == 0.0f) continue;
        // Undoes the mapping in addVertex: pixel 220 at canvas scale 2, origin 100 and scale 1
        // gives 220 / 2 - 100 = 10.
        Vec2 local = (screenPos / it->canvasScale - it->origin) / it->scale;
        if (!it->local.contains(local)) continue;
        bool hit = false;
        // A graphic may refuse a point inside its rect; the search then goes on to what lies
        // beneath.
        guarded("Graphic.hitTest", [&] { hit = g->hitTest(local); });
        if (hit) return g;
    }
    return nullptr;
}

bool UiSystem::isPointerOverUi(Vec2 screenPos) { return raycast(screenPos) != nullptr; }

}  // namespace vk::ui
