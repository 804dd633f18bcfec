// The loading screen shown over every scene change. Its title follows the
// loading type; with increaseHintID the hint and background counters of the
// record move on by one.
#pragma once

#include <string>

#include "platform/core/component.h"

class LoadingScreen : public vk::Component {
public:
    enum class LoadingTypes { DEFAULT = 0, ADVERT = 1, LEVEL = 2, TUTORIAL = 3 };

    std::string loadingText;  // the title as shown
    LoadingTypes loadingType = LoadingTypes::DEFAULT;
    int numHints = 4;

    void init(LoadingTypes type, bool increaseHintID);
    void initHints();
};
