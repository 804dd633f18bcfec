/*
 * Takes the day, week and year from now(), so a time pinned by setNowForTesting() moves all three
 * together.
 */
#include "platform/calendar.h"

#include <atomic>

namespace vk::calendar {
namespace {

std::atomic<bool> pinned{false};
std::atomic<std::time_t> pinnedTime{0};

std::tm local() {
    std::time_t t = now();
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

}  // namespace

std::time_t now() { return pinned.load() ? pinnedTime.load() : std::time(nullptr); }

void setNowForTesting(std::optional<std::time_t> t) {
    if (t) {
        // Stored before the flag, so a thread that sees the pin also sees its time.
        pinnedTime = *t;
        pinned = true;
    } else {
        pinned = false;
    }
}

int dayOfYear() { return local().tm_yday + 1; }
int year() { return local().tm_year + 1900; }

int weekOfYear() {
    std::tm tm = local();
    char buf[8];
    std::strftime(buf, sizeof buf, "%V", &tm);
    // %V always gives two digits: "07" becomes 0 * 10 + 7 = 7.
    return (buf[0] - '0') * 10 + (buf[1] - '0');
}

std::time_t localDate(int y, int m, int d) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

}  // namespace vk::calendar
