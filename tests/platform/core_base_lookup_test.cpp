/*
 * Checks that look-ups by a base class or an interface find components of the types derived from
 * it. The fixture builds a root with one active and one inactive child and keeps pointers to their
 * components, so results can be compared by address and order. The tests then search from an
 * object, its children, its parents and the whole scene, and once more after a component is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace {

// A small family like the renderers: a base with two kinds under it, one of
// them also carrying an interface that is no component itself (game code
// asks for such interfaces, e.g. whatever can be hit).
class Shape : public vk::Component {};
class Round : public Shape {};
// Has no tie to Component, so finding it means crossing from a component to a base class that
// stands beside it.
class Hittable {
public:
    virtual ~Hittable() = default;
    virtual int hits() const = 0;
};
class Square : public Shape, public Hittable {
public:
    int hits() const override { return 4; }
};
class Loose : public vk::Component {};

class BaseLookup : public ::testing::Test {
protected:
    BaseLookup() {
        child.transform().setParent(&root.transform(), false);
        hidden.transform().setParent(&root.transform(), false);
        loose = root.addComponent<Loose>();
        // round is added before square, which is why it comes first in each result.
        round = child.addComponent<Round>();
        square = child.addComponent<Square>();
        hiddenRound = hidden.addComponent<Round>();
        hidden.setActive(false);
    }
    // Members are initialised in the order written, so the engine must precede the references
    // taken from it.
    vk::Engine engine;
    vk::Scene& scene = engine.scene();
    vk::GameObject& root = scene.createObject("Root");
    vk::GameObject& child = scene.createObject("Child");
    vk::GameObject& hidden = scene.createObject("Hidden");
    Loose* loose = nullptr;
    Round* round = nullptr;
    Square* square = nullptr;
    Round* hiddenRound = nullptr;
};

TEST_F(BaseLookup, EveryLookUpFindsDerivedComponentsByTheirBase) {
    EXPECT_EQ(child.getComponent<Shape>(), round) << "the first in component order";
    EXPECT_EQ(child.getComponents<Shape>(), (std::vector<Shape*>{round, square}));
    EXPECT_EQ(root.getComponent<Shape>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Shape>(), round);
    EXPECT_EQ(root.getComponentsInChildren<Shape>(), (std::vector<Shape*>{round, square}));
    EXPECT_EQ(root.getComponentsInChildren<Shape>(true), (std::vector<Shape*>{round, square, hiddenRound}));
    EXPECT_EQ(square->getComponentInParent<Loose>(), loose);
    EXPECT_EQ(scene.findObjectsOfType<Shape>(), (std::vector<Shape*>{round, square}));
    EXPECT_EQ(scene.findObjectOfType<Shape>(), round);
    // The five are the transforms of root and child plus loose, round and square; the inactive
    // object's two are left out.
    EXPECT_EQ(scene.findObjectsOfType<vk::Component>().size(), 5u) << "two transforms and three others";
}

TEST_F(BaseLookup, AnInterfaceBesideTheComponentIsFoundToo) {
    Hittable* h = child.getComponent<Hittable>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->hits(), 4);
    EXPECT_EQ(dynamic_cast<Square*>(h), square);
    EXPECT_EQ(root.getComponentsInChildren<Hittable>().size(), 1u);
    EXPECT_EQ(root.getComponent<Hittable>(), nullptr);
}

TEST_F(BaseLookup, ADestroyedDerivedComponentIsNoLongerFoundByItsBase) {
    scene.destroy(*round);
    // Destruction takes effect when a frame ends, so one has to run before the look-ups change.
    engine.frame(0.01);
    EXPECT_EQ(child.getComponents<Shape>(), (std::vector<Shape*>{square}));
    EXPECT_EQ(root.getComponentInChildren<Shape>(), square);
}

}  // namespace
