/*
 * Converts a whole save record to ordered JSON and back, with Record<T>::visit driving both
 * directions. ToJson adds one key per visited member and calls itself for nested records and list
 * elements. FromJson walks the same members over a default record and is strict: each member must
 * be present with a fitting type, and keys that belong to no member are refused. The first problem
 * throws std::runtime_error with the path to the value, such as levels_TANK[3].numStars.
 */
#include "game/PlayerDataJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "game/PlayerData.h"
#include "game/PlayerDataFields.h"

namespace save {

namespace {

using Json = nlohmann::ordered_json;
using fields::Record;

// A float as the double whose shortest text is the float's shortest text, so
// that the JSON shows 0.1 rather than 0.10000000149011612.
Json floatJson(float f) {
    // JSON numbers cannot express these values, so they travel as strings. toFloat accepts exactly
    // these three spellings.
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // The shortest form of a float takes far fewer than 32 characters, so to_chars cannot run out
    // of room. It writes no terminator, which is why the end pointer is passed on.
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    double d = 0;
    std::from_chars(buf, end, d);
    return d;
}

// Non-template overloads win over the template on an equal match, so only nested records reach
// Record<T>. Keys appear in visiting order because ordered_json keeps insertion order.
struct ToJson {
    Json& out;

    void field(std::string_view n, const int32_t& x) { out[std::string(n)] = x; }
    void field(std::string_view n, const bool& x) { out[std::string(n)] = x; }
    void field(std::string_view n, const float& x) { out[std::string(n)] = floatJson(x); }
    void field(std::string_view n, const std::string& x) { out[std::string(n)] = x; }
    void field(std::string_view n, const GameManager::QualitySettings& x) {
        // A value without a name is kept as its number: 2 becomes "MEDIUM", while 7 stays 7 and
        // can still be read back. The lower bound matters as well, since a negative value would
        // index before the table.
        const auto i = static_cast<int32_t>(x);
        if (i >= 0 && i < static_cast<int32_t>(std::size(fields::kQualityNames))) {
            out[std::string(n)] = fields::kQualityNames[i];
        } else {
            out[std::string(n)] = i;
        }
    }
    void field(std::string_view n, const LevelProgressList& x) {
        // Starting from an explicit array makes an empty list come out as [] rather than null. A
        // null entry still takes a place, so later entries keep their index.
        Json a = Json::array();
        for (const auto& p : x) a.push_back(p ? record(*p) : Json());
        out[std::string(n)] = std::move(a);
    }
    void field(std::string_view n, const std::vector<VehicleUpgrades>& x) {
        Json a = Json::array();
        for (const auto& v : x) a.push_back(record(v));
        out[std::string(n)] = std::move(a);
    }
    void field(std::string_view n, const std::vector<int32_t>& x) { out[std::string(n)] = x; }
    void intArray(std::string_view n, const std::vector<int32_t>& x) { out[std::string(n)] = x; }
    template <class T> void field(std::string_view n, const T& x) { out[std::string(n)] = record(x); }

    template <class T> static Json record(const T& r) {
        Json o = Json::object();
        ToJson v{o};
        Record<T>::visit(r, v);
        return o;
    }
};

// A chain of stack objects linked to their callers, so each parent must outlive its children. An
// index takes precedence over a name, and the unnamed root adds no text and no leading dot.
struct JsonPath {
    const JsonPath* parent = nullptr;
    std::string_view name;
    long index = -1;

    std::string text() const {
        std::string before = parent ? parent->text() : std::string();
        if (index >= 0) return before + "[" + std::to_string(index) + "]";
        if (before.empty()) return std::string(name);
        return before + "." + std::string(name);
    }
};

[[noreturn]] void fail(const JsonPath& p, const std::string& what) {
    const std::string where = p.text();
    throw std::runtime_error((where.empty() ? std::string("record") : where) + ": " + what);
}

int32_t toInt(const Json& j, const JsonPath& p) {
    if (!j.is_number_integer()) fail(p, "expected an integer");
    // Unsigned values are checked in their own type: 18446744073709551615 fetched as int64_t would
    // turn into -1 and pass the range test below. A number stored as floating point, such as 3.0,
    // has already been refused.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            fail(p, "outside the 32-bit integer range");
        }
        return static_cast<int32_t>(j.get<uint64_t>());
    }
    const int64_t v = j.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        fail(p, "outside the 32-bit integer range");
    }
    return static_cast<int32_t>(v);
}

float toFloat(const Json& j, const JsonPath& p) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
        fail(p, "expected a number");
    }
    if (!j.is_number()) fail(p, "expected a number");
    const double d = j.get<double>();
    // Halfway between the largest float and the next power of two: from here
    // on the value would round to infinity.
    constexpr double kFloatOverflow = 0x1.ffffffp+127;
    // Tested as a double, before narrowing. The largest float is written as 3.4028235e+38, which
    // as a double lies slightly above that float, so a limit at the float itself would refuse
    // floatJson's own output.
    if (std::fabs(d) >= kFloatOverflow) {
        fail(p, "outside the range of a 32-bit float");
    }
    return static_cast<float>(d);
}

