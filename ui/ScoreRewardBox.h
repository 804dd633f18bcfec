// The floating score label over a kill: rises, fades and goes.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scheduler.h"

namespace vk {
class Transform;
class WorldText;
}  // namespace vk

class AlignWithSurface;
class LevelManager;

// The template spawnScoreRewardBox creates at a kill.
inline constexpr const char* kScoreRewardBoxPrefab = "prefabs/Level/scoreRewardBox";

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
    // The shown text: the value, and "x" with the factor to one decimal
    // when the factor is above 1 ("25", "50x2", "60x2.5").
    static std::string label(float score, float multiplier);

private:
    void fadeOut();
    vk::Routine fade;
};
