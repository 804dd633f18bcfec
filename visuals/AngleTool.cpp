/*
 * Takes the signed angle from atan2, where the lengths of v1 and v2 cancel out but that of n does
 * not, so n should be a unit vector.
 */
#include "visuals/AngleTool.h"

#include <cmath>

#include <glm/geometric.hpp>

float AngleTool::AngleSigned(const vk::Vec3& v1, const vk::Vec3& v2, const vk::Vec3& n) {
    constexpr float kRadToDeg = 57.29578f;
    return std::atan2(glm::dot(n, glm::cross(v1, v2)), glm::dot(v1, v2)) * kRadToDeg;
}
