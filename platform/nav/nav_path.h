// A found path, or the reason there is none. Paths are handed out shared: the
// one who keeps it claims it (keeps the pointer), releasing drops it, and the
// navigation service takes released ones back for later requests, so steady
// re-pathing allocates nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/nav/nav_graph.h"

namespace vk {

struct NavPath {
    bool error = false;
    std::string errorLog;
    Vec3 startPoint{0.0f};
    Vec3 endPoint{0.0f};

    std::vector<NavNode> nodes;    // the chain of neighbouring nodes the search found
    // The chain straightened into legs between corners that see each other,
    // with points along each leg at most Navigation::kLegStep apart.
    std::vector<Vec3> vectorPath;
    int expansions = 0;            // nodes the search closed for it

    void reset() {
        error = false;
        errorLog.clear();
        nodes.clear();
        vectorPath.clear();
        expansions = 0;
    }
};

using NavPathPtr = std::shared_ptr<NavPath>;

}  // namespace vk
