// Tumbles its object about a tilted axis: loose pieces and icons that
// should look alive. Each one starts at a random heading so a row of them
// does not turn in step. init() retunes it and takes the current rotation
// as the one resetRotation() goes back to.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

class AnimateRotate : public vk::Component {
public:
    float speed = 100.0f;  // degrees per second
    float rotateX = 60.0f;
    float rotateY = 60.0f;
    float rotateZ = 60.0f;
    vk::Quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};  // local, as init() found it

    void awake() override;
    void update() override;

    void init(float speed, float rotateX, float rotateY, float rotateZ);
    void resetRotation();

    // The axis it turns about, in its own space; none when all three are 0.
    vk::Vec3 axis() const { return {rotateX, rotateY, rotateZ}; }
};
