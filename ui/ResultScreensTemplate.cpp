// The HUD's result screens, built in code on the HUD canvas: the victory
// screen with its objective boxes and stars, the two defeat screens and the
// upgrades panel that slides up under the arcade defeat screen's buttons.
#include <array>
#include <string>

#include "game/GameManager.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/CoinText.h"
#include "ui/DefeatScreen.h"
#include "ui/HudStyle.h"
#include "ui/LevelHud.h"
#include "ui/LevelStars.h"
#include "ui/QuestBox.h"
#include "ui/TweenCustomObject.h"
#include "ui/UpgradeBtn.h"
#include "ui/UpgradesPanel.h"
#include "ui/UpgradesTab.h"
#include "ui/VictoryScreen.h"

namespace ui {

namespace {

namespace st = ui::style;
using vk::GameObject;
using vk::Vec2;
using vk::ui::Color;
using vk::ui::TextAnchor;

constexpr Vec2 kCentre{0.5f, 0.5f};
// Anchors are fractions of the parent, x from the left and y from the bottom, so kTop is the
// middle of the upper edge and a negative y offset from it goes down into the parent.
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr Color kDim{0.8f, 0.8f, 0.78f, 1.0f};
constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.8f};
// The third button of a row: lighter than the sheet, quieter than the two main ones.
constexpr Color kSecondary{0.30f, 0.33f, 0.38f, 1.0f};

// Places a text by its centre: the pivot is fixed at kCentre, so pos runs from the anchor to the
// middle of the text box, whatever the alignment. A left-aligned text therefore starts half its
// width before pos; with x 260 and width 440 from the left edge it starts at 260 - 220 = 40.
vk::ui::Text& label(vk::Scene& s, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                    const std::string& text, float fontSize, Color colour = st::kLight,
                    TextAnchor align = TextAnchor::MiddleCenter) {
    return st::text(st::element(s, parent, name, anchor, kCentre, pos, size), text, fontSize, align, colour);
}

// A text with its drop shadow just behind it; the shadow is returned through `shadow`.
vk::ui::Text& shadowed(vk::Scene& s, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                       float fontSize, Color colour, vk::Ref<vk::ui::Text>& shadow,
                       TextAnchor align = TextAnchor::MiddleCenter) {
    // The shadow is made first so that the text, added to the same parent after it, is drawn on
    // top; the offset moves it two units right and two down. Both texts start empty, and code that
    // sets one must set the other to the same string.
    shadow = &label(s, parent, name + "Shadow", anchor, pos + Vec2{2.0f, -2.0f}, size, "", fontSize, kShadow, align);
    return label(s, parent, name, anchor, pos, size, "", fontSize, colour, align);
}

vk::ui::Button& button(vk::Scene& s, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                       const std::string& caption, Color colour) {
    return st::captionButton(s, parent, name, kCentre, pos, size, caption, colour, vk::ImageStore::kWhite);
}

// Makes the common base of the result screens: a dark, slightly see-through cover filling the HUD,
// with a large header. headerY counts from the centre of the cover, positive upwards. The caller
// adds its own screen component and parts to the root it gets back.
GameObject& sheet(vk::Scene& s, GameObject& hud, const std::string& name, const std::string& header, Color colour,
                  float headerY) {
    GameObject& root = st::fill(s, hud, name);
    st::image(root, {0.02f, 0.03f, 0.05f, 0.78f});
    root.addComponent<vk::ui::CanvasGroup>();
    label(s, root, "Header", kCentre, {0.0f, headerY}, {800.0f, 90.0f}, header, 72.0f, colour);
    return root;
}

QuestBox& questBox(vk::Scene& s, GameObject& parent, int index, Vec2 pos) {
    GameObject& root = st::element(s, parent, "QuestBox" + std::to_string(index), kCentre, kCentre, pos, {340.0f, 96.0f});
    st::image(root, st::kPanelStrong).raycastTarget = false;
    auto* box = root.addComponent<QuestBox>();
    // Plain shapes serve as the pictures, and some are shared: hostages, checkmark and skull get
    // the disc, targets and time the ring, so only colour or text can tell those apart.
    box->image_hostages = st::disc();
    box->image_targets = st::ring();
    box->image_checkmark = st::disc();
    box->image_hp = st::heart();
    box->image_time = st::ring();
    box->image_skull = st::disc();
    GameObject& icon = st::element(s, root, "Image", {0.0f, 0.5f}, kCentre, {44.0f, 0.0f}, {56.0f, 56.0f});
    box->image = &st::image(icon, st::kSkyBlue, st::disc());
    box->objectiveText = &label(s, root, "ObjectiveText", {0.0f, 0.5f}, {170.0f, 12.0f}, {200.0f, 40.0f}, "", 20.0f,
                                st::kLight, TextAnchor::MiddleLeft);
    vk::Ref<vk::ui::Text> shadow;
    box->coinRewardText = &shadowed(s, root, "CoinRewardText", {0.0f, 0.5f}, {170.0f, -22.0f}, {200.0f, 30.0f}, 20.0f,
                                    st::kYellow, shadow, TextAnchor::MiddleLeft);
    box->coinRewardTextShadow = shadow;
    label(s, root, "CoinGlyph", {1.0f, 0.5f}, {-62.0f, -22.0f}, {30.0f, 30.0f}, "\u25c9", 20.0f, st::kYellow);
    GameObject& mark = st::element(s, root, "CompleteBox", {1.0f, 0.5f}, kCentre, {-26.0f, 14.0f}, {40.0f, 40.0f});
    st::image(mark, st::kBluishGreen, st::disc()).raycastTarget = false;
    label(s, mark, "Check", kCentre, {0.0f, 0.0f}, {40.0f, 40.0f}, "\u2714", 26.0f, st::kPanelStrong);
    // The victory screen pulses the mark as it appears.
    mark.addComponent<TweenCustomObject>();
    mark.setActive(false);
    box->completeBox = &mark;
    return *box;
}

LevelStars& stars(vk::Scene& s, GameObject& parent, Vec2 pos) {
    GameObject& root = st::element(s, parent, "LevelStars", kCentre, kCentre, pos, {240.0f, 70.0f});
    auto* row = root.addComponent<LevelStars>();
    std::array<vk::Ref<LevelStar>*, 3> slots{&row->star1, &row->star2, &row->star3};
    for (int k = 0; k < 3; ++k) {
        // Centres the row on its root: k - 1 gives -1, 0 and 1, so the stars sit at x -76, 0 and
        // 76. Each is 68 wide, which leaves a gap of 8 between them.
        GameObject& star = st::element(s, root, "star" + std::to_string(k + 1), kCentre, kCentre,
                                       {(k - 1) * 76.0f, 0.0f}, {68.0f, 68.0f});
        st::text(star, "\u2606", 56.0f, TextAnchor::MiddleCenter, kDim);
        auto* ls = star.addComponent<LevelStar>();
        // Despite its name, starDefault is the lit star. The hollow one belongs to the star object
        // itself and stays visible underneath, so lighting a star takes only activating this
        // child.
        GameObject& lit = st::fill(s, star, "StarDefault");
        st::text(lit, "\u2605", 56.0f, TextAnchor::MiddleCenter, st::kYellow);
        lit.setActive(false);
        ls->starDefault = &lit;
        *slots[k] = ls;
    }
    return *row;
}

// One tab: a dark look and a lit look, each an icon disc with the tab's glyph.
UpgradesTab& tab(vk::Scene& s, GameObject& row, UpgradesPanel::UpgradeTypes type, int index, const std::string& glyph,
                 const std::string& caption) {
    // Tabs are placed from the row's left edge at a step of 108 + 8 = 116 units. Index 0 has its
    // centre at 54; index 8 has it at 54 + 8 * 116 = 982 and ends at 1036, inside the row's 1048.
    // A tenth tab would not fit without a smaller width or gap, or a wider row.
    constexpr float kWidth = 108.0f;
    GameObject& root = st::element(s, row, "Tab" + std::to_string(index), {0.0f, 0.5f}, kCentre,
                                   {kWidth * 0.5f + index * (kWidth + 8.0f), 0.0f}, {kWidth, 96.0f});
    // The clear image gives the whole tab a surface for the tap, while the images in the two looks
    // have raycastTarget off so they don't take it first.
    st::image(root, Color::clear());
    auto* t = root.addComponent<UpgradesTab>();
    t->itemType = type;
    t->button = root.addComponent<vk::ui::Button>();
    // Builds one complete look and returns its object, handing the icon's image back through the
    // last parameter. The captures are by reference, which holds only because the lambda is not
    // kept beyond this function.
    auto look = [&](const char* name, Color bg, Color iconColour, Color glyphColour, vk::Ref<vk::ui::Image>& icon) {
        GameObject& go = st::fill(s, root, name);
        st::image(go, bg).raycastTarget = false;
        GameObject& disc = st::element(s, go, "Icon", kTop, kCentre, {0.0f, -36.0f}, {52.0f, 52.0f});
        icon = &st::image(disc, iconColour, st::disc());
        icon.get()->raycastTarget = false;
        label(s, disc, "Glyph", kCentre, {0.0f, 0.0f}, {52.0f, 52.0f}, glyph, 28.0f, glyphColour);
        label(s, go, "Caption", kBottom, {0.0f, 16.0f}, {kWidth, 24.0f}, caption, 15.0f, st::kLight);
        return vk::Ref<GameObject>(&go);
    };
    t->defaultObject = look("Default", {0.12f, 0.14f, 0.18f, 0.9f}, {0.35f, 0.38f, 0.42f, 1.0f}, st::kLight,
                            t->iconImageDefault);
    t->activeObject = look("Active", st::kBlue, st::kYellow, st::kPanelStrong, t->iconImageActive);
    // All twenty sprite fields, active and default, get the same disc, so whichever of them is
    // used the shape stays as built and the glyph tells the tabs apart.
    for (auto* sprite : {&t->fireActive, &t->damageActive, &t->movementActive, &t->hitpointsActive, &t->powersActive,
                         &t->coinsActive, &t->ability2Active, &t->abilityActive_RIFLE, &t->abilityActive_TANK,
                         &t->abilityActive_SNIPER, &t->fireDefault, &t->damageDefault, &t->movementDefault,
                         &t->hitpointsDefault, &t->powersDefault, &t->coinsDefault, &t->ability2Default,
                         &t->abilityDefault_RIFLE, &t->abilityDefault_TANK, &t->abilityDefault_SNIPER})
        *sprite = st::disc();
    t->activeObject.get()->setActive(false);
    return *t;
}

}  // namespace

