// Quick debug lines while tuning: DebugLog::a(x, y, z) writes "x, y, z" and
// DebugLog::b(list) writes a sequence the same way, both at debug level.
// (The helper is not called "log": that would clash with vk::log and
// std::log wherever both are in sight.)
#pragma once

#include <string>

#include <fmt/format.h>

#include "platform/log.h"

class DebugLog {
public:
    template <class... A>
    static void a(const A&... args) {
        std::string line;
        bool first = true;
        (append(line, first, args), ...);
        vk::log::write(vk::log::Level::Debug, line);
    }

    template <class Sequence>
    static void b(const Sequence& items) {
        std::string line;
        bool first = true;
        for (const auto& item : items) append(line, first, item);
        vk::log::write(vk::log::Level::Debug, line);
    }

private:
    template <class T>
    static void append(std::string& line, bool& first, const T& value) {
        if (!first) line += ", ";
        first = false;
        line += fmt::format("{}", value);
    }
};
