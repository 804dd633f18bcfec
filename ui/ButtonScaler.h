// Sizes a secondary button from a main one at start, so that a button
// drawn over or beside another keeps a fixed proportion to it whatever the
// layout made of the main one.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk::ui {
class RectTransform;
}

class ButtonScaler : public vk::Component {
public:
    vk::Ref<vk::ui::RectTransform> mainButton;
    vk::Ref<vk::ui::RectTransform> secondaryButton;
    float sizeModifierX = 1.0f;
    float sizeModifierY = 1.0f;

    void start() override;
    // Does what start does; for buttons laid out again later.
    void apply();
};