// Builds either defeat screen from one set of parts: the same fields are filled in both cases, and
// arcade changes only the vertical positions and what is passed to setup. The mission text lies
// across the two scores, and HighscoresBtn and LevelSelectBtn have the same position, so the
// variants rely on setup to choose between them.
DefeatScreen& buildDefeatScreen(vk::Scene& s, GameObject& hud, const std::string& name, bool arcade) {
    // The arcade screen keeps to the upper half: the upgrades panel rises under it.
    const float top = arcade ? 285.0f : 150.0f;
    GameObject& root = sheet(s, hud, name, "DEFEAT", st::kVermillion, top);
    auto* d = root.addComponent<DefeatScreen>();
    const float scoreY = arcade ? 180.0f : 60.0f;
    // Each number carries its caption as a child, so the two hide together.
    GameObject& score = st::element(s, root, "ArcadeText", kCentre, kCentre, {-150.0f, scoreY}, {280.0f, 110.0f});
    d->arcadeText = &st::text(score, "0", 56.0f, TextAnchor::LowerCenter);
    label(s, score, "Caption", kTop, {0.0f, -14.0f}, {280.0f, 26.0f}, "SCORE", 20.0f, kDim);
    GameObject& best = st::element(s, root, "ArcadeRecordText", kCentre, kCentre, {150.0f, scoreY}, {280.0f, 110.0f});
    d->arcadeRecordText = &st::text(best, "", 56.0f, TextAnchor::LowerCenter, st::kYellow);
    label(s, best, "Caption", kTop, {0.0f, -14.0f}, {280.0f, 26.0f}, "BEST", 20.0f, kDim);
    d->levelsText = &label(s, root, "LevelsText", kCentre, {0.0f, scoreY}, {600.0f, 40.0f}, "MISSION FAILED", 28.0f);
    // In the arcade layout the 64-high buttons end 80 - 32 = 48 above the centre. The upgrades
    // panel reaches 16 + 330 = 346 above the bottom edge, so the two stay apart as long as the HUD
    // is more than 2 * (346 - 48) = 596 units high.
    const float buttonsY = arcade ? 80.0f : -90.0f;
    d->retryBtn = &button(s, root, "RetryBtn", {-260.0f, buttonsY}, {220.0f, 64.0f}, "RETRY", st::kBluishGreen);
    d->menuBtn = &button(s, root, "MenuBtn", {0.0f, buttonsY}, {220.0f, 64.0f}, "MENU", st::kBlue);
    d->highscoresBtn = &button(s, root, "HighscoresBtn", {260.0f, buttonsY}, {220.0f, 64.0f}, "HIGH SCORES",
                               kSecondary);
    d->levelSelectBtn = &button(s, root, "LevelSelectBtn", {260.0f, buttonsY}, {220.0f, 64.0f}, "MISSIONS",
                                kSecondary);
    // Each screen starts with its own parts; the HUD sets the arcade one up again at a defeat.
    d->setup(arcade);
    return *d;
}

