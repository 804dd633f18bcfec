// "Scenes/TEST/Treads": our own test scene, reached from no menu: a small
// tracked vehicle drives weaving laps round the top of a planet and leaves
// tread marks on its surface, the camera following it at a fixed offset.
// It stands in for a driven vehicle until vehicles are built.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

inline constexpr const char* kTreadsScene = "Scenes/TEST/Treads";

// Drives its object over a planet's surface: round the planet's up axis at
// `polar` degrees from the top, weaving `weave` degrees either side of it.
class TreadsDriver : public vk::Component {
public:
    vk::Vec3 planetCentre{0.0f};
    float radius = 7.5f;
    float polar = 38.0f;
    float weave = 9.0f;
    float weavePerSecond = 0.55f;  // radians of the weave's phase per second
    float speed = 2.5f;            // units a second along the ground
    float azimuth = 0.0f;
    float phase = 0.0f;

    // Where the driver stands at the current azimuth and phase.
    vk::Vec3 surfacePoint() const;

    void start() override;
    void update() override;
};

void registerTreadsScene();
