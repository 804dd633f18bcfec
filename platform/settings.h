// Settings that are not the player's: the leaderboard endpoint and pass key,
// advert ids, the privacy page. They come from settings.json in the config
// folder, and an environment variable overrides each one: the key upper-cased
// with dots as underscores and a VANTORAK_ prefix ("leaderboard.passKey" ->
// VANTORAK_LEADERBOARD_PASSKEY). Nothing secret is compiled in.
//
// A value of the wrong kind for its getter (an array where text is wanted,
// text that is no number where a number is, an unparsable override) is never
// taken: the getter logs one error naming the key, where it came from and
// what was expected, and returns the caller's default. Values are never
// written into those messages as found, apart from the text a number or
// switch getter could not read, so the pass key stays out of the log.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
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

    // Text as given; a number or bool as written in the file.
    std::string get(const std::string& key, const std::string& fallback = "") const;
    // A whole number in int range, written as a JSON number or as text.
    int getInt(const std::string& key, int fallback) const;
    // A JSON bool, or the text "true" or "false".
    bool getBool(const std::string& key, bool fallback) const;

    static std::string envName(const std::string& key);

private:
    enum class Kind { Text, Number, Bool, Other };
    struct Value {
        std::string text;  // the string, the number or bool as written, else the JSON type's name
        Kind kind = Kind::Text;
        std::string source;  // the file or variable it came from, empty when set by the game
    };

    std::optional<Value> lookup(const std::string& key) const;
    void reportWrongKind(const std::string& key, const Value& v, const std::string& expected,
                         const std::string& fallback) const;

    mutable std::mutex mutex_;
    std::map<std::string, Value> values_;
    mutable std::set<std::string> reported_;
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
