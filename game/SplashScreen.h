// The first scene's start-up component: initialises the game state, then
// goes on to the arcade select scene or, while the basic tutorial is neither
// done nor skipped, to the tutorial of the current arcade mode.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

class LoadingScreen;

class SplashScreen : public vk::Component {
public:
    vk::Ref<LoadingScreen> loadingScreen;  // the scene's loading screen

    void start() override;

    // The scene start-up goes on to.
    static std::string nextScene();
};
