// Resources: object templates are builder functions registered by resource
// path ("prefabs/BULLETS/BULLET_SMALL"), compared without regard to case.
// A builder creates the hierarchy, adds components and presets their fields;
// awake and onEnable run once it returns, before instantiate() does. Files
// (clips, sprites, fonts) resolve to assets/ + path + extension.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vk {

class GameObject;
class Scene;
class Transform;

class Resources {
public:
    // Returns the root of what it built (null: failed, nothing is returned).
    using Builder = std::function<GameObject*(Scene&)>;

    // Registering a path again replaces its builder.
    static void registerTemplate(std::string path, Builder builder);
    static void unregisterTemplate(std::string_view path);
    static bool hasTemplate(std::string_view path);

    // Builds the template into the current scene, keeping the position and
    // rotation its builder gave the root. Unknown paths are logged (once per
    // path) and give an empty Ref.
    static Ref<GameObject> instantiate(std::string_view path);
    // The same, placing the root at a world position and rotation, under
    // `parent` when given.
    static Ref<GameObject> instantiate(std::string_view path, const Vec3& position, const Quat& rotation,
                                       Transform* parent = nullptr);

    // assetsFolder / (path + extension), e.g. ("Sound/2D/tap", ".wav") ->
    // assets/Sound/2D/tap.wav. When that file does not exist but one whose
    // name differs only in case does, that one is returned.
    static std::filesystem::path assetPath(std::string_view path, std::string_view extension);
    // Overrides the backend's assets folder (empty: back to the backend's).
    static void setAssetsFolder(std::filesystem::path folder);
    static std::filesystem::path assetsFolder();
};

}  // namespace vk
