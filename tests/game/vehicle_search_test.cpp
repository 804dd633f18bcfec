// The player's soldier looking for a vehicle to board, once the game has
// started: an empty, whole vehicle within reach is reported to the level;
// one with a driver, a wreck, one too far away, or no vehicle at all leaves
// the level with none, also when it had one from an earlier look.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "combat/Vehicle.h"
#include "planet_world.h"

using planet_world::Body;
using planet_world::BodyPlan;
using CharacterTypes = PlayerCharacter::CharacterTypes;

namespace {

class VehicleSearch : public planet_world::PlanetWorld {
public:
    void SetUp() override {
        PlanetWorld::SetUp();
        planet = &addPlanet(vk::Vec3(0.0f));
        level->gameStarted = true;
        soldier = addUnit("Soldier", true, CharacterTypes::HUMAN, {0.0f, 1.0f, 0.0f});
        level->playerCharacterClass = soldier;
    }

    PlayerCharacter* addUnit(const std::string& name, bool isPlayer, CharacterTypes type, const vk::Vec3& up) {
        BodyPlan plan;
        plan.isPlayer = isPlayer;
        plan.type = type;
        plan.up = up;
        Body b = addBody(name, *planet, plan);
        b.character->manager = level;
        // The hitbox the query finds the character by.
        auto* shape = b.character->hitbox->gameObject().addComponent<vk::SphereCollider>();
        shape->setRadius(0.2f);
        shape->setIsTrigger(true);
        return b.character;
    }

    // An empty vehicle, or another soldier, `apart` (radians round the planet) from the soldier.
    PlayerCharacter* vehicleAt(float apart) {
        PlayerCharacter* v =
            addUnit("Tank", false, CharacterTypes::VEHICLE, {std::sin(apart), std::cos(apart), 0.0f});
        v->vehicle = v->gameObject().addComponent<Vehicle>();
        return v;
    }
    PlayerCharacter* humanAt(float apart) {
        return addUnit("Guard", false, CharacterTypes::HUMAN, {std::sin(apart), std::cos(apart), 0.0f});
    }

    planet_world::Planet* planet = nullptr;
    PlayerCharacter* soldier = nullptr;
};

struct SearchRow {
    const char* name;
    // Builds the scene round the soldier; returns the vehicle the level must report, or null.
    std::function<PlayerCharacter*(VehicleSearch&)> build;
};

class VehicleSearchTable : public VehicleSearch, public testing::WithParamInterface<SearchRow> {};

// 0.05 rad round the planet is about 0.39 between the two balls' centres, inside the reach of 0.75.
constexpr float kNear = 0.05f;
constexpr float kFar = 0.3f;

const SearchRow kSearchRows[] = {
    {"NoVehicleAnywhere", [](VehicleSearch&) -> PlayerCharacter* { return nullptr; }},
    {"OnlyAnotherSoldierNear",
     [](VehicleSearch& w) -> PlayerCharacter* {
         w.humanAt(kNear);
         return nullptr;
     }},
    {"EmptyVehicleInReach",
     [](VehicleSearch& w) -> PlayerCharacter* { return w.vehicleAt(kNear); }},
    {"VehicleWithADriver",
     [](VehicleSearch& w) -> PlayerCharacter* {
         w.vehicleAt(kNear)->vehicle->hasDriver = true;
         return nullptr;
     }},
    {"WreckedVehicle",
     [](VehicleSearch& w) -> PlayerCharacter* {
         w.vehicleAt(kNear)->hitpoints = 0.0f;
         return nullptr;
     }},
    {"VehicleOutOfReach",
     [](VehicleSearch& w) -> PlayerCharacter* {
         w.vehicleAt(kFar);
         return nullptr;
     }},
};

}  // namespace

TEST_P(VehicleSearchTable, ReportsTheBoardableVehicleOrNone) {
    // A vehicle from an earlier look, gone since: the look must clear it.
    PlayerCharacter* earlier = humanAt(1.5f);
    level->detectedVehicle = earlier;
    level->isVehicleInRange = true;
    PlayerCharacter* expected = GetParam().build(*this);
    frames(2);
    EXPECT_EQ(level->detectedVehicle.get(), expected);
    EXPECT_EQ(level->isVehicleInRange, expected != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rows, VehicleSearchTable, testing::ValuesIn(kSearchRows),
                         [](const testing::TestParamInfo<SearchRow>& i) { return std::string(i.param.name); });

TEST_F(VehicleSearch, AVehicleThatGoesIsNoLongerInRange) {
    PlayerCharacter* tank = vehicleAt(kNear);
    frames(2);
    ASSERT_EQ(level->detectedVehicle.get(), tank);
    scene().destroy(tank->gameObject());
    // The soldier looks again every 0.15 s.
    frames(20);
    EXPECT_EQ(Vehicle::count(), 0);
    EXPECT_FALSE(level->isVehicleInRange);
    EXPECT_EQ(level->detectedVehicle.get(), nullptr);
}
