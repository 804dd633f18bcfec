/*
 * Holds the process-wide quality level as an index into a constant table and derives shadow kind,
 * shadow map size and particle counts from it. setLevel clamps what it stores and at clamps again,
 * so no lookup leaves the table.
 */
#include "platform/render/quality.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "platform/log.h"

namespace vk {

namespace {

constexpr std::array<QualityLevel, 3> kLevels = {{
    {"Low", LightShadows::None, 0.5f, 0.5f},
    {"Medium", LightShadows::Soft, 1.0f, 1.0f},
    {"High", LightShadows::Soft, 2.0f, 1.0f},
}};

int gLevel = 1;

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

int Quality::count() { return static_cast<int>(kLevels.size()); }

int Quality::level() { return gLevel; }

void Quality::setLevel(int level) {
    int clamped = std::clamp(level, 0, count() - 1);
    if (clamped != level) log::warn("Quality: there is no level {}; using {} ({})", level, clamped, at(clamped).name);
    gLevel = clamped;
}

int Quality::levelNamed(std::string_view name) {
    for (int i = 0; i < count(); ++i)
        if (sameName(kLevels[static_cast<size_t>(i)].name, name)) return i;
    return -1;
}

const QualityLevel& Quality::at(int level) { return kLevels[static_cast<size_t>(std::clamp(level, 0, count() - 1))]; }

const QualityLevel& Quality::current() { return at(gLevel); }

LightShadows Quality::shadowsFor(LightShadows asked) {
    // Compares the enumerators as numbers, so LightShadows has to be declared in rising order,
    // from none up to the most demanding kind.
    return static_cast<int>(asked) <= static_cast<int>(current().maxShadows) ? asked : current().maxShadows;
}

int Quality::particleLimit(int maxParticles) {
    if (maxParticles <= 0) return 0;
    // Rounds up so that small systems keep something at a reduced scale: at Low, 5 gives 2.5 and
    // so 3, and 1 still gives 1.
    return std::max(1, static_cast<int>(std::ceil(static_cast<float>(maxParticles) * current().particleScale)));
}

int Quality::shadowMapSize(int size) { return static_cast<int>(static_cast<float>(size) * current().shadowMapScale); }

}  // namespace vk
