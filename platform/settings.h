// Settings that are not the player's: the leaderboard endpoint and pass key,
// advert ids, the privacy page. They come from settings.json in the config
// folder, and an environment variable overrides each one: the key upper-cased
// with dots as underscores and a VANTORAK_ prefix ("leaderboard.passKey" ->
// VANTORAK_LEADERBOARD_PASSKEY). Nothing secret is compiled in.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace vk {

class Settings {
public:
    static Settings& global();

    // Reads a JSON object of string, number or bool values. A missing file is
    // fine; a broken one is logged and ignored.
    void loadFile(const std::filesystem::path& file);
    void set(const std::string& key, std::string value);
    void clear();

    std::string get(const std::string& key, const std::string& fallback = "") const;
    int getInt(const std::string& key, int fallback) const;

    static std::string envName(const std::string& key);

private:
    std::map<std::string, std::string> values_;
};

namespace settings {
inline constexpr const char* kLeaderboardUrl = "leaderboard.url";
inline constexpr const char* kLeaderboardPassKey = "leaderboard.passKey";
inline constexpr const char* kLeaderboardConnectTimeoutMs = "leaderboard.connectTimeoutMs";
inline constexpr const char* kLeaderboardTimeoutMs = "leaderboard.timeoutMs";
inline constexpr const char* kSaveAssemblyName = "save.assemblyName";
inline constexpr const char* kAdvertIdAndroid = "adverts.androidGameId";
inline constexpr const char* kAdvertIdIos = "adverts.iosGameId";
inline constexpr const char* kPrivacyPage = "privacy.url";
}  // namespace settings

}  // namespace vk