void intList(const Json& j, std::vector<int32_t>& out, const JsonPath& p) {
    if (!j.is_array()) fail(p, "expected an array");
    out.clear();
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) out.push_back(toInt(j[i], {&p, {}, static_cast<long>(i)}));
}

// Tells whether a record has a member of a given name.
struct KeyProbe {
    std::string_view key;
    bool known = false;
    // Accepts any member type and never descends into it, so only the record's direct members
    // count as known.
    template <class X> void field(std::string_view n, X&) { known = known || n == key; }
    template <class X> void intArray(std::string_view n, X&) { known = known || n == key; }
};

struct FromJson {
    const Json& in;
    const JsonPath& path;
    size_t seen = 0;

    // Sets p before the lookup, so the error for a missing key already names it. Callers pass p by
    // reference in the same call, as in toInt(at(n, p), p), which works because p is filled before
    // the callee's body runs.
    const Json& at(std::string_view n, JsonPath& p) {
        p = JsonPath{&path, n};
        const auto it = in.find(std::string(n));
        if (it == in.end()) fail(p, "missing");
        ++seen;
        return *it;
    }

    void field(std::string_view n, int32_t& x) {
        JsonPath p;
        x = toInt(at(n, p), p);
    }
    void field(std::string_view n, bool& x) {
        JsonPath p;
        const Json& j = at(n, p);
        if (!j.is_boolean()) fail(p, "expected true or false");
        x = j.get<bool>();
    }
    void field(std::string_view n, float& x) {
        JsonPath p;
        x = toFloat(at(n, p), p);
    }
    void field(std::string_view n, std::string& x) {
        JsonPath p;
        const Json& j = at(n, p);
        if (!j.is_string()) fail(p, "expected a string");
        x = j.get<std::string>();
    }
    void field(std::string_view n, GameManager::QualitySettings& x) {
        JsonPath p;
        const Json& j = at(n, p);
        // Any 32-bit integer is accepted, not just 0..3, to match the numbers ToJson writes for
        // unnamed values. Names must match exactly, so "low" fails.
        if (j.is_number_integer()) {
            x = static_cast<GameManager::QualitySettings>(toInt(j, p));
            return;
        }
        if (j.is_string()) {
            for (size_t i = 0; i < std::size(fields::kQualityNames); ++i) {
                if (j.get_ref<const std::string&>() == fields::kQualityNames[i]) {
                    x = static_cast<GameManager::QualitySettings>(i);
                    return;
                }
            }
        }
        fail(p, "expected one of UNSET, LOW, MEDIUM, HIGH");
    }
    void field(std::string_view n, LevelProgressList& x) {
        JsonPath p;
        const Json& j = at(n, p);
        if (!j.is_array()) fail(p, "expected an array");
        x.clear();
        x.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            auto e = std::make_shared<LevelProgress>();
            record(j[i], *e, {&p, {}, static_cast<long>(i)});
            x.push_back(std::move(e));
        }
    }
    void field(std::string_view n, std::vector<VehicleUpgrades>& x) {
        JsonPath p;
        const Json& j = at(n, p);
        if (!j.is_array()) fail(p, "expected an array");
        x.clear();
        x.reserve(j.size());
        // The temporary path lives until the end of the full expression, which covers the whole
        // nested read.
        for (size_t i = 0; i < j.size(); ++i) record(j[i], x.emplace_back(), {&p, {}, static_cast<long>(i)});
    }
    void field(std::string_view n, std::vector<int32_t>& x) {
        JsonPath p;
        intList(at(n, p), x, p);
    }
    void intArray(std::string_view n, std::vector<int32_t>& x) {
        JsonPath p;
        intList(at(n, p), x, p);
    }
    template <class T> void field(std::string_view n, T& x) {
        JsonPath p;
        record(at(n, p), x, p);
    }

    template <class T> static void record(const Json& j, T& out, const JsonPath& p) {
        if (!j.is_object()) fail(p, "expected an object");
        FromJson v{j, p};
        Record<T>::visit(out, v);
        // Each member either raised the count or threw, so a larger object must hold extra keys.
        // SettingsData has 8 members: with 9 keys, seen is 8 and the search for the stranger
        // starts. Matching input skips that search.
        if (v.seen != j.size()) {
            // Some key is not a member: name the first one.
            for (const auto& [key, value] : j.items()) {
                KeyProbe probe{key};
                // The visit needs members to bind its references to; their values are not looked
                // at.
                T scratch{};
                Record<T>::visit(scratch, probe);
                if (!probe.known) fail({&p, key}, "unknown field");
            }
        }
    }
};

}  // namespace

nlohmann::ordered_json toJson(const PlayerData& data) { return ToJson::record(data); }

// The record is returned only after the entire input was accepted; on an exception the partly
// filled one is discarded.
PlayerData fromJson(const nlohmann::ordered_json& json) {
    PlayerData data;
    const JsonPath top;
    FromJson::record(json, data, top);
    return data;
}

}  // namespace save