VictoryScreen& buildVictoryScreen(vk::Scene& s, GameObject& hud) {
    GameObject& root = sheet(s, hud, "VictoryScreen", "VICTORY", st::kBluishGreen, 280.0f);
    auto* v = root.addComponent<VictoryScreen>();
    v->levelStars = &stars(s, root, {0.0f, 195.0f});
    v->clockText = &label(s, root, "ClockText", kCentre, {0.0f, 125.0f}, {600.0f, 60.0f}, "", 44.0f);
    GameObject& secrets = st::element(s, root, "Secrets", kCentre, kCentre, {0.0f, 80.0f}, {600.0f, 36.0f});
    v->secretsObject = &secrets;
    label(s, secrets, "Caption", kCentre, {-60.0f, 0.0f}, {200.0f, 36.0f}, "SECRETS", 22.0f, kDim);
    v->secretsText = &label(s, secrets, "SecretsText", kCentre, {60.0f, 0.0f}, {120.0f, 36.0f}, "", 22.0f);
    v->box1 = &questBox(s, root, 1, {-360.0f, -20.0f});
    v->box2 = &questBox(s, root, 2, {0.0f, -20.0f});
    v->box3 = &questBox(s, root, 3, {360.0f, -20.0f});
    v->retryBtn = &button(s, root, "RetryBtn", {-250.0f, -170.0f}, {220.0f, 64.0f}, "RETRY", st::kBlue);
    v->levelSelectBtn = &button(s, root, "LevelSelectBtn", {0.0f, -170.0f}, {220.0f, 64.0f}, "LEVELS",
                                kSecondary);
    v->nextBtn = &button(s, root, "NextBtn", {250.0f, -170.0f}, {220.0f, 64.0f}, "NEXT", st::kBluishGreen);
    return *v;
}

