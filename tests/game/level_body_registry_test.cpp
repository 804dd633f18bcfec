// The level's list of registered gravity bodies, which every new body is
// paired against: bodies that were destroyed leave it when the next one
// registers, however many came and went, and the living ones stay in order.
#include <string>
#include <vector>

#include "planet_world.h"

using namespace planet_world;

namespace {

struct RegistryCase {
    const char* name;
    int shots;       // short-lived bodies registered and destroyed
    int survivors;   // of those, how many are still alive (the first ones)
};

class BodyRegistryTable : public PlanetWorld, public ::testing::WithParamInterface<RegistryCase> {};

TEST_P(BodyRegistryTable, OnlyLivingBodiesStayRegistered) {
    const RegistryCase& c = GetParam();
    Planet& planet = addPlanet(vk::Vec3(0.0f));
    BodyPlan loose;
    loose.character = false;
    level->gravityColliders.clear();
    Body player = addBody("Player", planet);
    std::vector<Body> shots;
    for (int i = 0; i < c.shots; ++i) {
        loose.up = glm::normalize(vk::Vec3(1.0f, 0.2f * static_cast<float>(i + 1), 0.0f));
        shots.push_back(addBody("Shot " + std::to_string(i), planet, loose));
    }
    for (int i = c.survivors; i < c.shots; ++i) vk::destroy(*shots[static_cast<size_t>(i)].root);
    frames(1);

    loose.up = glm::normalize(vk::Vec3(0.0f, 0.3f, 1.0f));
    Body late = addBody("Late", planet, loose);

    std::vector<GravityObject*> expected{player.gravity};
    for (int i = 0; i < c.survivors; ++i) expected.push_back(shots[static_cast<size_t>(i)].gravity);
    expected.push_back(late.gravity);
    std::vector<GravityObject*> registered;
    for (const auto& r : level->gravityColliders) registered.push_back(r.get());
    EXPECT_EQ(registered, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, BodyRegistryTable,
                         ::testing::Values(RegistryCase{"AllGone", 30, 0}, RegistryCase{"SomeLeft", 12, 4},
                                           RegistryCase{"NoneGone", 5, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
