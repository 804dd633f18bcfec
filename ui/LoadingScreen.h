// The loading screen shown over every scene change. Its title follows the
// loading type; with increaseHintID the hint and background counters of the
// record move on by one.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/image/image_store.h"

namespace vk {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace vk

class LoadingScreen : public vk::Component {
public:
    enum class LoadingTypes { DEFAULT = 0, ADVERT = 1, LEVEL = 2, TUTORIAL = 3 };

    // The title as shown, and the label that shows it.
    std::string loadingText;
    vk::Ref<vk::ui::Text> loadingTitle;
    LoadingTypes loadingType = LoadingTypes::DEFAULT;
    vk::Ref<vk::ui::Text> hintTextArea;
    vk::Ref<vk::ui::Image> bgImage;
    std::vector<vk::ImageStore::Id> screenImages;
    std::vector<vk::ImageStore::Id> screenImagesArcade;
    vk::Ref<vk::GameObject> gamepad;  // the gamepad picture
    vk::Ref<vk::ui::Button> closeBtn;
    int numHints = 4;
    int numScreens = 0;  // the number of background sprites
    // The title moves up over the gamepad picture once, not at every call.
    bool titleRaised = false;

    void init(LoadingTypes type, bool increaseHintID);
    void initHints();
};
