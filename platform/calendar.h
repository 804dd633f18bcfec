// The local calendar the game stamps days with. Tests pin "now".
#pragma once

#include <ctime>
#include <optional>

namespace vk::calendar {

std::time_t now();
int dayOfYear();   // 1..366, local time
int weekOfYear();  // ISO 8601 week, 1..53, local time
int year();        // e.g. 2026, local time

// Pins now() to a fixed time (seconds since the epoch); nullopt restores the clock.
void setNowForTesting(std::optional<std::time_t> t);

// Local midnight-based helper for tests: the time_t of a local date at noon.
std::time_t localDate(int year, int month, int day);

}  // namespace vk::calendar
