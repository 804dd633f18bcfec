// The save record as JSON, for the save tool: the record's own field names in
// declaration order, nested records as objects, lists as arrays, the quality
// setting by name, floats in their shortest round-trip form ("NaN",
// "Infinity" and "-Infinity" as strings, since JSON has no such numbers).
#pragma once

#include <nlohmann/json_fwd.hpp>

struct PlayerData;

namespace save {

nlohmann::ordered_json toJson(const PlayerData& data);
// Every field must be present with the right type; unknown fields are errors.
// Throws std::runtime_error naming the offending field path.
PlayerData fromJson(const nlohmann::ordered_json& json);

}  // namespace save
