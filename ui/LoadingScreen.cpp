/*
 * Fills in the title, hint and background of the loading screen from the game mode and two
 * counters in the player's record. init sets the title and calls initHints, which brings the
 * counters into range and shows what they pick. Only then does init advance and save them, so the
 * step shows at the next call. Without a record both picks start from 0.
 */
#include "ui/LoadingScreen.h"

#include <algorithm>
#include <cctype>

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/gameobject.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

// The lambda takes unsigned char because std::toupper is undefined for the negative values a plain
// char can hold.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Each mode has texts for 0 to 3, matching numHints = 4; raising numHints alone would repeat the
// default text.
std::string hintText(int hint) {
    if (GameManager::isArcade()) {
        switch (hint) {
            case 0: return "Gamepads supported";
            case 1:
                return GameManager::arcadeMode == GameManager::ArcadeModes::WAVES
                           ? "Get daily coins from the Leaderboard"
                           : "Get daily coins from the Leaderboards";
            case 2: return "Open crates to activate power-ups";
            default: return "Collect coins to buy upgrades";
        }
    }
    switch (hint) {
        case 0: return "Gamepads supported";
        case 1: return "Sneak to avoid detection";
        case 2: return "Change settings in mission select";
        default: return "Tap weapon icon to switch";
    }
}

// A counter from the record back in range: it wraps when it reaches the
// count, and a value already past it (an older record, a hand-edited one)
// starts again at 0 instead of picking a hint or picture that is not there.
int32_t wrapped(int32_t id, int count) { return id < 0 || id >= count ? 0 : id; }

}  // namespace

void LoadingScreen::init(LoadingTypes type, bool increaseHintID) {
    loadingType = type;
    switch (type) {
        case LoadingTypes::ADVERT: loadingText = "ADVERT"; break;
        case LoadingTypes::TUTORIAL: loadingText = "STARTING TUTORIAL"; break;
        default: loadingText = "LOADING"; break;
    }
    loadingText = upper(loadingText);
    if (vk::ui::Text* t = loadingTitle.get()) t->text = loadingText;
    initHints();
    // The saved value may be one past the end, since wrapping is left to the next initHints: after
    // hint 3 the record holds 4, which then becomes 0.
    if (increaseHintID && GameManager::playerData) {
        auto& t = GameManager::playerData->TutorialsData;
        t.loadingHintID += 1;
        t.loadingScreenID += 1;
        GameManager::Save();
    }
}

// Corrects the counters in the record but does not save them; that happens in init when it
// advances them.
void LoadingScreen::initHints() {
    numScreens = static_cast<int>(screenImages.size());
    int32_t hint = 0;
    int32_t screen = 0;
    if (auto& data = GameManager::playerData) {
        auto& t = data->TutorialsData;
        t.loadingHintID = wrapped(t.loadingHintID, numHints);
        t.loadingScreenID = numScreens > 0 ? wrapped(t.loadingScreenID, numScreens) : 0;
        hint = t.loadingHintID;
        screen = t.loadingScreenID;
    }

    const bool pad = !vk::Input::getJoystickNames().empty();
    if (pad) {
        if (vk::GameObject* g = gamepad.get()) g->setActive(true);
        if (vk::ui::Text* title = loadingTitle.get()) {
            title->gameObject().setActive(false);
            if (!titleRaised) {
                if (auto* rt = title->rectTransform()) rt->anchoredPosition.y += 180.0f;
                titleRaised = true;
            }
        }
        // With a pad connected the hint about gamepad support is skipped. The record moves to 1 as
        // well, so init advances it to 2; left at 0 it would become 1 and show the same hint twice
        // running.
        if (hint == 0) {
            hint = 1;
            if (GameManager::playerData) GameManager::playerData->TutorialsData.loadingHintID = 1;
        }
    } else if (vk::GameObject* g = gamepad.get()) {
        g->setActive(false);
    }

    if (vk::ui::Text* t = hintTextArea.get()) t->text = upper(hintText(hint));

    vk::ui::Image* bg = bgImage.get();
    if (!bg) return;
    if (GameManager::isArcade()) {
        // Arcade picks by level mode and ignores the screen counter, though init still advances
        // it.
        const size_t pick = GameManager::arcadeLevelMode == GameManager::ArcadeLevelsMode::TANK ? 0 : 1;
        if (pick < screenImagesArcade.size()) bg->sprite = screenImagesArcade[pick];
    } else if (screen < numScreens) {
        // With no campaign pictures, screen and numScreens are both 0, so this is not reached and
        // the current sprite stays.
        bg->sprite = screenImages[static_cast<size_t>(screen)];
    }
}
