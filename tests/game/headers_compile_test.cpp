// The in-level classes' enumerations keep the numbers the saved record, the
// level catalogue, the animator and the templates compare with, and their
// name tables spell what the game writes (template paths, reports). Each
// header is also compiled alone by the files under headers/.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "characters/PlayerCharacter.h"
#include "combat/DeathHitbox.h"
#include "combat/HumanAnimator.h"
#include "combat/HumanProperties.h"
#include "combat/Item.h"
#include "combat/Weapon.h"
#include "level/LevelManager.h"
#include "level/WaveManager.h"
#include "planets/GravityObject.h"
#include "ui/LoadingScreen.h"
#include "ui/PowerButton.h"
#include "ui/TargetCircle.h"
#include "visuals/Animation2D.h"
#include "visuals/ExplosionEffect.h"
#include "visuals/ExplosionLight.h"

namespace {

// Turns an enumerator into its number. Being constexpr, it can be used inside static_assert, so a
// changed number stops the build instead of waiting for a test run.
template <class E>
constexpr int v(E e) {
    // The cast has to be explicit because a scoped enumeration does not convert to int by itself;
    // it works for unscoped ones too.
    return static_cast<int>(e);
}

using LM = LevelManager;
using PC = PlayerCharacter;
using HS = HumanProperties::HumanSkins;

// Each value is compared with a literal and not with its neighbour, so one inserted value shows
// up: a new entry ahead of WAVES would make WAVES 2 and fail here. The names of these five are
// checked at run time further down.
static_assert(v(LM::LevelTypes::ESCAPE) == 0 && v(LM::LevelTypes::WAVES) == 1 && v(LM::LevelTypes::ENEMIES) == 2 &&
              v(LM::LevelTypes::TIME) == 3 && v(LM::LevelTypes::STEALTH) == 4);
// Pinned by number only; the tests below do not look at the names of these objectives.
static_assert(v(LM::MainObjectiveTypes::HOSTAGES) == 0 && v(LM::MainObjectiveTypes::TARGETS) == 1 &&
              v(LM::MainObjectiveTypes::BOSS) == 2);
static_assert(v(LM::ArcadeTypes::TANK) == 0 && v(LM::ArcadeTypes::SNIPER) == 1 && v(LM::ArcadeTypes::RIFLE) == 2);
static_assert(v(LM::GameTypes::ARCADE) == 0 && v(LM::GameTypes::CAMPAIGN) == 1);
static_assert(v(LM::ControlSetups::AIM) == 0 && v(LM::ControlSetups::TURN) == 1);
static_assert(v(LM::CameraType::DEFAULT) == 0 && v(LM::CameraType::LOOK) == 1);
// The zoom steps run from 0 to 3 without a gap, so a new step can only go after XL without
// disturbing these numbers.
static_assert(v(LM::CameraZoom::DEFAULT) == 0 && v(LM::CameraZoom::MEDIUM) == 1 && v(LM::CameraZoom::LARGE) == 2 &&
              v(LM::CameraZoom::XL) == 3);

// ALL comes after the four concrete types, at 4. A new type placed before it would move ALL and
// fail both here and in CharacterTypesNumbersAndNames.
static_assert(v(PC::CharacterTypes::HUMAN) == 0 && v(PC::CharacterTypes::VEHICLE) == 1 &&
              v(PC::CharacterTypes::AIR) == 2 && v(PC::CharacterTypes::TURRET) == 3 && v(PC::CharacterTypes::ALL) == 4);
// UNSET is 0, so a zero-initialised value reads as UNSET, and the real attacks start at 1.
static_assert(v(PC::SecondaryAttacks::UNSET) == 0 && v(PC::SecondaryAttacks::DODGE) == 1 &&
              v(PC::SecondaryAttacks::GRENADE) == 2 && v(PC::SecondaryAttacks::VISION) == 3 &&
              v(PC::SecondaryAttacks::FROST) == 4);
static_assert(v(PC::GrenadeTypes::GRENADE_1) == 0 && v(PC::GrenadeTypes::GRENADE_2) == 1);
static_assert(v(Animation2D::AnimationTypes::ROTATE) == 0 && v(Animation2D::AnimationTypes::MOVE) == 1);

// Item derives its enumerations; both spellings name the same types.
static_assert(std::is_same_v<Item::ItemType, ItemEnums::ItemType>);
// Only landmarks are compared here. COIN at 9 and ARCADE_POWER at 11 leave room for one value
// between them; an entry inserted before COIN would push it to 10 and break the build.
static_assert(v(Item::ItemType::NONE) == 0 && v(Item::ItemType::COIN) == 9 && v(Item::ItemType::ARCADE_POWER) == 11);
// Landmarks again: the first value, AUTO_AIM at 9 and COOLDOWNS at 12, with two numbers left
// between the last two.
static_assert(v(Item::ArcadePowerType::NONE) == 0 && v(Item::ArcadePowerType::AUTO_AIM) == 9 &&
              v(Item::ArcadePowerType::COOLDOWNS) == 12);

static_assert(v(WaveManager::enemyTypes::HUMAN) == 0 && v(WaveManager::enemyTypes::VEHICLE) == 1);
static_assert(v(WaveManager::infantryTypes::INFANTRY) == 0 && v(WaveManager::infantryTypes::RUNNER) == 1 &&
              v(WaveManager::infantryTypes::COMMANDO) == 2);
// UNSET holds 0, so no vehicle type shares the zero value. TANK at 3 and TANK_DOUBLE at 5 notice
// an insertion anywhere before them.
static_assert(v(WaveManager::vehicleTypes::UNSET) == 0 && v(WaveManager::vehicleTypes::TANK) == 3 &&
              v(WaveManager::vehicleTypes::TANK_DOUBLE) == 5);

static_assert(v(LoadingScreen::LoadingTypes::DEFAULT) == 0 && v(LoadingScreen::LoadingTypes::ADVERT) == 1 &&
              v(LoadingScreen::LoadingTypes::LEVEL) == 2 && v(LoadingScreen::LoadingTypes::TUTORIAL) == 3);
static_assert(v(ExplosionLight::LightTypes::SMALL) == 0 && v(ExplosionLight::LightTypes::LARGE) == 1 &&
              v(ExplosionLight::LightTypes::WEAPON) == 2);
// DEFAULT is 1 and GREEN is 0 here, so a zero-initialised colour is GREEN and not DEFAULT.
static_assert(v(TargetCircle::CircleColors::GREEN) == 0 && v(TargetCircle::CircleColors::DEFAULT) == 1 &&
              v(TargetCircle::CircleColors::RED) == 2 && v(TargetCircle::CircleColors::BLUE) == 3 &&
              v(TargetCircle::CircleColors::FROZEN) == 4);
static_assert(v(PowerButton::IconTypes::CROSSHAIR) == 0 && v(PowerButton::IconTypes::GRENADE) == 1 &&
              v(PowerButton::IconTypes::BOOST) == 2 && v(PowerButton::IconTypes::BOOST_2) == 3 &&
              v(PowerButton::IconTypes::SNIPER) == 4 && v(PowerButton::IconTypes::NUKE) == 5 &&
              v(PowerButton::IconTypes::FROST) == 6);
static_assert(v(Weapon::WeaponType::MELEE) == 0 && v(Weapon::WeaponType::RANGED) == 1 &&
              v(Weapon::WeaponType::AOE) == 2);
static_assert(v(DeathHitbox::DeathTypes::ENVIRONMENT) == 0 && v(DeathHitbox::DeathTypes::VEHICLE) == 1);
static_assert(v(GravityObject::GravityObjectType::PLAYER) == 0 && v(GravityObject::GravityObjectType::ENEMY) == 1 &&
              v(GravityObject::GravityObjectType::BULLET) == 2 && v(GravityObject::GravityObjectType::POWER) == 3);
// First value and GAS only; any category added ahead of GAS would move it off 4.
static_assert(v(HumanProperties::HumanSkinCategories::UNSET) == 0 && v(HumanProperties::HumanSkinCategories::GAS) == 4);

// Every value with the number and the name the game uses for it, so that a
// reordered enumeration or a slip in a name table shows.
template <class E>
struct Row {
    // The enumerator under test. Number and name are written out by hand beside it, so neither
    // expectation is derived from the enumeration being checked.
    E value;
    int number;
    // A view and not a copy, which is fine for the string literals used in the tables because they
    // live as long as the program.
    std::string_view name;
};

// Checks a whole table, row by row. The callers must name E themselves, as in expectTable<W>,
// because the compiler cannot deduce it from a nested braced list. The enumeration also needs an
// enumName overload that the unqualified call can find through its argument.
template <class E>
void expectTable(const std::vector<Row<E>>& rows) {
    // The checks inside are EXPECT and not ASSERT, so the loop goes on after a mismatch and one
    // run lists each wrong row.
    for (const auto& r : rows) {
        // The messages are crossed: a wrong number is reported with the expected name and a wrong
        // name with the expected number, which identifies the row either way.
        EXPECT_EQ(static_cast<int>(r.value), r.number) << r.name;
        EXPECT_EQ(enumName(r.value), r.name) << r.number;
    }
}

// These weapon numbers have no static_assert above, so this table is what pins them, along with
// their spelling.
TEST(HeaderEnums, HumanWeaponsNumbersAndNames) {
    using W = PC::HumanWeapons;
    expectTable<W>({{W::NO_WEAPON, 0, "NO_WEAPON"},
                    {W::MELEE_1, 1, "MELEE_1"},
                    {W::PISTOL, 2, "PISTOL"},
                    {W::ASSAULT_RIFLE, 3, "ASSAULT_RIFLE"},
                    {W::GRENADE, 4, "GRENADE"},
                    {W::RPG, 5, "RPG"},
                    {W::SNIPER, 6, "SNIPER"},
                    {W::MINI_GUN, 7, "MINI_GUN"}});
}

TEST(HeaderEnums, CharacterTypesNumbersAndNames) {
    using T = PC::CharacterTypes;
    // The numbers repeat the static_assert above; what this table adds is the spelling returned by
    // enumName.
    expectTable<T>({{T::HUMAN, 0, "HUMAN"}, {T::VEHICLE, 1, "VEHICLE"}, {T::AIR, 2, "AIR"}, {T::TURRET, 3, "TURRET"},
                    {T::ALL, 4, "ALL"}});
}

// The names are the bullet templates under "prefabs/BULLETS/".
TEST(HeaderEnums, BulletTypesNameTheBulletTemplates) {
    using B = PC::BulletTypes;
    // A changed spelling matters as much as a changed number here, since the name is part of a
    // template path. BULLET_SHELL_TANK and BULLET_SHELL_TANK2 differ by one character and have
    // separate rows.
    expectTable<B>({{B::BULLET_SMALL, 0, "BULLET_SMALL"},
                    {B::BULLET_SHELL_TANK, 1, "BULLET_SHELL_TANK"},
                    {B::BULLET_SHELL_TANK2, 2, "BULLET_SHELL_TANK2"},
                    {B::BULLET_SHELL_RPG, 3, "BULLET_SHELL_RPG"},
                    {B::BULLET_NUKE, 4, "BULLET_NUKE"},
                    {B::BULLET_SHELL_FIREBALL, 5, "BULLET_SHELL_FIREBALL"}});
}

TEST(HeaderEnums, ExplosionTypesNumbersAndNames) {
    using E = ExplosionEffect::ExplosionTypes;
    // Ten values, 0 to 9. MEDIUM and BIG come after the two grenade sizes, so the order is not one
    // of growing size and must not be sorted.
    expectTable<E>({{E::BUILDING, 0, "BUILDING"}, {E::BOX, 1, "BOX"}, {E::GRENADE, 2, "GRENADE"},
                    {E::GRENADE_BIG, 3, "GRENADE_BIG"}, {E::MEDIUM, 4, "MEDIUM"}, {E::BIG, 5, "BIG"},
                    {E::HUGE, 6, "HUGE"}, {E::NUKE, 7, "NUKE"}, {E::FIREBALL, 8, "FIREBALL"},
                    {E::ENEMY_SPAWN, 9, "ENEMY_SPAWN"}});
}

// "Animation_int" carries the idle animation's number plus one, and the
// random fidgets are picked by these names.
TEST(HeaderEnums, IdleAnimationsNumbersAndNames) {
    using A = HumanAnimator::IdleAnimations;
    // With the plus one, ARMS (0) is carried as 1 and SITTING (8) as 9, which leaves 0 free of any
    // idle animation.
    expectTable<A>({{A::ARMS, 0, "ARMS"}, {A::HIPS, 1, "HIPS"}, {A::WATCH, 2, "WATCH"}, {A::DANCE, 3, "DANCE"},
                    {A::SMOKING, 4, "SMOKING"}, {A::SALUTE, 5, "SALUTE"}, {A::WIPE, 6, "WIPE"},
                    {A::LEANING, 7, "LEANING"}, {A::SITTING, 8, "SITTING"}});
}

// The skin's position picks its object in skinList and its voice clip, and a
// name with "_FE_" is a female figure.
TEST(HeaderEnums, HumanSkinsNumbersNamesAndBuild) {
    // Like Row but with the build added, because expectTable has no check for isFemaleSkin.
    struct SkinRow {
        HS skin;
        int number;
        std::string_view name;
        // Written by hand and not worked out from the name, so isFemaleSkin is compared with an
        // independent answer.
        bool female;
    };
    // Twenty rows in numeric order, 0 to 19. Four are female: 4, 5, 17 and 18. The order of
    // colours is not regular, for instance SOLDIER_FE_BLACK precedes SOLDIER_FE_WHITE while
    // MEDIC_FE_WHITE precedes MEDIC_FE_BLACK, so read the numbers and not the pattern.
    const std::vector<SkinRow> rows = {
        {HS::COMMANDO_BROWN, 0, "COMMANDO_BROWN", false},  {HS::COMMANDO_WHITE, 1, "COMMANDO_WHITE", false},
        {HS::SOLDIER_EASTERN, 2, "SOLDIER_EASTERN", false}, {HS::SOLDIER_WHITE, 3, "SOLDIER_WHITE", false},
        {HS::SOLDIER_FE_BLACK, 4, "SOLDIER_FE_BLACK", true}, {HS::SOLDIER_FE_WHITE, 5, "SOLDIER_FE_WHITE", true},
        {HS::SOLDIER_BLACK, 6, "SOLDIER_BLACK", false},     {HS::SPECIAL_BROWN, 7, "SPECIAL_BROWN", false},
        {HS::SPECIAL_WHITE, 8, "SPECIAL_WHITE", false},     {HS::SPECIAL_BROWN2, 9, "SPECIAL_BROWN2", false},
        {HS::SPECIAL_WHITE2, 10, "SPECIAL_WHITE2", false},  {HS::MERC_BLACK, 11, "MERC_BLACK", false},
        {HS::BOMB_BLACK, 12, "BOMB_BLACK", false},          {HS::GAS_1, 13, "GAS_1", false},
        {HS::GAS_2, 14, "GAS_2", false},                    {HS::GENERAL_BLACK, 15, "GENERAL_BLACK", false},
        {HS::GENERAL_WHITE, 16, "GENERAL_WHITE", false},    {HS::MEDIC_FE_WHITE, 17, "MEDIC_FE_WHITE", true},
        {HS::MEDIC_FE_BLACK, 18, "MEDIC_FE_BLACK", true},   {HS::MEDIC_BLACK, 19, "MEDIC_BLACK", false},
    };
    // Ties the table to the enumeration's own count: raising kNumSkins without adding a row here
    // ends the test at once. The cast avoids comparing an unsigned size with a signed count.
    ASSERT_EQ(static_cast<int>(rows.size()), HumanProperties::kNumSkins);
    for (const auto& r : rows) {
        EXPECT_EQ(static_cast<int>(r.skin), r.number) << r.name;
        EXPECT_EQ(enumName(r.skin), r.name) << r.number;
        // Checked for male skins too, so a function that answered true for everything would fail
        // on the first row.
        EXPECT_EQ(isFemaleSkin(r.skin), r.female) << r.name;
    }
}

TEST(HeaderEnums, ArcadeAndLevelTypeNamesAreUnchanged) {
    // Both tables repeat numbers already pinned at compile time; the names are what is new here.
    expectTable<LM::ArcadeTypes>(
        {{LM::ArcadeTypes::TANK, 0, "TANK"}, {LM::ArcadeTypes::SNIPER, 1, "SNIPER"}, {LM::ArcadeTypes::RIFLE, 2, "RIFLE"}});
    expectTable<LM::LevelTypes>({{LM::LevelTypes::ESCAPE, 0, "ESCAPE"},
                                 {LM::LevelTypes::WAVES, 1, "WAVES"},
                                 {LM::LevelTypes::ENEMIES, 2, "ENEMIES"},
                                 {LM::LevelTypes::TIME, 3, "TIME"},
                                 {LM::LevelTypes::STEALTH, 4, "STEALTH"}});
}

}  // namespace
