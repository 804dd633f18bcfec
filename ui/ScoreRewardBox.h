// The floating score label over a kill: rises, fades and goes.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class Transform;
class WorldText;
}  // namespace vk

class AlignWithSurface;
class LevelManager;

class ScoreRewardBox : public vk::Component {
public:
    vk::Ref<vk::WorldText> text;
    vk::Ref<AlignWithSurface> align;
    bool isAnimating = false;  // preset on the template: the box rises
    bool isFading = false;
    float lifeTime = 0.0f;
    float targetLifeTime = 0.0f;
    vk::Ref<LevelManager> manager;
    bool isSetup = false;
    vk::Ref<vk::Transform> playerTransform;

    void awake() override;
    void update() override;

    void init(float score, float multiplier);
};
