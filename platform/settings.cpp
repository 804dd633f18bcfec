/*
 * Keeps keyed settings as text plus a kind and a source, and converts them only when a getter
 * asks. loadFile and set fill one map, and lookup puts the environment in front of it for each
 * getter. A getter that can't use what lookup found hands it to reportWrongKind and returns the
 * caller's fallback. One mutex guards the map and the set of messages already logged; it isn't
 * recursive, so no method may call another that locks while holding it.
 */
#include "platform/settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace vk {
namespace {

// The parser quotes the text it stopped at ("last read: '...'"), which may be
// the pass key itself in a file that failed before it could be registered.
std::string withoutQuotedInput(std::string message) {
    // Cuts from the first match to the end, so a file whose own text contains this marker can't
    // keep any of its quoted part in the message.
    size_t at = message.find("; last read: ");
    if (at != std::string::npos) message.erase(at);
    return message;
}

// Text a getter could not read, short enough for one log line.
std::string quoted(const std::string& text) {
    constexpr size_t kShown = 40;
    std::string shown = text.size() > kShown ? text.substr(0, kShown) + "..." : text;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';  // one entry stays one line
    return "\"" + shown + "\"";
}

// The whole text must be one int: "12ms" and "1.5" leave characters over, " 12" and "+12" don't
// start as a number, and 2147483648 is out of range. A refused text may still have written to *out
// ("12ms" leaves 12), so use it only on true.
bool wholeNumber(const std::string& text, int* out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

}  // namespace

Settings& Settings::global() {
    static Settings s;
    return s;
}

// Entries are gathered in a local map and merged after the parse has succeeded, so a broken file
// changes nothing and getters aren't blocked while the file is read.
void Settings::loadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    // A file that exists but can't be opened is passed over silently too.
    if (!in) return;
    std::map<std::string, Value> loaded;
    try {
        nlohmann::json j = nlohmann::json::parse(in);
        // Caught by the std::exception handler below, since a valid array or bare string raises no
        // parse error.
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        for (auto& [k, v] : j.items()) {
            Value& out = loaded[k];
            out.source = file.string();
            if (v.is_string()) {
                out.text = v.get<std::string>();
            } else if (v.is_boolean()) {
                out.text = v.get<bool>() ? "true" : "false";
                out.kind = Kind::Bool;
            } else if (v.is_number()) {
                // This is the parser's own rendering: 1e3 is read as a floating value and becomes
                // "1000.0", which getInt then refuses.
                out.text = v.dump();
                out.kind = Kind::Number;
            } else {
                // Kept, so the getter that wants this key can say what is wrong with it.
                out.text = v.type_name();
                out.kind = Kind::Other;
            }
        }
    } catch (const nlohmann::json::parse_error& e) {
        // parse_error derives from std::exception, so this handler has to come first for the
        // quoted input to be cut.
        log::warn("settings file {} ignored: {}", file.string(), withoutQuotedInput(e.what()));
        return;
    } catch (const std::exception& e) {
        log::warn("settings file {} ignored: {}", file.string(), e.what());
        return;
    }
    std::lock_guard lock(mutex_);
    // Keys in this file replace earlier values; keys it doesn't mention stay, so a later file
    // layers over an earlier one.
    for (auto& [k, v] : loaded) values_[k] = std::move(v);
    // Lets a problem that is still there after a load be logged once more.
    reported_.clear();
}

void Settings::set(const std::string& key, std::string value) {
    std::lock_guard lock(mutex_);
    values_[key] = Value{std::move(value), Kind::Text, ""};
}

void Settings::clear() {
    std::lock_guard lock(mutex_);
    values_.clear();
    reported_.clear();
}

std::string Settings::envName(const std::string& key) {
    std::string n = "VANTORAK_";
    // Keys that differ only in case, or in a dot against an underscore, share one variable. The
    // unsigned char cast is needed because toupper is undefined for negative values.
    for (char c : key) n += (c == '.') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return n;
}

std::optional<Settings::Value> Settings::lookup(const std::string& key) const {
    std::string env = envName(key);
    // Read afresh on each lookup and ahead of the map, so it also beats set(). A variable that is
    // set but empty still counts as an override, with empty text.
    if (const char* v = std::getenv(env.c_str())) return Value{v, Kind::Text, "environment variable " + env};
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // Returns a copy, so the getter can go on using it after the lock is released.
    return it->second;
}

// Takes the mutex itself, so call it without the lock held. The finished message is what marks a
// repeat: the same key asked for with another fallback logs a second line.
void Settings::reportWrongKind(const std::string& key, const Value& v, const std::string& expected,
                               const std::string& fallback) const {
    std::string found;
    switch (v.kind) {
        case Kind::Text: found = quoted(v.text); break;
        case Kind::Number: found = "the number " + v.text; break;
        case Kind::Bool: found = v.text; break;
        case Kind::Other: found = (v.text == "array" || v.text == "object" ? "an " : "") + v.text; break;
    }
    std::string where = v.source.empty() ? "" : " (" + v.source + ")";
    std::string message = fmt::format("setting {}{}: expected {}, found {}; using the default {}", key, where,
                                      expected, found, fallback);
    // Getters run on every request: one line per distinct problem is enough.
    {
        std::lock_guard lock(mutex_);
        if (!reported_.insert(message).second) return;
    }
    log::error("{}", message);
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
    std::optional<Value> v = lookup(key);
    if (!v) return fallback;
    // Numbers and bools pass as text here; only null, arrays and objects are refused.
    if (v->kind == Kind::Other) {
        reportWrongKind(key, *v, "text", fallback.empty() ? "(empty)" : quoted(fallback));
        return fallback;
    }
    return v->text;
}

int Settings::getInt(const std::string& key, int fallback) const {
    std::optional<Value> v = lookup(key);
    if (!v) return fallback;
    int out = 0;
    // A JSON bool is left out on purpose of the accepted kinds and falls through to the report.
    if ((v->kind == Kind::Text || v->kind == Kind::Number) && wholeNumber(v->text, &out)) return out;
    reportWrongKind(key, *v, "a whole number from -2147483648 to 2147483647", std::to_string(fallback));
    return fallback;
}

bool Settings::getBool(const std::string& key, bool fallback) const {
    std::optional<Value> v = lookup(key);
    if (!v) return fallback;
    // The match is exact: "True", "1" and a JSON 1 are all reported and give the fallback.
    if ((v->kind == Kind::Text || v->kind == Kind::Bool) && (v->text == "true" || v->text == "false"))
        return v->text == "true";
    reportWrongKind(key, *v, "true or false", fallback ? "true" : "false");
    return fallback;
}

}  // namespace vk
