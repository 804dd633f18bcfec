// The HUD bar that fills while the player stands in a crate-spawning area.
// It grows with the crates work.
#pragma once

#include "platform/core/component.h"

class CrateSpawningBar : public vk::Component {
public:
    void init();
    void updateProgress(float progress, float target);
    void resetProgress();
};
