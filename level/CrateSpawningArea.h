// An area on the planet where standing still calls in crates. For now what
// the arcade restart reaches; it grows with the crates work.
#pragma once

#include "platform/core/component.h"

class CrateSpawningArea : public vk::Component {
public:
    bool playerEntered = false;

    void playerEnter();
    void playerExit();
    void enableProgress();
    void resetProgress();
};
