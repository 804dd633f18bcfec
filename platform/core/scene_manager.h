// SceneManager: scenes are builder functions registered by name (names are
// compared without regard to case, as the game spells some of them in two
// cases). load() switches at the end of the current frame: every object not
// marked to survive scene changes is destroyed, then the builder runs and
// sceneLoaded is raised with the registered name.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/event.h"

namespace vk {

class Scene;

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Registering a name again replaces its builder.
    static void registerScene(std::string name, Builder builder);
    static void unregisterScene(std::string_view name);
    static bool hasScene(std::string_view name);
    // The name as registered, or empty when unknown.
    static std::string registeredName(std::string_view name);

    // Unknown names are logged and leave the current scene running.
    static void load(std::string_view name);
    // Name of the scene loaded last (empty before the first load).
    static std::string activeScene();
    static Event<const std::string&>& sceneLoaded();

    // Runs the builder of `name` into `scene` (inside a build scope);
    // false when no scene has that name. Used by the engine.
    static bool build(std::string_view name, Scene& scene);
};

}  // namespace vk