UpgradesPanel& buildUpgradesPanel(vk::Scene& s, GameObject& hud) {
    using T = UpgradesPanel::UpgradeTypes;
    // Dims the defeat screen while the upgrade tutorial points at the panel.
    GameObject& overlay = st::fill(s, hud, "UpgradesOverlay");
    st::image(overlay, {0.0f, 0.0f, 0.0f, 0.5f});
    overlay.setActive(false);

    // Comes after the overlay under the same parent, so the panel is drawn above the dimming and
    // stays bright. The pivot is the bottom middle: the panel stands 16 units above the lower
    // edge.
    GameObject& root = st::element(s, hud, "UpgradesPanel", kBottom, kBottom, {0.0f, 16.0f}, {1100.0f, 330.0f});
    st::image(root, st::kPanelStrong);
    auto* panel = root.addComponent<UpgradesPanel>();
    panel->overlay = &overlay;
    label(s, root, "Title", {0.0f, 1.0f}, {110.0f, -24.0f}, {200.0f, 36.0f}, "UPGRADES", 26.0f, st::kYellow,
          TextAnchor::MiddleLeft);
    GameObject& coins = st::element(s, root, "CoinText", {1.0f, 1.0f}, kCentre, {-120.0f, -24.0f}, {220.0f, 36.0f});
    st::text(coins, "COINS:0", 24.0f, TextAnchor::MiddleRight, st::kYellow);
    panel->coinText = coins.addComponent<CoinText>();

    GameObject& row = st::element(s, root, "Tabs", {0.0f, 1.0f}, {0.0f, 0.5f}, {26.0f, -100.0f}, {1048.0f, 96.0f});
    // The mode is read once, while the panel is built, so a later change of arcadeLevelMode does
    // not reach the glyph and caption. NUKE is the fallback for a mode other than TANK or SNIPER.
    const char* abilityGlyph = "\u2622";
    const char* abilityCaption = "NUKE";
    // The comma joins both assignments into one statement under the if; splitting them needs
    // braces, or the caption would change in every mode.
    if (GameManager::arcadeLevelMode == GameManager::ArcadeLevelsMode::TANK) abilityGlyph = "\u2739", abilityCaption = "FLAME";
    if (GameManager::arcadeLevelMode == GameManager::ArcadeLevelsMode::SNIPER) abilityGlyph = "\u25ce", abilityCaption = "VISION";
    panel->tabUpgFireRate = &tab(s, row, T::UPGRADES_FIRE_RATE, 0, "\u00bb", "RATE");
    panel->tabUpgAtkDamage = &tab(s, row, T::UPGRADES_ATK_DAMAGE, 1, "\u2738", "DAMAGE");
    panel->tabUpgMovementSpeed = &tab(s, row, T::UPGRADES_MOVEMENT_SPEED, 2, "\u279c", "SPEED");
    panel->tabUpgHitpoints = &tab(s, row, T::UPGRADES_HITPOINTS, 3, "\u2665", "HEALTH");
    panel->tabUpgAbilityEffect = &tab(s, row, T::UPGRADES_ABILITY_EFFECT, 4, abilityGlyph, abilityCaption);
    panel->tabUpgAbility2Effect = &tab(s, row, T::UPGRADES_ABILITY2_EFFECT, 5, "\u2744", "FREEZE");
    panel->tabUpgPowerDuration = &tab(s, row, T::UPGRADES_POWER_DURATION, 6, "\u25f7", "POWERS");
    panel->tabUpgCoins = &tab(s, row, T::UPGRADES_COINS, 7, "\u25c9", "COINS");
    panel->tabItems = &tab(s, row, T::ITEMS, 8, "\u25a4", "ITEMS");
    // The items tab is the panel's to bind; the eight upgrade tabs are wired by setup.
    vk::Ref<UpgradesPanel> self = panel;
    // The handler keeps a Ref and asks it for the panel at the click, so an empty one makes the
    // click do nothing.
    panel->tabItems.get()->button.get()->onClick.add([self] {
        if (UpgradesPanel* p = self.get()) p->showItems();
    });

    // Takes the lower 170 of the panel's 330 units. The tab row, centred 100 below the top and 96
    // high, ends at 148, that is 182 above the bottom, so 12 units stay free between them.
    GameObject& upgrade = st::element(s, root, "DefaultUpgradesPanel", kBottom, kBottom, {0.0f, 0.0f}, {1100.0f, 170.0f});
    panel->defaultUpgradesPanel = &upgrade;
    panel->headerText = &shadowed(s, upgrade, "HeaderText", {0.0f, 0.5f}, {260.0f, 36.0f}, {440.0f, 44.0f}, 32.0f,
                                  st::kLight, panel->headerTextShadow, TextAnchor::MiddleLeft);
    panel->valueText = &shadowed(s, upgrade, "ValueText", {0.0f, 0.5f}, {260.0f, -26.0f}, {440.0f, 64.0f}, 54.0f,
                                 st::kSkyBlue, panel->valueTextShadow, TextAnchor::MiddleLeft);
    GameObject& buy = st::element(s, upgrade, "UpgradeBtn", {1.0f, 0.5f}, kCentre, {-190.0f, 0.0f}, {280.0f, 96.0f});
    auto* btn = buy.addComponent<UpgradeBtn>();
    panel->upgradeBtn = btn;
    btn->bgImage = &st::image(buy, st::kBluishGreen);
    btn->colorEnabled = st::kBluishGreen;
    btn->colorDisabled = {0.32f, 0.34f, 0.36f, 1.0f};
    label(s, buy, "Caption", kTop, {0.0f, -24.0f}, {260.0f, 34.0f}, "UPGRADE", 28.0f, st::kLight);
    label(s, buy, "CoinGlyph", kCentre, {-40.0f, -20.0f}, {36.0f, 36.0f}, "\u25c9", 26.0f, st::kYellow);
    btn->costText = &label(s, buy, "CostText", kCentre, {24.0f, -20.0f}, {100.0f, 40.0f}, "", 30.0f, st::kYellow,
                           TextAnchor::MiddleLeft);
    btn->button = buy.addComponent<vk::ui::Button>();
    btn->button.get()->targetGraphic = btn->bgImage.get();

    // Lies exactly over DefaultUpgradesPanel, with the same anchor, offset and size, so the two
    // must not be active together; the upgrades are the ones left showing.
    GameObject& items = st::element(s, root, "ExtraItemsPanel", kBottom, kBottom, {0.0f, 0.0f}, {1100.0f, 170.0f});
    label(s, items, "Text", kCentre, {0.0f, 0.0f}, {900.0f, 50.0f}, "NO ITEMS FOR SALE YET", 28.0f, kDim);
    items.setActive(false);
    panel->extraItemsPanel = &items;
    // Deactivated last, once the whole tree is in place; the children keep their own active states
    // for when the root is shown.
    root.setActive(false);
    return *panel;
}

}  // namespace ui
