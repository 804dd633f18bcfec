#include "platform/settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace vk {

Settings& Settings::global() {
    static Settings s;
    return s;
}

void Settings::loadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return;
    try {
        nlohmann::json j = nlohmann::json::parse(in);
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        for (auto& [k, v] : j.items()) {
            if (v.is_string()) values_[k] = v.get<std::string>();
            else if (v.is_boolean()) values_[k] = v.get<bool>() ? "true" : "false";
            else if (v.is_number()) values_[k] = v.dump();
        }
    } catch (const std::exception& e) {
        log::warn("settings file {} ignored: {}", file.string(), e.what());
    }
}

void Settings::set(const std::string& key, std::string value) { values_[key] = std::move(value); }
void Settings::clear() { values_.clear(); }

std::string Settings::envName(const std::string& key) {
    std::string n = "VANTORAK_";
    for (char c : key) n += (c == '.') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return n;
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
    if (const char* env = std::getenv(envName(key).c_str())) return env;
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

int Settings::getInt(const std::string& key, int fallback) const {
    std::string v = get(key);
    int out = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (v.empty() || ec != std::errc() || p != v.data() + v.size()) return fallback;
    return out;
}

}  // namespace vk
