// The machine part of a vehicle character (tank, car, jeep, APC). For now
// the fields the character's set-up and the collision rules reach; it grows
// with the vehicle work.
#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class AudioClip;
class Transform;
}  // namespace vk

class PlayerCharacter;
class Weapon;

class Vehicle : public vk::Component {
public:
    enum class VehicleTypes { TANK = 0, CAR = 1 };

    VehicleTypes vehicleType = VehicleTypes::TANK;
    bool hasDriver = false;
    bool canRunOverHumans = false;
    bool canRotate = true;
    bool isDisabled = false;
    vk::Ref<vk::Transform> rotatingPart;
    bool rotatingPartSet = false;
    std::shared_ptr<vk::AudioClip> damageSound;
    std::shared_ptr<vk::AudioClip> engineSound;
    std::shared_ptr<vk::AudioClip> idleSound;
    vk::Ref<Weapon> vehicleWeapon;

    Vehicle();
    ~Vehicle() override;
    // Vehicle parts that exist now, in any scene: with none, no character
    // can be boarded and the soldier need not look for one.
    static int count();

    void setup(PlayerCharacter& character);
    void setDriver(bool hasDriver);
    void turnWheels(float value, float speed);
    // Damage smoke, after every hit on the vehicle character.
    void updateDamageStatus();
    // The vehicle character's death: the blast, then its killCharacter.
    void explode(bool playerAttacker);
    // The player's campaign vehicle brought to 0: wrecked, self-destructs 2 s later.
    void disableTank();

    // An enemy vehicle of a wave made from its template at `position` under
    // `parent`: its character, or null when the template makes none.
    static PlayerCharacter* makeWaveVehicle(const std::string& path, const vk::Vec3& position, vk::Transform* parent);
};
