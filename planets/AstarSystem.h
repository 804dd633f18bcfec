// The level's navigation: lays the path-finding service's graph over the
// level's planets at set-up and keeps its walkable flags in step with the
// obstacles (nodes within 0.3 of an obstacle collider are closed), freeing
// nodes again when obstacles are destroyed.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/nav/nav_graph.h"

namespace vk {
class Navigation;
}

class AstarSystem : public vk::Component {
public:
    // Clearance kept round obstacles, and the height of the nodes over the
    // ground (a soldier's ball centre).
    static constexpr float kClearance = 0.3f;
    static constexpr float kNodeHeight = 0.25f;
    static constexpr float kNodeSpacing = 0.15f;

    bool isSetup = false;
    bool setupPending = false;
    bool refreshPending = false;
    float delayTimer = 0.0f;
    float refreshTimer = 0.0f;
    std::vector<vk::NavNode> disabledNodes;

    // The service's graph (the navigation mesh).
    vk::Navigation& graph();

    void setup();
    void refreshNodes(float delay);

    void update() override;
    void fixedUpdate() override;

private:
    void buildGraph();
    void scanNodes();
    void refresh();
};
