// The builder of the wave templates: one object per table with its
// WaveCollection, one child per wave (WaveEnemies), one grandchild per group
// (WaveEnemy), all preset from the rows of wave_tables.cpp.
#include <string>
#include <string_view>
#include <vector>

#include "content/waves/wave_tables.h"
#include "level/WaveCollection.h"
#include "level/WaveEnemies.h"
#include "level/WaveEnemy.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace {

using HW = PlayerCharacter::HumanWeapons;
using Cat = HumanProperties::HumanSkinCategories;
using VT = WaveManager::vehicleTypes;

// For vehicles, vehicleType picks the model; for people, weapon and skins do. The flag decides
// whether vehicleType is copied at all, while weapon and skins are copied either way, so vehicle
// rows fill them with NO_WEAPON and UNSET.
struct UnitKind {
    WaveUnit unit;
    bool vehicle;
    VT vehicleType;
    HW weapon;
    Cat skins;
};

// Searched by the unit field, not indexed by enum value, so the order is free except for the first
// row, which kindOf also uses as its fallback.
constexpr UnitKind kUnits[] = {
    {WaveUnit::KNIFE, false, VT::UNSET, HW::MELEE_1, Cat::SOLDIER},
    {WaveUnit::PISTOL, false, VT::UNSET, HW::PISTOL, Cat::SOLDIER},
    {WaveUnit::RIFLEMAN, false, VT::UNSET, HW::ASSAULT_RIFLE, Cat::SPECIAL},
    {WaveUnit::GAS, false, VT::UNSET, HW::MELEE_1, Cat::GAS},
    {WaveUnit::COMMANDO, false, VT::UNSET, HW::ASSAULT_RIFLE, Cat::COMMANDO},
    {WaveUnit::ROCKET, false, VT::UNSET, HW::RPG, Cat::SPECIAL},
    {WaveUnit::SNIPER, false, VT::UNSET, HW::SNIPER, Cat::SPECIAL},
    {WaveUnit::JEEP, true, VT::JEEP, HW::NO_WEAPON, Cat::UNSET},
    {WaveUnit::APC, true, VT::APC, HW::NO_WEAPON, Cat::UNSET},
    {WaveUnit::TANK, true, VT::TANK, HW::NO_WEAPON, Cat::UNSET},
    {WaveUnit::TANK_LONG, true, VT::TANK_LONG, HW::NO_WEAPON, Cat::UNSET},
    {WaveUnit::TANK_DOUBLE, true, VT::TANK_DOUBLE, HW::NO_WEAPON, Cat::UNSET},
};

const UnitKind& kindOf(WaveUnit u) {
    for (const UnitKind& k : kUnits)
        if (k.unit == u) return k;
    // A WaveUnit without a row in kUnits becomes a knife soldier here, with no error, so a new
    // enumerator needs its row as well.
    return kUnits[0];
}

void presetGroup(WaveEnemy& e, const WaveRow& row) {
    const UnitKind& kind = kindOf(row.unit);
    e.enemyType = kind.vehicle ? WaveManager::enemyTypes::VEHICLE : WaveManager::enemyTypes::HUMAN;
    // People keep whatever vehicleType the component starts with.
    if (kind.vehicle) e.vehicleType = kind.vehicleType;
    e.weapon = kind.weapon;
    e.humanSkinCategory = kind.skins;
    e.quantity = row.quantity;
    e.spawnRate = row.spawnRate;
    e.hp = row.hp;
    e.speedMultiplier = row.speed;
    e.attackRateMultiplier = row.attackRate;
    e.attackDamageMultiplier = row.damage;
    e.scalingMultiplier = row.scaling;
    e.hasArmor = row.armor;
}

// Walks all the rows once and keeps those of this table, compared by text. Row order matters: each
// group joins the wave opened last.
vk::GameObject* buildTable(vk::Scene& scene, std::string_view table) {
    vk::GameObject& root = scene.createObject("Waves " + std::string(table));
    auto* collection = root.addComponent<WaveCollection>();
    WaveEnemies* wave = nullptr;
    for (const WaveRow& row : waveRows()) {
        if (table != row.table) continue;
        // The first matching row opens a wave even without a title, so wave is never null below.
        // Title and boss flag come from the opening row alone; boss on a later group row has no
        // effect. Rows titled "A", null, "B" give two waves, with two groups and one.
        if (row.title || !wave) {
            vk::GameObject& w = scene.createObject(row.title ? row.title : "Wave", &root.transform());
            wave = w.addComponent<WaveEnemies>();
            wave->title = row.title ? row.title : "";
            wave->isBoss = row.boss;
            collection->waves.emplace_back(wave);
        }
        vk::GameObject& g = scene.createObject("Group", &wave->transform());
        auto* e = g.addComponent<WaveEnemy>();
        presetGroup(*e, row);
        wave->enemyCollection.emplace_back(e);
    }
    return &root;
}

}  // namespace

void registerWaveTemplates() {
    std::vector<std::string> tables;
    // Only neighbouring repeats are dropped, so the rows of one table must stand together for its
    // path to be registered once.
    for (const WaveRow& row : waveRows())
        if (tables.empty() || tables.back() != row.table) tables.emplace_back(row.table);
    // The lambda holds its own copy of the name, because the vector is gone once this function
    // returns.
    for (const std::string& t : tables)
        vk::Resources::registerTemplate("prefabs/Waves/" + t, [t](vk::Scene& s) { return buildTable(s, t); });
}
