// Stand-ins for the machine part of a vehicle until the vehicle work: it
// only remembers whether someone drives it, and a vehicle that explodes
// still kills its character.
#include "combat/Vehicle.h"

#include <atomic>

#include "characters/PlayerCharacter.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/log.h"

namespace {

std::atomic<int> liveVehicles{0};

}  // namespace

Vehicle::Vehicle() { ++liveVehicles; }

Vehicle::~Vehicle() { --liveVehicles; }

int Vehicle::count() { return liveVehicles.load(); }

void Vehicle::setup(PlayerCharacter& /*character*/) { vk::log::debug("vehicle: setup is not built yet"); }

void Vehicle::setDriver(bool driver) { hasDriver = driver; }

void Vehicle::turnWheels(float /*value*/, float /*speed*/) {}

void Vehicle::updateDamageStatus() {}

// Until the vehicle work brings the blast, the vehicle's character still dies.
void Vehicle::explode(bool playerAttacker) {
    vk::log::debug("vehicle: explode is not built yet");
    if (PlayerCharacter* pc = getComponentInParent<PlayerCharacter>()) pc->killCharacter(playerAttacker);
}

void Vehicle::disableTank() { isDisabled = true; }

// The vehicle templates are still bare models: one that makes no character
// goes at once, and the wave counts that unit as done.
PlayerCharacter* Vehicle::makeWaveVehicle(const std::string& path, const vk::Vec3& position, vk::Transform* parent) {
    vk::Ref<vk::GameObject> made = vk::Resources::instantiate(path, position, vk::math::kIdentity, parent);
    vk::GameObject* go = made.get();
    if (!go) return nullptr;
    if (PlayerCharacter* pc = go->getComponentInChildren<PlayerCharacter>(true)) return pc;
    vk::log::debug("vehicle: {} is not built yet, the wave goes on without it", path);
    vk::destroy(*go);
    return nullptr;
}
