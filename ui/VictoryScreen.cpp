/*
 * Fills the victory screen and pays for newly met objectives. setup writes the three quest boxes
 * for the game mode, shows marks already earned, adds the coins to the record and collects the new
 * marks. update then waits for a short delay and reveals those marks with a zoom. Objective
 * numbers 0 to 2 match the box order throughout, so texts, met flags and rewards must change
 * together.
 */
#include "ui/VictoryScreen.h"

#include <mutex>

#include <fmt/format.h>

#include "game/GAMERULES.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"
#include "ui/LevelStars.h"
#include "ui/QuestBox.h"
#include "ui/TweenCustom.h"
#include "ui/TweenCustomObject.h"

namespace {

// Seconds between setup and the reveal of new marks.
constexpr float kRevealDelay = 0.4f;

void setText(const vk::Ref<vk::ui::Text>& ref, const std::string& s) {
    if (vk::ui::Text* t = ref.get()) t->text = s;
}

void showMarker(QuestBox* box, bool on) {
    if (!box) return;
    if (vk::GameObject* g = box->completeBox.get()) g->setActive(on);
}

}  // namespace

void VictoryScreen::init() { manager = LevelManager::instance; }

// Every call pays for the objectives it is given, so it must run once per finished level.
void VictoryScreen::setup(float finishTime, float targetTime, float numSecretsFound, float totalSecrets,
                          const std::vector<int>& newObjectivesCompleted) {
    if (!manager.get()) manager = LevelManager::instance;
    const LevelProgress noProgress;
    const LevelProgress& p = GameManager::currentLevelProgress ? *GameManager::currentLevelProgress : noProgress;
    QuestBox* boxes[3] = {box1.get(), box2.get(), box3.get()};

    // Rewards count stars from 1 while the boxes count from 0, hence stars - 1.
    for (int stars = 1; stars <= 3; ++stars)
        if (QuestBox* b = boxes[stars - 1]) b->initCoins(GAMERULES::getCoinRewardLevel(stars, 1));

    // The first objective is taken as met, since no progress flag is read for it.
    bool met[3] = {true, false, false};
    if (GameManager::gameMode == GameManager::GameModes::ARCADE_LEVELS) {
        if (vk::GameObject* g = secretsObject.get()) g->setActive(false);
        setText(clockText, GAMERULES::formatTimeShort(finishTime));
        if (QuestBox* b = box1.get()) b->show("Beat the level", b->image_checkmark);
        if (QuestBox* b = box2.get()) b->show("Finish under " + GAMERULES::formatTimeShort(targetTime), b->image_time);
        if (QuestBox* b = box3.get()) b->show("Don't get hit", b->image_hp);
        // Wave levels: objective 1 is the clock, 2 finishing unhurt. Marks met
        // on an earlier run stay marked, as the stars already say.
        met[1] = p.objective_timerBeat;
        met[2] = p.objective_hpBeat;
    } else {
        setText(secretsText, fmt::format("{}/{}", numSecretsFound, totalSecrets));
        // Without a level manager the text falls back to the hostage wording.
        const bool hostages = !manager.get() || manager->mainObjective == LevelManager::MainObjectiveTypes::HOSTAGES;
        if (QuestBox* b = box1.get()) {
            if (hostages)
                b->show("Rescue all hostages", b->image_hostages);
            else
                b->show("Destroy all targets", b->image_targets);
        }
        if (QuestBox* b = box2.get()) b->show("Kill all enemies", b->image_skull);
        if (QuestBox* b = box3.get()) b->show("Finish under " + GAMERULES::formatTimeShort(targetTime), b->image_time);
        met[1] = p.objective_enemiesKilled;
        met[2] = p.objective_timerBeat;
    }
    if (LevelStars* s = levelStars.get()) s->init(p.numStars);

    // Drops marks from an earlier setup so they are not revealed again.
    newObjectiveIcons.clear();
    bool isNew[3] = {false, false, false};
    int reward = 0;
    for (int objective : newObjectivesCompleted) {
        // Skips unknown and repeated numbers so nothing is paid twice: {0, 2, 2, 5} pays for stars
        // 1 and 3 only.
        if (objective < 0 || objective > 2 || isNew[objective]) continue;
        isNew[objective] = true;
        reward += GAMERULES::getCoinRewardLevel(objective + 1, 1);
        if (QuestBox* b = boxes[objective])
            if (vk::GameObject* g = b->completeBox.get()) newObjectiveIcons.emplace_back(g);
    }
    // A new mark waits hidden for its reveal, so the player sees it arrive.
    for (int i = 0; i < 3; ++i) showMarker(boxes[i], met[i] && !isNew[i]);

    // Coins and save share the lock that UpgradesPanel::buyUpgrade also takes, so neither
    // overwrites the other's change.
    if (reward > 0 && GameManager::playerData) {
        std::lock_guard lock(GameManager::recordLock());
        GameManager::playerData->profileData.numCoins += reward;
        GameManager::Save();
    }
    // Without a mark to reveal the timer never starts, though the coins are still paid.
    if (!newObjectiveIcons.empty()) {
        delayActive = true;
        delayTimer = 0.0f;
    }
}

void VictoryScreen::update() {
    if (!delayActive) return;
    delayTimer += vk::Time::deltaTime();
    if (delayTimer < kRevealDelay) return;
    // Cleared before the loop so the reveal happens once. With frames of 0.25 s it comes on the
    // second update, at 0.5.
    delayActive = false;
    for (const auto& ref : newObjectiveIcons) {
        vk::GameObject* g = ref.get();
        if (!g) continue;
        g->setActive(true);
        // Prefers the mark's own tween component and otherwise uses the shared helper with the
        // same values.
        if (TweenCustomObject* zoom = g->getComponent<TweenCustomObject>())
            zoom->Zoom(g->transform(), 0.2f, 1.125f, 0.4f);
        else
            TweenCustom::Zoom(g->transform(), 0.2f, 1.125f, 0.4f);
    }
}
