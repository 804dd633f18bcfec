/*
 * Checks that component lookups by type answer correctly on first use and on repeats. Objects are
 * built from many distinct component classes, some carrying a second interface, and the whole set
 * is queried three times over. The answers are compared with the tag and pointer noted when each
 * object was built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace {

// Lookups remember where a kind sits in each component class they met: the
// interface below sits at a different offset in every class that carries it,
// and there are more classes than a lookup remembers, so answers must come
// out right whether they are remembered, forgotten or remembered again.
class Tagged {
public:
    virtual ~Tagged() = default;
    virtual int tag() const = 0;
};
struct Padding {
    virtual ~Padding() = default;
    double filler[4] = {};
};

// Each N makes a separate class, which is how a few templates yield more types than a lookup
// remembers.
template <int N>
class Plain : public vk::Component {};
template <int N>
class WithTag : public vk::Component, public Padding, public Tagged {
public:
    int tag() const override { return N; }
    char extra[N * 8] = {};
};
// The bases stand in the opposite order to WithTag, so getting from Component to Tagged takes a
// different pointer shift. Adding 100 keeps the tags apart: TagFirst<3> answers 103.
template <int N>
class TagFirst : public Tagged, public vk::Component {
public:
    int tag() const override { return 100 + N; }
};

}  // namespace

TEST(LookupCache, FindsTheRightComponentAcrossManyClassesAndRepeats) {
    vk::Engine engine;
    vk::Scene& scene = engine.scene();
    struct Row {
        vk::GameObject* object;
        int tag;  // of its Tagged component, 0 when it has none
        vk::Component* plainOne;
    };
    std::vector<Row> rows;
    auto add = [&](auto build) {
        vk::GameObject& g = scene.createObject("o" + std::to_string(rows.size()));
        rows.push_back(build(g));
    };
    add([](vk::GameObject& g) { return Row{&g, 0, g.addComponent<Plain<1>>()}; });
    // Two components on one object: the lookup has to pass over Plain<2> to reach the one with a
    // tag.
    add([](vk::GameObject& g) { g.addComponent<Plain<2>>(); return Row{&g, 2, g.addComponent<WithTag<2>>()}; });
    add([](vk::GameObject& g) { return Row{&g, 103, g.addComponent<TagFirst<3>>()}; });
    add([](vk::GameObject& g) { return Row{&g, 0, g.addComponent<Plain<4>>()}; });
    add([](vk::GameObject& g) { return Row{&g, 5, g.addComponent<WithTag<5>>()}; });
    add([](vk::GameObject& g) { return Row{&g, 106, g.addComponent<TagFirst<6>>()}; });
    add([](vk::GameObject& g) { return Row{&g, 0, g.addComponent<Plain<7>>()}; });
    add([](vk::GameObject& g) { return Row{&g, 8, g.addComponent<WithTag<8>>()}; });
    add([](vk::GameObject& g) { return Row{&g, 109, g.addComponent<TagFirst<9>>()}; });
    add([](vk::GameObject& g) { return Row{&g, 10, g.addComponent<WithTag<10>>()}; });
    add([](vk::GameObject& g) { return Row{&g, 0, g.addComponent<Plain<11>>()}; });

    // Round 0 meets the classes for the first time; later rounds return to each after all the
    // others have been asked for.
    for (int round = 0; round < 3; ++round) {
        for (const Row& r : rows) {
            Tagged* t = r.object->getComponent<Tagged>();
            if (r.tag == 0) {
                EXPECT_EQ(t, nullptr) << r.object->name << " round " << round;
            } else {
                ASSERT_NE(t, nullptr) << r.object->name << " round " << round;
                EXPECT_EQ(t->tag(), r.tag) << r.object->name << " round " << round;
                // dynamic_cast works out the address on its own, so a wrong remembered offset
                // would show up as a different pointer.
                EXPECT_EQ(dynamic_cast<Tagged*>(r.plainOne), t) << r.object->name << ": the same component";
            }
            EXPECT_EQ(r.object->getComponents<Tagged>().size(), r.tag == 0 ? 0u : 1u) << r.object->name;
            EXPECT_EQ(r.object->getComponent<vk::Component>(), static_cast<vk::Component*>(&r.object->transform()))
                << "the transform comes first";
        }
    }
    // Index 0 is the transform, so the first component added sits at index 1.
    EXPECT_EQ(rows[1].object->getComponent<Plain<2>>(), rows[1].object->getComponents<vk::Component>()[1]);
    // Plain<1> and Plain<2> have the same members but are different types, so one must not answer
    // for the other.
    EXPECT_EQ(rows[1].object->getComponent<Plain<1>>(), nullptr);
}
