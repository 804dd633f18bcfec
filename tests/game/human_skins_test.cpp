/*
 * Checks how a figure takes on a skin, a voice and its weapon models. Most tests call setupSkin on
 * a figure's HumanProperties and then look at the figure itself: which parts are active, and which
 * palette colour a renderer's texture offset leads to. Comparing that with the skin's colour table
 * covers the whole way from skin value to visible colour. The others check the choice of voice
 * clips, the random draw of skins and the registered figure templates, which must arrive with
 * their skins, weapons and joints complete.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "combat/HumanFigureRig.h"
#include "combat/HumanSkinPalette.h"
#include "combat/HumanWeaponHolder.h"
#include "combat/Weapon.h"
#include "content/content.h"
#include "content/templates/human_templates.h"
#include "figure_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/resources.h"
#include "platform/render/mesh_renderer.h"

using namespace figure_test;
using Skins = HumanProperties::HumanSkins;
using Weapons = PlayerCharacter::HumanWeapons;

namespace {

Skins skinAt(int i) { return static_cast<Skins>(i); }

// Straight-line distance in RGB with alpha left out: 0 for equal colours, about 1.73 between black
// and white.
float distance(const vk::Color& a, const vk::Color& b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// The colour a renderer of the figure shows for a palette slot: the palette
// texel its texture offset points the slot's first-column texel at.
vk::Color shownColour(const vk::Renderer& r, human_skins::Slot slot) {
    const vk::Material& m = r.drawMaterial();
    const vk::Image* img = vk::ImageStore::global().get(m.mainTexture);
    EXPECT_NE(img, nullptr);
    // The failed expectation above does not end the test, so a colour must still be returned
    // without touching the missing image.
    if (!img) return vk::Color::black();
    vk::Vec2 uv = human_skins::slotUv(slot) * m.mainTextureScale + m.mainTextureOffset;
    // The clamp keeps a coordinate at the very edge inside the image: with a width of 64, a u of
    // 1.0 gives 64 and is pulled back to 63.
    int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(img->width)), 0, img->width - 1);
    int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(img->height)), 0, img->height - 1);
    // Rows follow one another with four bytes a pixel. In an image 16 wide, x 3 and y 2 start at
    // byte (2 * 16 + 3) * 4 = 140.
    size_t p = (static_cast<size_t>(y) * static_cast<size_t>(img->width) + static_cast<size_t>(x)) * 4;
    return {img->rgba[p] / 255.0f, img->rgba[p + 1] / 255.0f, img->rgba[p + 2] / 255.0f, 1.0f};
}

// Looks at the whole chain of parents, so a part under a hidden parent is not shown. A path that
// does not exist gives false as well.
bool shown(const vk::GameObject& root, const std::string& path) {
    vk::Transform* t = root.transform().find(path);
    return t && t->gameObject().activeInHierarchy();
}

// The result is a reference, so the path must exist and its object must carry a MeshRenderer. The
// expectation puts the path into the test's output.
vk::MeshRenderer& rendererAt(const vk::GameObject& root, const std::string& path) {
    vk::Transform* t = root.transform().find(path);
    EXPECT_NE(t, nullptr) << path;
    return *t->gameObject().getComponent<vk::MeshRenderer>();
}

// The samples are silent, because the tests never play a clip; they compare which clip object was
// chosen.
std::shared_ptr<vk::AudioClip> clip(const std::string& name) {
    return vk::AudioClip::fromSamples(name, std::vector<int16_t>(64, 0), 1, 22050);
}

}  // namespace

TEST(HumanSkins, EverySkinIsItsOwnReadableScheme) {
    using namespace human_skins;
    // Pairs differ in headgear or build, or clearly in one of the colours
    // that make a figure out at a distance.
    const Slot telling[] = {kHelmet, kFace, kJacket, kTrousers};
    for (int a = 0; a < HumanProperties::kNumSkins; ++a) {
        for (int b = a + 1; b < HumanProperties::kNumSkins; ++b) {
            const SkinLook& la = skinLook(skinAt(a));
            const SkinLook& lb = skinLook(skinAt(b));
            float widest = 0.0f;
            // Takes the largest difference among the four slots, so one clearly different colour
            // is enough to tell a pair apart.
            for (Slot s : telling) widest = std::max(widest, distance(slotColour(skinAt(a), s), slotColour(skinAt(b), s)));
            bool apart = la.headgear != lb.headgear || isFemaleSkin(skinAt(a)) != isFemaleSkin(skinAt(b)) || widest > 0.2f;
            EXPECT_TRUE(apart) << enumName(skinAt(a)) << " and " << enumName(skinAt(b)) << " look alike (" << widest
                               << ")";
        }
        // Readable: the uniform stands out from the face.
        Skins s = skinAt(a);
        EXPECT_GT(distance(slotColour(s, kJacket), slotColour(s, kFace)), 0.15f) << enumName(s);
    }
}

TEST(HumanSkins, SetupSkinShowsOneSkinAndDressesTheFigure) {
    FigureRig rig;
    auto* props = rig.root->getComponent<HumanProperties>();
    ASSERT_NE(props, nullptr);
    ASSERT_EQ(props->skinList.size(), static_cast<size_t>(HumanProperties::kNumSkins));
    using namespace figure_rig;
    using namespace human_skins;
    std::set<std::string> jackets;
    for (int i = 0; i < HumanProperties::kNumSkins; ++i) {
        // The same figure is dressed in one skin after another, so each call must also undo what
        // the previous skin had switched on.
        Skins s = skinAt(i);
        props->setupSkin(s);
        int active = 0;
        for (int j = 0; j < HumanProperties::kNumSkins; ++j)
            if (props->skinList[static_cast<size_t>(j)]->activeSelf()) {
                ++active;
                EXPECT_EQ(j, i) << enumName(s);
            }
        EXPECT_EQ(active, 1) << enumName(s);
        bool female = isFemaleSkin(s);
        std::string chest = std::string(kChest) + (female ? "/Chest_F" : "/Chest_M");
        EXPECT_TRUE(shown(*rig.root, chest)) << enumName(s);
        EXPECT_FALSE(shown(*rig.root, std::string(kChest) + (female ? "/Chest_M" : "/Chest_F"))) << enumName(s);
        EXPECT_TRUE(shown(*rig.root, std::string(kHips) + (female ? "/Pelvis_F" : "/Pelvis_M"))) << enumName(s);
        // What the figure shows is the skin's scheme, read back from the palette.
        vk::Color jacket = shownColour(rendererAt(*rig.root, chest), kJacket);
        // The colour has been through 8-bit texels. One step off in all three channels is about
        // 0.007, so 0.01 allows for rounding but not for a neighbouring colour that visibly
        // differs.
        EXPECT_LT(distance(jacket, slotColour(s, kJacket)), 0.01f) << enumName(s);
        vk::Color face = shownColour(rendererAt(*rig.root, std::string(kHead) + "/HeadMesh"), kFace);
        EXPECT_LT(distance(face, slotColour(s, kFace)), 0.01f) << enumName(s);
        int headgear = 0;
        for (int h = 0; h < kHeadgearCount; ++h) {
            auto g = static_cast<Headgear>(h);
            bool on = shown(*rig.root, std::string(kHead) + "/Headgear_" + headgearName(g));
            headgear += on;
            EXPECT_EQ(on, g == skinLook(s).headgear) << enumName(s) << " " << headgearName(g);
        }
        EXPECT_EQ(headgear, 1) << enumName(s);
        float shoulder = rig.joint(kRightUpperArm).localPosition().x;
        EXPECT_FLOAT_EQ(shoulder, female ? kShoulderXFemale : kShoulderX) << enumName(s);
        // The key joins the jacket colour as read from the palette with headgear and build. If two
        // skins gave the same key, the set would end up smaller than the number of skins.
        char key[32];
        std::snprintf(key, sizeof key, "%.3f %.3f %.3f", jacket.r, jacket.g, jacket.b);
        jackets.insert(std::string(key) + headgearName(skinLook(s).headgear) + (female ? "F" : "M"));
    }
    EXPECT_EQ(jackets.size(), static_cast<size_t>(HumanProperties::kNumSkins)) << "every skin shows differently";
}

TEST(HumanSkins, TintingAFigureKeepsItsSkinAndLeavesOthersAlone) {
    FigureRig rig;
    vk::GameObject& other = buildHumanFigure(rig.engine.scene(), "Other", Skins::GAS_1);
    rig.root->getComponent<HumanProperties>()->setupSkin(Skins::SPECIAL_WHITE);
    std::string chest = std::string(figure_rig::kChest) + "/Chest_M";
    // Tints through material(), the way to change one figure's look. The checks below fail if that
    // change reaches a material the other figure draws with.
    for (vk::Renderer* r : rig.root->getComponentsInChildren<vk::Renderer>()) r->material()->color = {1, 0, 0, 1};
    vk::MeshRenderer& mine = rendererAt(*rig.root, chest);
    vk::MeshRenderer& theirs = rendererAt(other, chest);
    // shownColour reads the palette texel and does not multiply in the red tint, so this shows
    // that the texture offset survived the tinting.
    EXPECT_LT(distance(shownColour(mine, human_skins::kJacket), human_skins::slotColour(Skins::SPECIAL_WHITE, human_skins::kJacket)), 0.01f);
    EXPECT_LT(distance(theirs.drawMaterial().color, vk::Color::white()), 1e-6f);
    EXPECT_LT(distance(shownColour(theirs, human_skins::kJacket), human_skins::slotColour(Skins::GAS_1, human_skins::kJacket)), 0.01f);
    // Both figures' parts still share their meshes: one batch per part.
    EXPECT_EQ(mine.mesh.get(), theirs.mesh.get());
}

TEST(HumanSkins, VoiceClipsFollowTheSkinsPosition) {
    // No figure and no skin list are needed here: setupSkin has to choose the voices even when
    // there is nothing to dress.
    HumanProperties props;
    for (int i = 0; i < 3; ++i) {
        props.maleDeathSounds.push_back(clip("male_death_" + std::to_string(i)));
        props.maleDamageSounds.push_back(clip("male_damage_" + std::to_string(i)));
        props.femaleDeathSounds.push_back(clip("female_death_" + std::to_string(i)));
        props.femaleDamageSounds.push_back(clip("female_damage_" + std::to_string(i)));
    }
    // `voice` is the index expected in both the death and the damage list. For the male skins here
    // an even position gives 1, an odd one 0, and an odd one divisible by 3 gives 2: 14 gives 1, 7
    // gives 0 and 15 gives 2. For the female ones even gives 0 and odd gives 1.
    struct Case {
        Skins skin;
        size_t voice;
        bool female;
    } cases[] = {
        {Skins::COMMANDO_BROWN, 1, false},   // 0: even
        {Skins::COMMANDO_WHITE, 0, false},   // 1: odd
        {Skins::SOLDIER_EASTERN, 1, false},  // 2: even
        {Skins::SOLDIER_WHITE, 2, false},    // 3: odd, divisible by 3
        {Skins::SOLDIER_FE_BLACK, 0, true},  // 4: even
        {Skins::SOLDIER_FE_WHITE, 1, true},  // 5: odd
        {Skins::SPECIAL_BROWN, 0, false},    // 7: odd
        {Skins::SPECIAL_BROWN2, 2, false},   // 9: odd, divisible by 3
        {Skins::GAS_2, 1, false},            // 14: even
        {Skins::GENERAL_BLACK, 2, false},    // 15: odd, divisible by 3
        {Skins::MEDIC_FE_WHITE, 1, true},    // 17: odd
        {Skins::MEDIC_FE_BLACK, 0, true},    // 18: even
    };
    for (const Case& c : cases) {
        props.setupSkin(c.skin);
        const auto& deaths = c.female ? props.femaleDeathSounds : props.maleDeathSounds;
        const auto& damages = c.female ? props.femaleDamageSounds : props.maleDamageSounds;
        EXPECT_EQ(props.deathSound, deaths[c.voice]) << enumName(c.skin);
        EXPECT_EQ(props.damageSound, damages[c.voice]) << enumName(c.skin);
    }
}

TEST(HumanSkins, SkinsBeyondTheListsFallBackSafely) {
    // A figure without voices, or with a short skin list, must not read past them.
    FigureRig rig;
    auto* props = rig.root->getComponent<HumanProperties>();
    props->maleDeathSounds = {clip("only")};
    props->maleDamageSounds.clear();  // figures carry voices now: this one has none
    // An index past the end gives no clip at all, not the nearest one. The empty damage list gives
    // none either.
    props->setupSkin(Skins::SOLDIER_WHITE);  // voice 2 of a one-clip list
    EXPECT_EQ(props->deathSound, nullptr);
    EXPECT_EQ(props->damageSound, nullptr);
    props->setupSkin(Skins::COMMANDO_WHITE);  // voice 0
    EXPECT_EQ(props->deathSound, props->maleDeathSounds[0]);
    // An unknown value shows the first skin.
    props->setupSkin(static_cast<Skins>(42));
    EXPECT_TRUE(props->skinList[0]->activeSelf());
    // Only three entries remain, and MEDIC_BLACK's position lies beyond them, so the first skin
    // has to stand in and the other two stay hidden.
    props->skinList.resize(3);
    props->setupSkin(Skins::MEDIC_BLACK);
    EXPECT_TRUE(props->skinList[0]->activeSelf()) << "a short list shows its first skin";
    EXPECT_FALSE(props->skinList[2]->activeSelf());
}

TEST(HumanSkins, RandomSkinsDrawEveryOutcomeOfTheirCategory) {
    using Cat = HumanProperties::HumanSkinCategories;
    // The categories overlap: SOLDIER can also yield GAS_1, which GAS yields too. UNSET has a
    // single outcome, so its share must come out as 1.
    struct Case {
        Cat category;
        std::set<Skins> outcomes;
    } cases[] = {
        {Cat::SOLDIER, {Skins::SOLDIER_BLACK, Skins::SOLDIER_FE_BLACK, Skins::SOLDIER_WHITE, Skins::SOLDIER_FE_WHITE, Skins::GAS_1}},
        {Cat::SPECIAL, {Skins::SPECIAL_BROWN, Skins::SPECIAL_BROWN2, Skins::SPECIAL_WHITE, Skins::SPECIAL_WHITE2}},
        {Cat::GAS, {Skins::GAS_1, Skins::GAS_2}},
        {Cat::COMMANDO, {Skins::COMMANDO_BROWN, Skins::COMMANDO_WHITE}},
        {Cat::UNSET, {Skins::SOLDIER_WHITE}},
    };
    // A fixed seed makes the draws the same on each run, so the shares below cannot fail by chance
    // now and then.
    vk::Random::seed(11);
    for (const Case& c : cases) {
        std::map<Skins, int> seen;
        const int draws = 2000;
        for (int i = 0; i < draws; ++i) ++seen[HumanProperties::getRandomSkin(c.category)];
        // Equal counts here, together with the membership check in the loop, mean that no outcome
        // is missing and none is foreign.
        EXPECT_EQ(seen.size(), c.outcomes.size()) << static_cast<int>(c.category);
        for (const auto& [skin, n] : seen) {
            EXPECT_TRUE(c.outcomes.count(skin)) << enumName(skin);
            float share = static_cast<float>(n) / draws;
            // With five outcomes the expected share is 0.2, so each skin must come up in roughly
            // 300 to 500 of the 2000 draws; with two it is 900 to 1100.
            EXPECT_NEAR(share, 1.0f / static_cast<float>(c.outcomes.size()), 0.05f) << enumName(skin) << ": equally likely";
        }
    }
}

TEST(HumanTemplates, FigureTemplatesCarryTheWholeFigure) {
    registerContent();
    struct Case {
        const char* path;
        Skins shown;
    } cases[] = {{kPlayerFigureTemplate, Skins::MERC_BLACK},
                 {"PREFABS/Characters/Humans/human_default", Skins::SOLDIER_WHITE}};
    for (const Case& c : cases) {
        // Each template gets an engine of its own. It is declared before the figure's reference,
        // so it is destroyed after it.
        vk::Engine engine;
        vk::Ref<vk::GameObject> fig = vk::Resources::instantiate(c.path);
        ASSERT_TRUE(fig) << c.path;
        auto* props = fig->getComponent<HumanProperties>();
        auto* holder = fig->getComponent<HumanWeaponHolder>();
        auto* animator = fig->getComponent<vk::Animator>();
        ASSERT_TRUE(props && holder && animator) << c.path;
        ASSERT_EQ(props->skinList.size(), static_cast<size_t>(HumanProperties::kNumSkins));
        for (int i = 0; i < HumanProperties::kNumSkins; ++i)
            EXPECT_EQ(props->skinList[static_cast<size_t>(i)]->activeSelf(), skinAt(i) == c.shown) << c.path << " " << i;
        for (Weapons w : {Weapons::MELEE_1, Weapons::PISTOL, Weapons::ASSAULT_RIFLE, Weapons::GRENADE, Weapons::RPG,
                          Weapons::SNIPER, Weapons::MINI_GUN}) {
            Weapon* model = holder->getWeapon(w);
            ASSERT_NE(model, nullptr) << enumName(w);
            EXPECT_FALSE(model->gameObject().activeSelf()) << enumName(w) << ": hidden until equipped";
            EXPECT_EQ(model->hasSpecialAmmo, w == Weapons::RPG || w == Weapons::SNIPER) << enumName(w);
        }
        // A value without a model of its own answers with the knife.
        EXPECT_EQ(holder->getWeapon(Weapons::NO_WEAPON), holder->getWeapon(Weapons::MELEE_1));
        ASSERT_EQ(holder->allWeapons.size(), 7u);
        // Equipping must show the chosen model and hide the others, which the loop checks by
        // comparing each model's own type with the RPG.
        holder->setupWeapon(Weapons::RPG);
        for (const vk::Ref<vk::GameObject>& ref : holder->allWeapons) {
            Weapon* w = ref->getComponent<Weapon>();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(ref->activeSelf(), w->weaponType == Weapons::RPG) << enumName(w->weaponType);
        }
        // Here NO_WEAPON behaves unlike in getWeapon: the lookup answers with the knife, but
        // equipping it must leave the knife hidden along with the rest.
        holder->setupWeapon(Weapons::NO_WEAPON);
        for (const vk::Ref<vk::GameObject>& ref : holder->allWeapons) EXPECT_FALSE(ref->activeSelf());

        // Every joint the clips animate is there: none is skipped at binding.
        engine.runFrames(1);
        EXPECT_EQ(animator->boundJointCount(), static_cast<int>(animator->controller()->jointPaths().size())) << c.path;
        for (const char* part : {"Hips/Pelvis_M", "Hips/Spine/Chest/Neck/Head/HeadMesh",
                                 "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand/HandMesh",
                                 "Hips/RightUpperLeg/RightLowerLeg/RightFoot/FootMesh"})
            EXPECT_NE(fig->transform().find(part), nullptr) << part;
    }
}
