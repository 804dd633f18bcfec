/*
 * Builds the in-level HUD in code and wires it into one UI_game component. Builder wraps the style
 * helpers; the build functions create one widget group apiece, attach its component and fill in
 * its references, and buildLevelHud stores the results in UI_game. The power buttons must exist
 * before the tutorial markers that point at them, and the list that hides widgets comes last
 * because it reads the stored references. Joysticks come from the caller's addStick, so the HUD
 * can also be built without working sticks.
 */
#include "ui/LevelHud.h"

#include <string>

#include "characters/Joystick.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/AmmoPanel.h"
#include "ui/CrateSpawningBar.h"
#include "ui/DefeatScreen.h"
#include "ui/DifficultyPanel.h"
#include "ui/FeedbackBox.h"
#include "ui/HpPanel.h"
#include "ui/HpPanelItem.h"
#include "ui/HudStyle.h"
#include "ui/PowerButton.h"
#include "ui/ScorePanel.h"
#include "ui/TutorialAbility.h"
#include "ui/TutorialStep.h"
#include "ui/UI_game.h"
#include "ui/UpgradesPanel.h"
#include "ui/VictoryScreen.h"
#include "visuals/Animation2D.h"

namespace ui {

namespace {

using vk::GameObject;
using vk::Vec2;
using vk::ui::Color;
using vk::ui::TextAnchor;
namespace st = ui::style;

// Anchors are fractions of the parent with y growing upwards, so offsets from a top or right edge
// are negative: {24, -20} from kTopLeft is 24 to the right and 20 down.
constexpr Vec2 kTopLeft{0.0f, 1.0f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kTopRight{1.0f, 1.0f};
constexpr Vec2 kBottomRight{1.0f, 0.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr Vec2 kCentre{0.5f, 0.5f};

// Keeps the scene at hand so that the build functions need not pass it to each style helper. It
// stores a reference, so it must not outlive the scene.
class Builder {
public:
    explicit Builder(vk::Scene& scene) : s(scene) {}

    GameObject& at(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
        return st::element(s, parent, name, anchor, pivot, pos, size);
    }

    // The text goes on its own child that fills the parent, which leaves the parent free to carry
    // an image.
    vk::ui::Text& label(GameObject& parent, const std::string& name, const std::string& text, float size,
                        TextAnchor align, Color color = st::kLight) {
        return st::text(st::fill(s, parent, name), text, size, align, color);
    }

    // A round button with a glyph: a Button on a disc.
    vk::ui::Button& roundButton(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, float size,
                                const std::string& glyph, Color disc = st::kPanelStrong) {
        GameObject& go = at(parent, name, anchor, kCentre, pos, {size, size});
        st::image(go, disc, st::disc());
        // The glyph scales with the button: a size of 64 gives text of size 28.8.
        label(go, "Glyph", glyph, size * 0.45f, TextAnchor::MiddleCenter);
        return *go.addComponent<vk::ui::Button>();
    }

    // A wide button with a caption.
    vk::ui::Button& wideButton(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                               const std::string& caption, Color colour) {
        GameObject& go = at(parent, name, anchor, kCentre, pos, size);
        st::image(go, colour);
        // Caption size follows the height, so the 72-high end button gets text of size 30.24. The
        // width is not considered, so a long caption needs a wider button.
        label(go, "Caption", caption, size.y * 0.42f, TextAnchor::MiddleCenter);
        return *go.addComponent<vk::ui::Button>();
    }

    // A filled horizontal bar over a dark track; returns the fill.
    vk::ui::Image& bar(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, Color colour) {
        // The pivot is the centre, so pos is the middle of the bar and not its left end. The fill
        // stretches over the track and fillAmount cuts it: at 0.5 a bar 260 wide shows 130.
        GameObject& track = at(parent, name, anchor, kCentre, pos, size);
        st::image(track, {0.0f, 0.0f, 0.0f, 0.5f}).raycastTarget = false;
        GameObject& fillObject = st::fill(s, track, "Fill");
        vk::ui::Image& fill = st::image(fillObject, colour);
        fill.type = vk::ui::Image::Type::Filled;
        fill.fillMethod = vk::ui::Image::FillMethod::Horizontal;
        fill.fillAmount = 0.0f;
        fill.raycastTarget = false;
        return fill;
    }

    // A plain background that takes no raycasts, so a touch on a panel can still reach the stick
    // area behind it.
    GameObject& panel(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size,
                      Color colour = st::kPanel) {
        GameObject& go = at(parent, name, anchor, pivot, pos, size);
        st::image(go, colour).raycastTarget = false;
        return go;
    }

    vk::Scene& s;
};

// Turns off touch on the graphics under root, with true asking for the inactive ones as well. It
// changes what exists at the time of the call, so it has to come after the last graphic is added.
void noRaycast(GameObject& root) {
    for (auto* g : root.getComponentsInChildren<vk::ui::Graphic>(true)) g->raycastTarget = false;
}

// One stick: a transparent hit area over its half of the screen, the ring
// and the knob where the thumb rests, and the ghost hand of the tutorial.
Joystick* buildStick(Builder& b, GameObject& hud, const std::string& name, float anchorX, Vec2 centre,
                     const StickAdder& addStick, bool aim) {
    GameObject& root = b.s.createObject(name, &hud.transform());
    auto* rt = root.addComponent<vk::ui::RectTransform>();
    // anchorX 0 covers the left half of the screen and 0.5 the right half. The zero sizeDelta
    // below makes the area match that half exactly at whatever size the canvas has.
    rt->anchorMin = {anchorX, 0.0f};
    rt->anchorMax = {anchorX + 0.5f, 1.0f};
    rt->sizeDelta = {0.0f, 0.0f};
    // Invisible, but it gives the whole half something to touch. The ring and knob above it have
    // raycasts off so that they do not take the touch away from it.
    vk::ui::Image& area = st::image(root, Color::clear());

    // centre is measured from the lower left corner of this half. For the right stick, 430 lies at
    // 640 + 430 = 1070 on a canvas 1280 wide.
    GameObject& bg = b.at(root, "Background", {0.0f, 0.0f}, kCentre, centre, {230.0f, 230.0f});
    vk::ui::Image& ring = st::image(bg, st::kStick, st::ring());
    ring.raycastTarget = false;
    // The knob is a child of the ring, and the overlay, glyph and extra image are children of the
    // knob, so they move along with it.
    GameObject& handle = b.at(bg, "Handle", kCentre, kCentre, {0.0f, 0.0f}, {104.0f, 104.0f});
    vk::ui::Image& knob = st::image(handle, {1.0f, 1.0f, 1.0f, 0.55f}, st::disc());
    knob.raycastTarget = false;
    GameObject& overlay = b.at(handle, "HandleOverlay", kCentre, kCentre, {0.0f, 0.0f}, {104.0f, 104.0f});
    st::image(overlay, {1.0f, 1.0f, 1.0f, 0.9f}, st::ring()).raycastTarget = false;
    overlay.setActive(false);
    b.label(handle, "Thumb", aim ? "\u2295" : "\u2725", 40.0f, TextAnchor::MiddleCenter, {0.1f, 0.12f, 0.15f, 0.8f});
    GameObject& extra = b.at(handle, "ExtraImage", kCentre, kCentre, {0.0f, 0.0f}, {60.0f, 60.0f});
    vk::ui::Image& extraImg = st::image(extra, Color::clear(), st::disc());
    extraImg.raycastTarget = false;

    // The ghost hangs on the ring and not on the knob, so its circling does not depend on where
    // the knob is.
    GameObject& ghost = b.at(bg, "GhostHandle", kCentre, kCentre, {0.0f, 0.0f}, {90.0f, 90.0f});
    vk::ui::Image& ghostImg = st::image(ghost, {1.0f, 1.0f, 1.0f, 0.45f}, st::disc());
    ghostImg.raycastTarget = false;
    // The hint thumb's own motion: it circles the stick's centre (startAnimation
    // puts the circling point out at its distance).
    GameObject& ghostCentre = b.at(bg, "GhostCenter", kCentre, kCentre, {0.0f, 0.0f}, {0.0f, 0.0f});
    GameObject& ghostPoint = b.at(bg, "GhostPoint", kCentre, kCentre, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* ghostMotion = ghost.addComponent<Animation2D>();
    ghostMotion->animationType = Animation2D::AnimationTypes::ROTATE;
    ghostMotion->centerPoint = ghostCentre.transform();
    ghostMotion->rotationPoint = ghostPoint.transform();
    ghostMotion->targetTransform = ghost.transform();
    // Hidden only after its motion has been given its centre, point and target.
    ghost.setActive(false);

    // An empty adder, or one that returns null, leaves the stick as mere graphics, and the caller
    // stores null. The adder gets the finished object tree, but the joystick's own references are
    // filled in after it returns, so it must not rely on them.
    Joystick* j = addStick ? addStick(root) : nullptr;
    if (j) {
        {
            j->background = bg.getComponent<vk::ui::RectTransform>();
            j->handle = handle.getComponent<vk::ui::RectTransform>();
            j->ghostHandle = ghost.getComponent<vk::ui::RectTransform>();
            j->ghostHandleImage = &ghostImg;
            j->animationTransform = ghostMotion;
            j->ghostHandleSpriteDefault = st::disc();
            j->ghostHandleSpriteAlerted = st::ring();
            j->extraImage = &extra;
            j->handleOverlay = &overlay;
            j->hitArea = &area;
            j->thumb = &handle;
            // The ring and knob alone go into this list; the ghost, overlay and extra image are
            // reached through fields of their own.
            j->images = {&ring, &knob};
        }
    }
    return j;
}

// Stacks the button from back to front: disc, rim, overlay, icons, number with its shadow, then
// the hit area. pos is the centre, measured from the lower right corner of the HUD.
PowerButton& buildPowerButton(Builder& b, GameObject& hud, const std::string& name, Vec2 pos, float size) {
    GameObject& root = b.at(hud, name, kBottomRight, kCentre, pos, {size, size});
    root.addComponent<vk::ui::CanvasGroup>();
    auto* pb = root.addComponent<PowerButton>();
    // Looks up the group added two lines earlier; adding it later would leave cg null.
    pb->cg = root.getComponent<vk::ui::CanvasGroup>();

    GameObject& bgObject = st::fill(b.s, root, "Background");
    vk::ui::Image& bg = st::image(bgObject, st::kPanelStrong, st::disc());
    bg.raycastTarget = false;
    GameObject& rim = st::fill(b.s, root, "Rim");
    vk::ui::Image& rimImg = st::image(rim, {1.0f, 1.0f, 1.0f, 0.85f}, st::ring());
    rimImg.raycastTarget = false;
    GameObject& overlay = st::fill(b.s, root, "Overlay");
    st::image(overlay, {1.0f, 1.0f, 1.0f, 0.35f}, st::disc()).raycastTarget = false;
    overlay.setActive(false);

    GameObject& imageObject = st::fill(b.s, root, "Icons");
    // Makes one icon, a glyph with its caption, and hides it. The icons fill the same area, so
    // showing two at once would draw them over each other.
    auto icon = [&](const char* iconName, const std::string& glyph, const std::string& caption, Color colour) {
        GameObject& go = st::fill(b.s, imageObject, iconName);
        b.label(go, "Glyph", glyph, size * 0.42f, TextAnchor::MiddleCenter, colour);
        // Anchored at the bottom edge with the pivot at its own top, so the caption hangs 4 below
        // the disc. It is wider than the button, 198.4 for a size of 124, to hold the longer
        // words.
        GameObject& cap = b.at(go, "Caption", {0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, -4.0f}, {size * 1.6f, 24.0f});
        st::text(cap, caption, 16.0f, TextAnchor::UpperCenter);
        go.setActive(false);
        return vk::Ref<GameObject>(&go);
    };
    pb->icon_crosshair = icon("Crosshair", "\u2295", "AIM", st::kLight);
    pb->icon_boost = icon("Boost", "\u00bb", "BOOST", st::kYellow);
    pb->icon_grenade = icon("Grenade", "\u25cf", "GRENADE", st::kOrange);
    pb->icon_enter = icon("Enter", "\u21e5", "ENTER", st::kLight);
    pb->icon_exit = icon("Exit", "\u21e4", "EXIT", st::kLight);
    pb->icon_boost2 = icon("Boost2", "\u2739", "FLAMESTRIKE", st::kOrange);
    pb->icon_sniper = icon("Sniper", "\u25ce", "TIME VISION", st::kSkyBlue);
    pb->icon_nuke = icon("Nuke", "\u2622", "NUKE", st::kYellow);
    pb->icon_frost = icon("Frost", "\u2744", "FREEZE", st::kSkyBlue);

    // Created before the real text so that it lies behind it, then moved 2 right and 2 down. The
    // two are separate texts, so a new number has to be written to both.
    vk::ui::Text& shadow = b.label(root, "ExtraTextShadow", "", size * 0.34f, TextAnchor::MiddleCenter,
                                   {0.0f, 0.0f, 0.0f, 0.8f});
    shadow.rectTransform()->anchoredPosition = {2.0f, -2.0f};
    vk::ui::Text& extra = b.label(root, "ExtraText", "", size * 0.34f, TextAnchor::MiddleCenter, st::kLight);

    // The hit area reaches a little past the disc, so a thumb just off the rim still counts.
    GameObject& hit = b.at(root, "HitArea", kCentre, kCentre, {0.0f, 0.0f}, {size * 1.2f, size * 1.2f});
    // The side is 1.2 times the button: 148.8 for a size of 124, or 12.4 more on each side. Its
    // clear image is what receives the touch, as the disc, rim and overlay have raycasts off.
    st::image(hit, Color::clear());

    auto* button = root.addComponent<vk::ui::Button>();
    // Names the visible disc as the button's graphic, not the clear hit area.
    button->targetGraphic = &bg;

    pb->hitArea = hit.getComponent<vk::ui::RectTransform>();
    pb->imageObject = &imageObject;
    pb->overlay = &overlay;
    pb->defaultSprite = st::disc();
    // Both states use the same disc, so a swap of sprites does not change the button's shape.
    pb->disabledSprite = st::disc();
    pb->button = button;
    pb->extraText = &extra;
    pb->extraTextShadow = &shadow;
    pb->buttonBgImage = &bg;
    pb->images = {&bg, &rimImg};
    return *pb;
}

// Top left at 20 down and 70 high, so it ends at 90, just above the ammo panel that starts at 100.
HpPanel& buildArcadeHp(Builder& b, GameObject& hud) {
    GameObject& root = b.panel(hud, "HpPanelArcade", kTopLeft, {0.0f, 1.0f}, {24.0f, -20.0f}, {210.0f, 70.0f});
    root.addComponent<vk::ui::CanvasGroup>();
    auto* hp = root.addComponent<HpPanel>();
    GameObject& heart = b.at(root, "Heart", {0.0f, 0.5f}, kCentre, {40.0f, 0.0f}, {46.0f, 46.0f});
    st::image(heart, st::kVermillion, st::heart()).raycastTarget = false;
    GameObject& number = b.at(root, "HpText", {0.0f, 0.5f}, {0.0f, 0.5f}, {76.0f, 0.0f}, {126.0f, 60.0f});
    // The 100 is a placeholder until HpPanel::initArcade writes the real value.
    hp->hpText = &st::text(number, "100", 42.0f, TextAnchor::MiddleLeft);
    hp->cg = root.getComponent<vk::ui::CanvasGroup>();
    hp->colorDefault = st::kLight;
    // HpPanel's own defaults are both white, so without these two colours critical health would
    // look like any other.
    hp->colorCritical = st::kVermillion;
    hp->heartObject = &heart;
    return *hp;
}

// Builds a fixed row of ten items. HpPanel::initList can only reveal what is here, so hit points
// beyond ten have no heart.
HpPanel& buildHearts(Builder& b, GameObject& hud) {
    constexpr int kHearts = 10;
    GameObject& root = b.at(hud, "HpPanel", kTopLeft, {0.0f, 1.0f}, {24.0f, -24.0f}, {kHearts * 44.0f, 44.0f});
    root.addComponent<vk::ui::CanvasGroup>();
    auto* hp = root.addComponent<HpPanel>();
    hp->cg = root.getComponent<vk::ui::CanvasGroup>();
    for (int i = 0; i < kHearts; ++i) {
        // Items are 40 wide at a spacing of 44: the first centre is at 22 and the last at 22 + 9 *
        // 44 = 418, which fits the row's width of 440.
        GameObject& item = b.at(root, "Heart" + std::to_string(i + 1), {0.0f, 0.5f}, kCentre,
                                {22.0f + i * 44.0f, 0.0f}, {40.0f, 40.0f});
        item.addComponent<vk::ui::CanvasGroup>();
        auto* it = item.addComponent<HpPanelItem>();
        it->cg = item.getComponent<vk::ui::CanvasGroup>();
        GameObject& h = st::fill(b.s, item, "HeartImage");
        it->heartImage = &st::image(h, st::kVermillion, st::heart());
        GameObject& a = st::fill(b.s, item, "ArmorImage");
        it->armorImage = &st::image(a, st::kSkyBlue, st::disc());
        // Heart and armour share one place. The heart is the starting look, and HpPanel::setupList
        // switches between them.
        a.setActive(false);
        // The order counts, since HpPanel::initList reads index i as hit point i + 1.
        hp->hpItems.push_back(it);
        // The first heart is the one HpPanel::notifyHeart zooms.
        if (i == 0) hp->heartObject = &item;
    }
    noRaycast(root);
    return *hp;
}

AmmoPanel& buildAmmo(Builder& b, GameObject& hud) {
    GameObject& root = b.panel(hud, "AmmoPanel", kTopLeft, {0.0f, 1.0f}, {24.0f, -100.0f}, {210.0f, 56.0f});
    root.addComponent<vk::ui::CanvasGroup>();
    auto* ammo = root.addComponent<AmmoPanel>();
    ammo->cg = root.getComponent<vk::ui::CanvasGroup>();
    GameObject& holder = b.at(root, "Ammo", {0.0f, 0.5f}, {0.0f, 0.5f}, {12.0f, 0.0f}, {120.0f, 48.0f});
    ammo->ammoObject = &holder;
    // Makes one weapon name, hidden at first. The names fill the same holder, so only one should
    // be active at a time.
    auto weapon = [&](const char* name, const char* caption) {
        GameObject& go = st::fill(b.s, holder, name);
        st::text(go, caption, 20.0f, TextAnchor::MiddleLeft, st::kYellow);
        go.setActive(false);
        return vk::Ref<GameObject>(&go);
    };
    ammo->pistolImage = weapon("Pistol", "PISTOL");
    ammo->rifleImage = weapon("Rifle", "RIFLE");
    ammo->rocketImage = weapon("Rocket", "ROCKET");
    ammo->sniperImage = weapon("Sniper", "SNIPER");
    ammo->tankImage = weapon("Tank", "TANK");
    ammo->vehicleImage = weapon("Vehicle", "VEHICLE");
    ammo->meleeImage = weapon("Melee", "KNIFE");
    ammo->miniGunImage = weapon("MiniGun", "MINI GUN");
    GameObject& count = b.at(root, "AmmoText", {1.0f, 0.5f}, {1.0f, 0.5f}, {-12.0f, 0.0f}, {80.0f, 48.0f});
    ammo->ammoText = &st::text(count, "", 30.0f, TextAnchor::MiddleRight);
    // The hidden weapon names are included, so one that is shown later does not block touches
    // either.
    noRaycast(root);
    return *ammo;
}

// Score in the middle, combo at the right. The panel ends 94 below the top edge, which leaves room
// for the difficulty bar at 100.
ScorePanel& buildScore(Builder& b, GameObject& hud) {
    GameObject& root = b.panel(hud, "ScorePanel", kTop, {0.5f, 1.0f}, {0.0f, -16.0f}, {300.0f, 78.0f});
    root.addComponent<vk::ui::CanvasGroup>();
    auto* score = root.addComponent<ScorePanel>();
    score->cg = root.getComponent<vk::ui::CanvasGroup>();
    GameObject& caption = b.at(root, "Caption", kTop, {0.5f, 1.0f}, {0.0f, -4.0f}, {280.0f, 20.0f});
    st::text(caption, "SCORE", 16.0f, TextAnchor::UpperCenter, {0.8f, 0.8f, 0.78f, 1.0f});
    // Moved 30 left of the middle to make room for the combo: the number spans 20 to 220 of the
    // 300, and the combo starts at 218.
    GameObject& value = b.at(root, "ScoreText", kBottom, {0.5f, 0.0f}, {-30.0f, 6.0f}, {200.0f, 50.0f});
    score->scoreText = &st::text(value, "0", 40.0f, TextAnchor::MiddleCenter);
    GameObject& combo = b.at(root, "Combo", {1.0f, 0.0f}, {1.0f, 0.0f}, {-12.0f, 10.0f}, {70.0f, 40.0f});
    // Holder and text are the same object, so hiding the holder also hides the multiplier.
    score->comboHolder = &combo;
    score->comboText = &st::text(combo, "X1", 26.0f, TextAnchor::MiddleRight, st::kYellow);
    noRaycast(root);
    return *score;
}

DifficultyPanel& buildDifficulty(Builder& b, GameObject& hud) {
    GameObject& root = b.at(hud, "DifficultyPanel", kTop, {0.5f, 1.0f}, {0.0f, -100.0f}, {300.0f, 36.0f});
    auto* panel = root.addComponent<DifficultyPanel>();
    GameObject& caption = b.at(root, "Caption", {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {100.0f, 30.0f});
    st::text(caption, "DANGER", 16.0f, TextAnchor::MiddleLeft, {0.8f, 0.8f, 0.78f, 1.0f});
    // The centre at 200 and width of 196 put the bar from 102 to 298, clear of the caption that
    // ends at 100.
    panel->progressImage = &b.bar(root, "Bar", {0.0f, 0.5f}, {200.0f, 0.0f}, {196.0f, 14.0f}, st::kOrange);
    noRaycast(root);
    return *panel;
}

// The message box starts empty and gets its text from FeedbackBox::show, which also activates it.
// The canvas group is what FeedbackBox fades.
FeedbackBox& buildFeedback(Builder& b, GameObject& hud) {
    GameObject& root = b.panel(hud, "FeedbackBox", kTop, {0.5f, 1.0f}, {0.0f, -150.0f}, {640.0f, 58.0f},
                               st::kPanelStrong);
    // The box lies over the stick areas, so its group lets touches through.
    root.addComponent<vk::ui::CanvasGroup>()->blocksRaycasts = false;
    auto* box = root.addComponent<FeedbackBox>();
    box->cg = root.getComponent<vk::ui::CanvasGroup>();
    box->text = &b.label(root, "Text", "", 28.0f, TextAnchor::MiddleCenter, st::kYellow);
    noRaycast(root);
    return *box;
}

CrateSpawningBar& buildCrateBar(Builder& b, GameObject& hud) {
    GameObject& root = b.panel(hud, "CrateSpawningBar", kBottom, {0.5f, 0.0f}, {0.0f, 210.0f}, {360.0f, 64.0f});
    auto* bar = root.addComponent<CrateSpawningBar>();
    GameObject& caption = b.at(root, "TextBox", kTop, {0.5f, 1.0f}, {0.0f, -4.0f}, {340.0f, 24.0f});
    bar->textBox = &st::text(caption, "", 18.0f, TextAnchor::UpperCenter);
    // Moved 30 left of the middle, the bar spans 20 to 280 of the 360, and the percentage takes
    // 290 to 350.
    bar->progressImage = &b.bar(root, "Bar", kBottom, {-30.0f, 16.0f}, {260.0f, 14.0f}, st::kBluishGreen);
    GameObject& pct = b.at(root, "ProgressText", {1.0f, 0.0f}, {1.0f, 0.0f}, {-10.0f, 6.0f}, {60.0f, 30.0f});
    bar->progressText = &st::text(pct, "", 18.0f, TextAnchor::MiddleRight);
    noRaycast(root);
    return *bar;
}

// There is no noRaycast call here, unlike in the other panels with text, because it would also
// switch off the image of the NEXT button.
TutorialStep& buildTutorialStep(Builder& b, GameObject& hud) {
    GameObject& root = b.panel(hud, "TutorialStep", kTop, {0.5f, 1.0f}, {0.0f, -120.0f}, {620.0f, 150.0f},
                               st::kPanelStrong);
    auto* step = root.addComponent<TutorialStep>();
    GameObject& text = b.at(root, "TextBox", kTop, {0.5f, 1.0f}, {0.0f, -14.0f}, {580.0f, 50.0f});
    step->textBox = &st::text(text, "", 32.0f, TextAnchor::MiddleCenter);
    GameObject& area = b.at(root, "ProgressArea", kBottom, {0.5f, 0.0f}, {0.0f, 20.0f}, {580.0f, 40.0f});
    step->progressArea = &area;
    // The bar takes 10 to 450 of the area's 580 and the percentage 480 to 580. Both are children
    // of the area, so hiding it removes them together.
    step->progressImage = &b.bar(area, "Bar", {0.0f, 0.5f}, {230.0f, 0.0f}, {440.0f, 16.0f}, st::kBluishGreen);
    step->progressImage.get()->fillAmount = 0.0f;
    GameObject& pct = b.at(area, "ProgressText", {1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {100.0f, 36.0f});
    step->progressText = &st::text(pct, "0%", 22.0f, TextAnchor::MiddleRight);
    // Hangs 6 below the panel, outside its background, and stays hidden until something activates
    // it.
    GameObject& pad = b.at(root, "GamepadText", kBottom, {0.5f, 1.0f}, {0.0f, -6.0f}, {580.0f, 26.0f});
    step->gamepadText = &st::text(pad, "OR USE THE LEFT STICK OF YOUR GAMEPAD", 16.0f, TextAnchor::UpperCenter,
                                  {0.8f, 0.8f, 0.78f, 1.0f});
    pad.setActive(false);
    // Centred 40 below the panel's lower edge and 80 in from its right side, so a button 50 high
    // lies wholly beneath the panel.
    step->nextBtn = &b.wideButton(root, "NextBtn", {1.0f, 0.0f}, {-80.0f, -40.0f}, {140.0f, 50.0f}, "NEXT",
                                  st::kBluishGreen);
    step->nextBtn.get()->gameObject().setActive(false);
    return *step;
}

// A hint to the left of a power button, with its text aligned right so that it ends next to the
// button. It keeps a reference to that button, which must have been built before.
TutorialAbility& buildMarker(Builder& b, GameObject& hud, const std::string& name, Vec2 pos, PowerButton& button) {
    GameObject& root = b.at(hud, name, kBottomRight, kCentre, pos, {280.0f, 40.0f});
    auto* marker = root.addComponent<TutorialAbility>();
    marker->text = &st::text(root, "", 22.0f, TextAnchor::MiddleRight, st::kYellow);
    marker->button = &button;
    return *marker;
}

}  // namespace

// Ties each path to the function that builds it, so instantiating the path needs no prefab file.
// The strings must match those used by the callers, as DialogBox::openAward does with the award
// box.
void registerHudTemplates() {
    vk::Resources::registerTemplate("prefabs/UI/LoadingScreen", buildLoadingScreen);
    vk::Resources::registerTemplate("prefabs/UI/PauseBox", buildPauseBox);
    vk::Resources::registerTemplate("prefabs/UI/DialogBox", buildDialogBox);
    vk::Resources::registerTemplate("prefabs/UI/AwardBox", buildAwardBox);
    vk::Resources::registerTemplate("prefabs/UI/ConfirmBox", buildConfirmBox);
}

// Returns the UI_game with its references filled in and the situational widgets hidden. Positions
// below are in units of a 1280 x 720 canvas, which the scaler fits to the real screen.
UI_game* buildLevelHud(vk::Scene& scene, const StickAdder& addStick) {
    // A level with this HUD can always open its pause box and loading screen.
    if (!vk::Resources::hasTemplate("prefabs/UI/PauseBox")) registerHudTemplates();
    // Lives until the function returns, so it spans the creation of the objects as well as their
    // wiring.
    vk::Scene::BuildScope scope(scene);
    Builder b(scene);

    GameObject& hud = scene.createObject("UI_game");
    hud.addComponent<vk::ui::RectTransform>();
    hud.addComponent<vk::ui::Canvas>()->sortingOrder = 5;
    auto* scaler = hud.addComponent<vk::ui::CanvasScaler>();
    scaler->referenceResolution = {1280.0f, 720.0f};
    scaler->matchWidthOrHeight = 0.5f;
    auto* game = hud.addComponent<UI_game>();

    // Stays null when addStick is empty or gives no joystick, so users of either stick have to
    // check.
    game->joystick = buildStick(b, hud, "Joystick", 0.0f, {200.0f, 190.0f}, addStick, false);
    game->joystick2 = buildStick(b, hud, "Joystick2", 0.5f, {430.0f, 190.0f}, addStick, true);
    game->aimDefaultSprite = st::disc();
    game->aimActiveSprite = st::ring();

    game->hpPanelArcade = &buildArcadeHp(b, hud);
    game->hpPanel = &buildHearts(b, hud);
    game->ammoPanel = &buildAmmo(b, hud);
    game->scorePanel = &buildScore(b, hud);
    game->difficultyPanel = &buildDifficulty(b, hud);

    // Its right edge is 200 from the screen's edge, which clears the retry button that reaches 152
    // in.
    GameObject& clock = b.at(hud, "Timer", kTopRight, {1.0f, 1.0f}, {-200.0f, -28.0f}, {160.0f, 44.0f});
    game->timer = &st::text(clock, "0", 34.0f, TextAnchor::MiddleRight, {1.0f, 1.0f, 1.0f, 0.5f});
    GameObject& record = b.at(hud, "TimerRecord", kTopRight, {1.0f, 1.0f}, {-200.0f, -70.0f}, {160.0f, 30.0f});
    game->timerRecord = &st::text(record, "", 20.0f, TextAnchor::MiddleRight, st::kYellow);

    game->feedbackText = &buildFeedback(b, hud);
    game->crateSpawningBar = &buildCrateBar(b, hud);

    // Button 2 (the mode's ability) is the big one, in reach of the right thumb.
    PowerButton& b2 = buildPowerButton(b, hud, "PowerButton2", {-110.0f, 368.0f}, 124.0f);
    // The square hit areas must stay apart. Buttons 1 and 2 are 160 apart sideways and 2 and 3 are
    // 144 apart in height, while their half sides add up to 60 + 74.4 = 134.4. Check this sum when
    // moving or enlarging one.
    PowerButton& b1 = buildPowerButton(b, hud, "PowerButton1", {-270.0f, 430.0f}, 100.0f);
    PowerButton& b3 = buildPowerButton(b, hud, "PowerButton3", {-110.0f, 512.0f}, 100.0f);
    game->powerButton1 = &b1;
    game->powerButton2 = &b2;
    game->powerButton3 = &b3;

    // A centre 46 from both edges and a radius of 32 leave a margin of 14. The next buttons are 74
    // further on, which leaves 10 between the discs.
    game->closeBtn = &b.roundButton(hud, "CloseBtn", kTopRight, {-46.0f, -46.0f}, 64.0f, "\u2715");
    game->retrySmallBtn = &b.roundButton(hud, "RetrySmallBtn", kTopRight, {-120.0f, -46.0f}, 64.0f, "\u21bb");
    game->highscoresSmallBtn = &b.roundButton(hud, "HighscoresSmallBtn", kTopRight, {-46.0f, -120.0f}, 64.0f, "\u2605");
    game->endLevelBtn = &b.wideButton(hud, "EndLevelBtn", kBottom, {0.0f, 120.0f}, {300.0f, 72.0f}, "END LEVEL",
                                      st::kBluishGreen);

    GameObject& coins = b.at(hud, "CoinReward", kCentre, kCentre, {0.0f, 220.0f}, {400.0f, 50.0f});
    st::text(coins, "", 30.0f, TextAnchor::MiddleCenter, st::kYellow);
    game->coinReward = &coins;

    // Points down at a stick. The centre at 360 puts the arrow's box from 320 up, above the ring,
    // whose top is at 190 + 115 = 305.
    auto arrow = [&](const char* name, Vec2 pos) {
        GameObject& go = b.at(hud, name, {0.0f, 0.0f}, kCentre, pos, {80.0f, 80.0f});
        st::text(go, "\u2b07", 64.0f, TextAnchor::MiddleCenter, st::kYellow);
        return vk::Ref<GameObject>(&go);
    };
    game->joystick1Arrow = arrow("Joystick1Arrow", {200.0f, 360.0f});
    // 1070 is the right stick's centre on a canvas 1280 wide, as the arrow is anchored to the
    // HUD's left edge and not to the stick's half.
    game->joystick2Arrow = arrow("Joystick2Arrow", {1070.0f, 360.0f});

    GameObject& overlay = st::fill(scene, hud, "Overlay");
    st::image(overlay, {0.0f, 0.0f, 0.0f, 0.4f});
    // Dims the whole screen yet lets touches through to the controls behind it.
    overlay.addComponent<vk::ui::CanvasGroup>()->blocksRaycasts = false;
    game->overlay = &overlay;
    game->overlayCg = overlay.getComponent<vk::ui::CanvasGroup>();

    // Created after the overlay, like the markers and end screens that follow, so that they lie in
    // front of the dimming.
    game->tutorialStepObject = &buildTutorialStep(b, hud);
    // Half of the marker's 280 added to -470 puts its right end at -330, which is 10 short of
    // button 1's left rim at -320. Moving a button means moving its marker too.
    game->tutorialAbility1 = &buildMarker(b, hud, "TutorialAbility1", {-470.0f, 430.0f}, b1);
    game->tutorialAbility2 = &buildMarker(b, hud, "TutorialAbility2", {-330.0f, 368.0f}, b2);
    game->tutorialAbility3 = &buildMarker(b, hud, "TutorialAbility3", {-310.0f, 512.0f}, b3);
    // The anchor at 0.75 is the middle of the right half, the side of the aiming stick.
    GameObject& aimHint = b.at(hud, "TutorialJoystickAim", {0.75f, 0.0f}, kCentre, {0.0f, 330.0f}, {420.0f, 40.0f});
    st::text(aimHint, "DRAG TO AIM, RELEASE TO FIRE", 22.0f, TextAnchor::MiddleCenter, st::kYellow);
    game->tutorialJoystickAim = &aimHint;
    GameObject& upgradeHint = b.at(hud, "TutorialUpgrade", kCentre, kCentre, {0.0f, -250.0f}, {500.0f, 40.0f});
    st::text(upgradeHint, "SPEND YOUR COINS ON UPGRADES", 22.0f, TextAnchor::MiddleCenter, st::kYellow);
    game->tutorialUpgrade = &upgradeHint;

    game->victoryScreen = &buildVictoryScreen(scene, hud);
    game->defeatScreen = &buildDefeatScreen(scene, hud, "DefeatScreen", false);
    game->defeatScreenArcade = &buildDefeatScreen(scene, hud, "DefeatScreenArcade", true);
    game->upgradesPanel = &buildUpgradesPanel(scene, hud);

    // Hidden until initGame decides; the level controller calls it at level start.
    for (GameObject* hidden : {&overlay, &coins, game->joystick1Arrow.get(), game->joystick2Arrow.get(),
                               &game->tutorialStepObject.get()->gameObject(), &aimHint, &upgradeHint,
                               &game->victoryScreen.get()->gameObject(), &game->defeatScreen.get()->gameObject(),
                               &game->defeatScreenArcade.get()->gameObject(), &game->endLevelBtn.get()->gameObject(),
                               &game->crateSpawningBar.get()->gameObject(), &game->feedbackText.get()->gameObject(),
                               &game->tutorialAbility1.get()->gameObject(), &game->tutorialAbility2.get()->gameObject(),
                               &game->tutorialAbility3.get()->gameObject()})
        if (hidden) hidden->setActive(false);
    // Widgets not in the list, such as the sticks, the score and the power buttons, are still
    // active at this point.
    return game;
}

}  // namespace ui
