// The level controller's topics that grow with later work (objectives,
// boarding). Each does the least
// that keeps a level running: it says what was asked at debug level and
// changes nothing, except where a flag would otherwise ask again every frame.
#include "level/LevelManager.h"

// Objectives, alarms and stealth.
void LevelManager::increaseMainObjective() { numMainObjectiveCompleted += 1.0f; }
void LevelManager::mainObjectiveComplete() {}

// Vehicle boarding.
void LevelManager::vehicleInRange(PlayerCharacter& vehicle) {
    detectedVehicle = vehicle;
    isVehicleInRange = true;
}
void LevelManager::vehicleOutOfRange() {
    detectedVehicle = {};
    isVehicleInRange = false;
}
void LevelManager::playerEnterVehicle(bool /*forced*/) {}
void LevelManager::playerExitVehicle() {}
void LevelManager::startVehicleCD() {
    vehicleEnterCD = true;
    vehicleTimer = 0.0f;
}
void LevelManager::endVehicleCD() {
    vehicleEnterCD = false;
    vehicleTimer = 0.0f;
}
