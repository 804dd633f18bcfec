/*
 * Compares the engine's component lookups with a simple recursive walk over the same tree. The
 * tree is built once from 320 bones in chains of up to seven, with hands on some of them and two
 * bones switched off. Subtree lookups are then repeated from several starting nodes, and
 * scene-wide ones are checked against lists gathered in creation order.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace {

// Lookups over a soldier-like tree: a deep chain of bones with few
// components, hands holding the one asked for, a switched-off limb, and more
// component classes than the lookups have places to remember them in, so
// that remembered classes push each other out while a walk is under way.
// Every answer must equal a plain walk with dynamic_cast, in the same order,
// whether the walk starts at the root, inside, or under a switched-off node.
class Marked {
public:
    // Not a component itself, so finding it from a Component takes a cast across to the other base
    // of Hand, not merely a comparison of exact classes.
    virtual ~Marked() = default;
    virtual int mark() const = 0;
};
template <int N>
class Bone : public vk::Component {};
template <int N>
class Hand : public vk::Component, public Marked {
public:
    int mark() const override { return N; }
};

constexpr int kClasses = 160;

template <int... N>
void addBone(vk::GameObject& g, int which, std::integer_sequence<int, N...>) {
    ((which == N ? (void)g.addComponent<Bone<N>>() : (void)0), ...);
}

// The reference answer: a node's own components in index order, then its children depth first.
template <class T>
std::vector<T*> plainWalk(const vk::GameObject& g, bool includeInactive, bool top = true) {
    std::vector<T*> out;
    // The starting node must ask about its ancestors too. Below it activeSelf is enough, because
    // the walk only gets there through nodes that are on. Bone 44 has its own flag on but sits
    // under 43, so a walk starting there returns nothing.
    if (top && !includeInactive && !g.activeInHierarchy()) return out;
    if (!top && !includeInactive && !g.activeSelf()) return out;
    for (size_t i = 0; i < g.componentCount(); ++i)
        if (auto* m = dynamic_cast<T*>(&g.componentAt(i))) out.push_back(m);
    for (int i = 0; i < g.transform().childCount(); ++i)
        for (T* m : plainWalk<T>(g.transform().child(i)->gameObject(), includeInactive, false)) out.push_back(m);
    return out;
}

}  // namespace

TEST(SubtreeLookup, MatchesAPlainWalkOverADeepTreeOfManyClasses) {
    vk::Engine engine;
    vk::Scene& scene = engine.scene();
    vk::GameObject& root = scene.createObject("Soldier");
    std::vector<vk::GameObject*> bones;
    vk::Transform* parent = &root.transform();
    for (int i = 0; i < 2 * kClasses; ++i) {
        // Each seventh bone hangs from the root and the others from the bone before, giving chains
        // such as 0 to 6 and 42 to 48.
        vk::GameObject& b = scene.createObject("Bone" + std::to_string(i), i % 7 == 0 ? &root.transform() : parent);
        addBone(b, i % kClasses, std::make_integer_sequence<int, kClasses>{});
        if (i % 13 == 5) b.addComponent<Hand<1>>();
        if (i % 29 == 3) {
            b.addComponent<Hand<2>>();
            // Two hands on one object, so a search for Marked must return both, in the order they
            // were added.
            b.addComponent<Hand<3>>();
        }
        bones.push_back(&b);
        parent = &b.transform();
    }
    // Switches off 43 to 48, among them the hand on 44; the next line does the same to 200 to 202
    // with the hand on 200.
    bones[43]->setActive(false);
    bones[200]->setActive(false);

    struct Case {
        const char* name;
        const vk::GameObject* from;
        bool includeInactive;
        bool none;  // nothing is found
    };
    const Case cases[] = {
        {"from the root", &root, false, false},
        {"from the root, switched-off limbs too", &root, true, false},
        {"from inside the chain", bones[15], false, false},
        {"from under a switched-off bone", bones[44], false, true},
        {"from under a switched-off bone, asked for all", bones[44], true, false},
    };
    // Later rounds repeat the questions after the other lookups have changed what is remembered.
    for (int round = 0; round < 3; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            const std::vector<Marked*> want = plainWalk<Marked>(*c.from, c.includeInactive);
            // Stops here if the tree no longer fits the case, which also keeps want.front() below
            // from being called on an empty list.
            ASSERT_EQ(want.empty(), c.none);
            EXPECT_EQ(c.from->getComponentsInChildren<Marked>(c.includeInactive), want);
            EXPECT_EQ(c.from->getComponentInChildren<Marked>(c.includeInactive), c.none ? nullptr : want.front());
            EXPECT_EQ(c.from->getComponentsInChildren<Bone<7>>(c.includeInactive),
                      plainWalk<Bone<7>>(*c.from, c.includeInactive));
            EXPECT_EQ(c.from->getComponentsInChildren<Hand<3>>(c.includeInactive),
                      plainWalk<Hand<3>>(*c.from, c.includeInactive));
        }

    std::vector<Marked*> active, all;
    for (vk::GameObject* b : bones)
        for (size_t i = 0; i < b->componentCount(); ++i)
            if (auto* m = dynamic_cast<Marked*>(&b->componentAt(i))) {
                all.push_back(m);
                if (b->activeInHierarchy()) active.push_back(m);
            }
    ASSERT_LT(active.size(), all.size()) << "the fixture switches some hands off";
    EXPECT_EQ(scene.findObjectsOfType<Marked>(), active);
    EXPECT_EQ(scene.findObjectsOfType<Marked>(true), all);
    EXPECT_EQ(scene.findObjectOfType<Marked>(), active.front());
    // Takes bones 3 to 6 with it, so the hands on 3 and 5 both drop out and the first active one
    // is on bone 18. An answer remembered from before would now be wrong.
    bones[3]->setActive(false);
    Marked* firstActive = nullptr;
    for (vk::GameObject* b : bones)
        if (!firstActive && b->activeInHierarchy()) firstActive = b->getComponent<Marked>();
    ASSERT_NE(firstActive, all.front()) << "the first hand is switched off now";
    EXPECT_EQ(scene.findObjectOfType<Marked>(), firstActive);
    // Switching off destroys nothing, so the pointers in all stay valid and the hand on bone 3 is
    // still the first when inactive ones count.
    EXPECT_EQ(scene.findObjectOfType<Marked>(true), all.front());
}
