/*
 * Measures a run and writes it out as JSON. RunRecorder steps the engine, keeps the wall time of
 * the frames that really ran and adds up the player's path; report() joins this with the scene
 * name, the seed and whatever the registered sources answer at that moment. Sources live in one
 * process-wide registry with the newest at the back. FrameCost::of reduces the frame times to a
 * mean and two percentiles.
 */
#include "platform/core/run_report.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/platform_backend.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/random.h"

namespace vk {

namespace {

template <class Source>
struct Registered {
    int token;
    Source source;
};

struct Registry {
    std::vector<Registered<ReportSources::LevelSource>> levels;
    std::vector<Registered<ReportSources::PlayerSource>> players;
    // One counter serves both lists, so a token is unique across them and remove() needs no kind.
    // The first token handed out is 1.
    int next = 0;
};

// A float as the double that its shortest text stands for, so that 3.6f is
// written as 3.6 and not as 3.5999999046325684.
double shortest(float f) {
    // NaN and infinity pass through unchanged; the JSON writer turns them into null.
    if (!std::isfinite(f)) return static_cast<double>(f);
    char buf[32];
    // One byte is held back for the terminator that strtod needs, since to_chars writes none.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, f);
    if (ec != std::errc()) return static_cast<double>(f);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

Registry& registry() {
    static Registry r;
    return r;
}

// The newest source that is set; a throwing source reports null rather than
// ending the run without its report.
template <class T, class List>
std::optional<T> ask(const List& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // Only an unset function falls through to an older source. One that answers nullopt ends
        // the search, so an older source cannot stand in for it.
        if (!it->source) continue;
        try {
            return it->source();
        } catch (...) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

double nearestRank(const std::vector<double>& sorted, double fraction) {
    size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

// Takes its own copy because it sorts; the recorder's list keeps its frame order.
FrameCost FrameCost::of(std::vector<double> milliseconds) {
    FrameCost c;
    if (milliseconds.empty()) return c;
    double sum = 0.0;
    for (double ms : milliseconds) sum += ms;
    std::sort(milliseconds.begin(), milliseconds.end());
    c.meanMs = sum / static_cast<double>(milliseconds.size());
    c.p50Ms = nearestRank(milliseconds, 0.50);
    c.p99Ms = nearestRank(milliseconds, 0.99);
    return c;
}

std::string RunReport::toJson(bool withFrameCost) const {
    using Json = nlohmann::ordered_json;
    // The ordered variant writes keys in insertion order, so the order of the statements below is
    // the order in the text.
    Json j;
    j["scene"] = scene;
    j["seed"] = seed;
    j["frames"] = frames;
    j["seconds"] = seconds;
    if (level) {
        j["level"] = {{"gameStarted", level->gameStarted},
                      {"isGameOver", level->isGameOver},
                      {"timePassed", shortest(level->timePassed)},
                      {"score", shortest(level->score)},
                      {"currentWaveNumber", level->currentWaveNumber},
                      {"enemiesAlive", level->enemiesAlive},
                      {"enemiesKilled", level->enemiesKilled},
                      {"bulletsAlive", level->bulletsAlive},
                      {"wavesReached", level->wavesReached},
                      {"cratesCalled", level->cratesCalled}};
    } else {
        j["level"] = nullptr;
    }
    if (player) {
        const PlayerReport& p = *player;
        j["player"] = {{"characterType", p.characterType},
                       {"hitpoints", shortest(p.hitpoints)},
                       {"hitpointsMax", shortest(p.hitpointsMax)},
                       {"isAlive", p.isAlive},
                       {"position", {shortest(p.position.x), shortest(p.position.y), shortest(p.position.z)}},
                       {"planet", p.planet},
                       {"planetRadius", shortest(p.planetRadius)},
                       {"distanceFromCentre", shortest(p.distanceFromCentre)},
                       {"pathLength", shortest(p.pathLength)},
                       {"weapon", p.weapon},
                       {"ammo", p.ammo},
                       {"ammoSpecial", p.ammoSpecial},
                       {"coins", p.coins},
                       {"powersTaken", p.powersTaken}};
    } else {
        j["player"] = nullptr;
    }
    if (withFrameCost)
        j["frameCost"] = {{"meanMs", frameCost.meanMs}, {"p50Ms", frameCost.p50Ms}, {"p99Ms", frameCost.p99Ms}};
    // A name that is not valid UTF-8 is written with replacement characters
    // instead of throwing away the whole report.
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

int ReportSources::addLevelSource(LevelSource source) {
    Registry& r = registry();
    r.levels.push_back({++r.next, std::move(source)});
    return r.next;
}

int ReportSources::addPlayerSource(PlayerSource source) {
    Registry& r = registry();
    r.players.push_back({++r.next, std::move(source)});
    return r.next;
}

void ReportSources::remove(int token) {
    Registry& r = registry();
    std::erase_if(r.levels, [token](const auto& x) { return x.token == token; });
    std::erase_if(r.players, [token](const auto& x) { return x.token == token; });
}

std::optional<LevelReport> ReportSources::level() { return ask<LevelReport>(registry().levels); }

std::optional<PlayerReport> ReportSources::player() { return ask<PlayerReport>(registry().players); }

RunRecorder::RunRecorder(Engine& engine) : engine_(engine) {
    // Movement during the first frame counts from here. Without a player yet, the path begins at
    // the first frame that ends with one.
    if (auto p = ReportSources::player()) lastPosition_ = p->position;
}

bool RunRecorder::step() {
    using clock = std::chrono::steady_clock;
    int64_t before = Time::frameCount();
    clock::time_point start = clock::now();
    bool more = engine_.step();
    // The frame count did not move, so no frame ran (the engine is unfocused, say). Its duration
    // would distort the percentiles, so nothing is recorded.
    if (Time::frameCount() == before) return more;
    frameMs_.push_back(std::chrono::duration<double, std::milli>(clock::now() - start).count());
    ++frames_;
    followPlayer();
    return more;
}

// Counts by the change in frames_ and not by the loop, since a step may run no frame and the step
// that returns false may still have run one.
int RunRecorder::runFrames(int n) {
    int ran = frames_;
    for (int i = 0; i < n && step(); ++i) {
    }
    return frames_ - ran;
}

int RunRecorder::run() {
    int ran = frames_;
    // A headless engine has no window to give focus back.
    while (step() && (engine_.focused() || !engine_.headless())) {
    }
    return frames_ - ran;
}

void RunRecorder::followPlayer() {
    std::optional<PlayerReport> p = ReportSources::player();
    if (!p) {
        // Forgetting the position keeps the jump to a later player's starting point out of the
        // path.
        lastPosition_.reset();
        return;
    }
    // Straight-line distance per frame: from (0, 0, 0) to (3, 4, 0) adds 5. The sum is kept in
    // double so that many tiny steps are not lost to rounding.
    if (lastPosition_) pathLength_ += glm::distance(*lastPosition_, p->position);
    lastPosition_ = p->position;
}

RunReport RunRecorder::report() const {
    RunReport r;
    r.scene = engine_.scene().name();
    r.seed = Random::currentSeed();
    r.frames = frames_;
    auto* headless = dynamic_cast<const HeadlessBackend*>(&engine_.backend());
    // Derived from the frame count, not measured: 120 frames at 1/60 s give 2 seconds. A backend
    // that is not headless uses the default frame time.
    r.seconds = frames_ * (headless ? headless->fixedFrameSeconds() : kHeadlessFrameSeconds);
    r.level = ReportSources::level();
    r.player = ReportSources::player();
    // Replaces whatever the source put there; the recorder is the one that knows the path.
    if (r.player) r.player->pathLength = static_cast<float>(pathLength_);
    r.frameCost = FrameCost::of(frameMs_);
    return r;
}

}  // namespace vk
