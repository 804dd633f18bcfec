/*
 * Builds a whole human figure out of primitives: a tree of joints, the meshes hung on them, seven
 * weapons, sounds, skin entries and an animator. Primitives are merged into one mesh per part,
 * once for the whole program, and figures share those meshes and two materials. Body parts take
 * their colour from a palette texture through their uv, weapons from their vertex colours.
 * buildHumanFigure makes the joints first, since parts and weapons need a parent, and calls
 * HumanSkin::dress only when every part and skin entry exists.
 */
#include "combat/HumanFigure.h"

#include <array>
#include <initializer_list>
#include <vector>

#include "combat/HumanFigureAnimations.h"
#include "combat/HumanFigureRig.h"
#include "combat/HumanSkin.h"
#include "combat/HumanSkinPalette.h"
#include "combat/GunPart.h"
#include "audio/TemplateClips.h"
#include "combat/HumanWeaponHolder.h"
#include "combat/Weapon.h"
#include "platform/audio/audio_clip.h"
#include "platform//anim/animator.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace {

using namespace figure_rig;
using human_skins::Slot;
using vk::MeshPtr;
using vk::Vec3;
namespace mk = vk::meshkit;

// One primitive of a composed part: where it sits in the part and what it
// is painted with (a palette slot for the body, a fixed colour for guns).
struct Piece {
    // Must not be null, since compose dereferences it unchecked.
    MeshPtr mesh;
    Vec3 at{0.0f};
    // In degrees, applied about the piece's own centre before it is moved to `at`. 90 about X lays
    // an upright cylinder along Z, as the gun tubes need.
    Vec3 euler{0.0f};
    Slot slot = human_skins::kJacket;
    uint32_t colour = 0;  // used by coloured parts only
};

// Bakes the pieces into a single mesh, so a part costs one renderer however many primitives it
// has. The source meshes are only read.
MeshPtr compose(const char* name, std::initializer_list<Piece> pieces, bool paletted) {
    auto out = std::make_shared<vk::Mesh>();
    out->name = name;
    for (const Piece& p : pieces) {
        vk::Quat q = vk::math::euler(p.euler);
        // Indices count from the start of their own piece, so they are shifted by the vertices
        // already stored: after a first piece of 24 vertices, index 3 of the second becomes 27.
        auto base = static_cast<uint32_t>(out->vertices.size());
        const vk::Mesh& m = *p.mesh;
        // Every vertex of a piece gets the same uv and so a single palette colour, with white
        // vertices that leave it untinted. Without a palette the uv is unused filler and the
        // vertex colour carries the paint.
        vk::Vec2 uv = paletted ? human_skins::slotUv(p.slot) : vk::Vec2(0.0f);
        vk::Color colour = paletted ? vk::Color::white() : vk::hexColor(p.colour);
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            out->vertices.push_back(p.at + q * m.vertices[i]);
            // A vertex without a normal gets a plain up vector, which keeps the normals as long as
            // the vertex array.
            out->normals.push_back(i < m.normals.size() ? q * m.normals[i] : Vec3(0.0f, 1.0f, 0.0f));
            out->colors.push_back(colour);
            out->uv.push_back(uv);
        }
        for (uint32_t t : m.triangles) out->triangles.push_back(base + t);
    }
    // Has to follow the loop, because the bounds come from the finished vertices.
    out->recalculateBounds();
    out->markModified();
    return out;
}

MeshPtr body(const char* name, std::initializer_list<Piece> pieces) { return compose(name, pieces, true); }
MeshPtr gun(const char* name, std::initializer_list<Piece> pieces) { return compose(name, pieces, false); }

MeshPtr box(float x, float y, float z) { return mk::box({x, y, z}); }
MeshPtr cyl(float r, float h, int segments = 10) { return mk::cylinder(r, h, segments); }

// Body pieces name a slot rather than a colour, which is why one mesh can serve every skin.
Piece at(MeshPtr m, Vec3 where, Slot slot, Vec3 euler = Vec3(0.0f)) { return {std::move(m), where, euler, slot, 0}; }
// The slot is only a filler here; compose reads the colour instead when the part is not paletted.
Piece tinted(MeshPtr m, Vec3 where, uint32_t colour, Vec3 euler = Vec3(0.0f)) {
    return {std::move(m), where, euler, human_skins::kJacket, colour};
}

using namespace human_skins;

// These are baked into the weapons' vertex colours, so a figure's skin has no influence on them.
constexpr uint32_t kMetal = 0x2e3235, kMetalLight = 0x5a6066, kWood = 0x6b4a2a, kOlive = 0x55603a,
                   kSteel = 0xc8ccd0, kBlack = 0x151515;

// Every figure of every skin shares these, so a crowd draws in one batch
// per part.
struct Meshes {
    // The pairs ending in M and F are the male and female builds; the other parts fit both.
    MeshPtr head, neck, chestM, chestF, abdomenM, abdomenF, pelvisM, pelvisF, vestM, vestF, backpack, ponytail;
    MeshPtr upperArm, lowerArm, hand, upperLeg, lowerLeg, foot;
    // Indexed by the value of Headgear, the same index buildHumanFigure uses to name the parts.
    std::array<MeshPtr, kHeadgearCount> headgear;
    MeshPtr knife, pistol, grenade, rifle, sniper, rpg, minigun, minigunBarrel;
};

// Positions are in the head joint's frame, with +Y up and +Z towards the face. Each entry is
// stored under its own enum value, so a new Headgear needs a block here or its mesh pointer stays
// null.
std::array<MeshPtr, kHeadgearCount> headgearMeshes() {
    std::array<MeshPtr, kHeadgearCount> h;
    // The five pieces shared by both soldier helmets: shell, crown, rim and two side straps. The
    // callers pick them out by index, so a piece added here must be added to both lists as well.
    auto helmetShell = [](Slot rim) {
        return std::vector<Piece>{at(cyl(0.135f, 0.09f), {0, 0.215f, 0}, kHelmet),
                                  at(mk::cone(0.135f, 0.075f, 10), {0, 0.297f, 0}, kHelmet),
                                  at(cyl(0.152f, 0.025f), {0, 0.175f, 0}, rim),
                                  at(box(0.012f, 0.13f, 0.02f), {-0.104f, 0.11f, 0.03f}, kGear),
                                  at(box(0.012f, 0.13f, 0.02f), {0.104f, 0.11f, 0.03f}, kGear)};
    };
    {
        auto p = helmetShell(kHelmetAccent);
        h[static_cast<int>(Headgear::HELMET)] =
            body("Helmet", {p[0], p[1], p[2], p[3], p[4], at(box(0.17f, 0.02f, 0.02f), {0, 0.23f, 0.133f}, kHelmetAccent)});
    }
    {
        // The rim takes the helmet's own colour, leaving the emblems to stand out. Each cross is
        // two bars, on the front and both sides, centred at 0.137 so that they show outside the
        // shell's radius of 0.135.
        auto p = helmetShell(kHelmet);
        h[static_cast<int>(Headgear::MEDIC_HELMET)] =
            body("MedicHelmet", {p[0], p[1], p[2], p[3], p[4],
                                 at(box(0.075f, 0.022f, 0.012f), {0, 0.225f, 0.137f}, kEmblem),
                                 at(box(0.022f, 0.075f, 0.012f), {0, 0.225f, 0.137f}, kEmblem),
                                 at(box(0.012f, 0.022f, 0.065f), {-0.137f, 0.225f, 0}, kEmblem),
                                 at(box(0.012f, 0.065f, 0.022f), {-0.137f, 0.225f, 0}, kEmblem),
                                 at(box(0.012f, 0.022f, 0.065f), {0.137f, 0.225f, 0}, kEmblem),
                                 at(box(0.012f, 0.065f, 0.022f), {0.137f, 0.225f, 0}, kEmblem)});
    }
    h[static_cast<int>(Headgear::TACTICAL)] =
        body("TacticalHelmet", {at(cyl(0.13f, 0.08f, 8), {0, 0.215f, 0}, kHelmet),
                                at(box(0.23f, 0.06f, 0.25f), {0, 0.275f, -0.005f}, kHelmet),
                                at(box(0.2f, 0.05f, 0.035f), {0, 0.205f, 0.125f}, kHelmetAccent),
                                at(box(0.045f, 0.075f, 0.075f), {-0.118f, 0.13f, 0}, kGear),
                                at(box(0.045f, 0.075f, 0.075f), {0.118f, 0.13f, 0}, kGear)});
    // The top is shifted 0.02 to one side and tilted 12 degrees for the slouch, while the band
    // under it stays level.
    h[static_cast<int>(Headgear::BERET)] =
        body("Beret", {at(cyl(0.128f, 0.05f), {0.02f, 0.252f, -0.005f}, kHelmet, {0, 0, -12}),
                       at(cyl(0.108f, 0.022f), {0, 0.228f, 0}, kHelmetAccent),
                       at(box(0.035f, 0.035f, 0.012f), {-0.06f, 0.245f, 0.112f}, kEmblem)});
    // The dark strip sits at height 0.14 and depth 0.112, just in front of the eyes at 0.135 and
    // 0.106, and is wide enough to cover both.
    h[static_cast<int>(Headgear::CAP)] =
        body("Cap", {at(cyl(0.114f, 0.075f), {0, 0.245f, 0}, kHelmet),
                     at(box(0.17f, 0.016f, 0.12f), {0, 0.214f, 0.14f}, kHelmetAccent),
                     at(box(0.17f, 0.036f, 0.014f), {0, 0.14f, 0.112f}, kDark)});
    // The emblem's depth follows from the crown: its centre at 0.012 plus its radius of 0.148
    // gives 0.16, the front edge. Changing the crown means moving the emblem.
    h[static_cast<int>(Headgear::PEAKED_CAP)] =
        body("PeakedCap", {at(cyl(0.118f, 0.05f), {0, 0.232f, 0}, kHelmet),
                           at(cyl(0.148f, 0.045f, 12), {0, 0.277f, 0.012f}, kHelmet),
                           at(box(0.16f, 0.016f, 0.09f), {0, 0.212f, 0.13f}, kHelmetAccent),
                           at(box(0.045f, 0.038f, 0.012f), {0, 0.265f, 0.16f}, kEmblem)});
    h[static_cast<int>(Headgear::FUR_HAT)] =
        body("FurHat", {at(cyl(0.14f, 0.13f), {0, 0.27f, 0}, kHelmet),
                        at(box(0.21f, 0.055f, 0.035f), {0, 0.245f, 0.13f}, kHelmetAccent),
                        at(box(0.035f, 0.12f, 0.13f), {-0.12f, 0.165f, 0}, kHelmet),
                        at(box(0.035f, 0.12f, 0.13f), {0.12f, 0.165f, 0}, kHelmet),
                        at(box(0.035f, 0.035f, 0.012f), {0, 0.25f, 0.153f}, kEmblem)});
    // The main box is larger than the head's 0.2 by 0.23 by 0.21 on every axis, so it swallows the
    // face, and the box in front of it covers the nose.
    h[static_cast<int>(Headgear::GAS_MASK)] =
        body("GasMask", {at(box(0.235f, 0.27f, 0.24f), {0, 0.13f, -0.005f}, kHelmet),
                         at(box(0.17f, 0.13f, 0.06f), {0, 0.1f, 0.135f}, kGear),
                         at(box(0.055f, 0.045f, 0.012f), {-0.045f, 0.135f, 0.168f}, kHelmetAccent),
                         at(box(0.055f, 0.045f, 0.012f), {0.045f, 0.135f, 0.168f}, kHelmetAccent),
                         at(cyl(0.042f, 0.07f, 8), {0, 0.05f, 0.18f}, kGear, {90, 0, 0})});
    h[static_cast<int>(Headgear::BOMB_HELMET)] =
        body("BombHelmet", {at(box(0.3f, 0.32f, 0.3f), {0, 0.13f, 0}, kHelmet),
                            at(box(0.22f, 0.12f, 0.02f), {0, 0.15f, 0.152f}, kHelmetAccent),
                            at(cyl(0.17f, 0.07f, 8), {0, -0.02f, 0}, kHelmet)});
    return h;
}

// Each part is modelled around the joint it will hang from, so its coordinates are offsets from
// that joint and turning the joint swings the part about the right point.
Meshes makeMeshes() {
    Meshes m;
    // The hair is slightly wider than the head, 0.212 against 0.2, because surfaces lying in the
    // same plane would flicker.
    m.head = body("Head", {at(box(0.2f, 0.23f, 0.21f), {0, 0.12f, 0}, kFace),
                           at(box(0.212f, 0.13f, 0.1f), {0, 0.165f, -0.06f}, kHair),
                           at(box(0.212f, 0.04f, 0.222f), {0, 0.24f, 0}, kHair),
                           at(box(0.036f, 0.03f, 0.012f), {-0.046f, 0.135f, 0.106f}, kDark),
                           at(box(0.036f, 0.03f, 0.012f), {0.046f, 0.135f, 0.106f}, kDark),
                           at(box(0.032f, 0.05f, 0.035f), {0, 0.1f, 0.114f}, kFace),
                           at(box(0.022f, 0.05f, 0.04f), {-0.108f, 0.12f, 0}, kFace),
                           at(box(0.022f, 0.05f, 0.04f), {0.108f, 0.12f, 0}, kFace)});
    m.neck = body("Neck", {at(cyl(0.055f, 0.12f, 6), {0, 0.01f, 0}, kSkin)});
    m.chestM = body("ChestM", {at(box(0.4f, 0.29f, 0.23f), {0, 0.12f, 0}, kJacket),
                               at(box(0.17f, 0.045f, 0.16f), {0, 0.28f, -0.005f}, kJacket)});
    m.chestF = body("ChestF", {at(box(0.34f, 0.28f, 0.2f), {0, 0.12f, 0}, kJacket),
                               at(box(0.26f, 0.1f, 0.06f), {0, 0.13f, 0.1f}, kJacket),
                               at(box(0.15f, 0.04f, 0.14f), {0, 0.275f, -0.005f}, kJacket)});
    m.abdomenM = body("AbdomenM", {at(box(0.33f, 0.21f, 0.2f), {0, 0.1f, 0}, kJacket)});
    m.abdomenF = body("AbdomenF", {at(box(0.27f, 0.21f, 0.18f), {0, 0.1f, 0}, kJacket)});
    // The belt is a little wider and deeper than the hips, so it shows all the way round.
    m.pelvisM = body("PelvisM", {at(box(0.33f, 0.17f, 0.21f), {0, -0.02f, 0}, kTrousers),
                                 at(box(0.345f, 0.045f, 0.22f), {0, 0.06f, 0}, kGear)});
    m.pelvisF = body("PelvisF", {at(box(0.36f, 0.17f, 0.22f), {0, -0.02f, 0}, kTrousers),
                                 at(box(0.33f, 0.04f, 0.215f), {0, 0.06f, 0}, kGear)});
    // At 0.42 by 0.26 the vest encloses the 0.4 by 0.23 chest, so it can be worn over it without
    // the jacket showing through its front or sides.
    m.vestM = body("VestM", {at(box(0.42f, 0.22f, 0.26f), {0, 0.1f, 0}, kGear),
                             at(box(0.09f, 0.075f, 0.04f), {-0.1f, 0.03f, 0.145f}, kGear),
                             at(box(0.09f, 0.075f, 0.04f), {0.1f, 0.03f, 0.145f}, kGear)});
    m.vestF = body("VestF", {at(box(0.36f, 0.2f, 0.235f), {0, 0.1f, 0.005f}, kGear),
                             at(box(0.08f, 0.07f, 0.04f), {-0.085f, 0.03f, 0.135f}, kGear),
                             at(box(0.08f, 0.07f, 0.04f), {0.085f, 0.03f, 0.135f}, kGear)});
    m.backpack = body("Backpack", {at(cyl(0.065f, 0.3f, 8), {-0.075f, 0.1f, -0.18f}, kHelmet),
                                   at(cyl(0.065f, 0.3f, 8), {0.075f, 0.1f, -0.18f}, kHelmet),
                                   at(box(0.26f, 0.05f, 0.06f), {0, 0.2f, -0.14f}, kGear)});
    m.ponytail = body("Ponytail", {at(box(0.075f, 0.17f, 0.06f), {0, 0.1f, -0.13f}, kHair, {-12, 0, 0}),
                                   at(box(0.05f, 0.03f, 0.04f), {0, 0.18f, -0.115f}, kGear)});
    // Limbs hang down from their joint. This box runs from 0.02 above the shoulder to 0.27 below
    // it, and the small overlap hides the gap when the arm turns.
    m.upperArm = body("UpperArm", {at(box(0.105f, 0.29f, 0.115f), {0, -0.125f, 0}, kJacket)});
    m.lowerArm = body("LowerArm", {at(box(0.088f, 0.25f, 0.098f), {0, -0.12f, 0}, kSleeve)});
    m.hand = body("Hand", {at(box(0.08f, 0.1f, 0.092f), {0, -0.05f, 0}, kGloves),
                           at(box(0.03f, 0.05f, 0.03f), {0, -0.03f, 0.055f}, kGloves)});
    m.upperLeg = body("UpperLeg", {at(box(0.15f, 0.43f, 0.16f), {0, -0.2f, 0}, kTrousers)});
    // The boot's shaft belongs to the shin, so it bends with the knee, while the boot's toe and
    // sole are in the foot.
    m.lowerLeg = body("LowerLeg", {at(box(0.128f, 0.3f, 0.138f), {0, -0.15f, 0}, kTrousers),
                                   at(box(0.138f, 0.14f, 0.148f), {0, -0.35f, 0}, kBoots)});
    // The box is centred 0.05 ahead of the ankle so that the toes stick out further than the heel.
    m.foot = body("Foot", {at(box(0.13f, 0.09f, 0.25f), {0, -0.02f, 0.05f}, kBoots),
                           at(box(0.136f, 0.022f, 0.256f), {0, -0.066f, 0.05f}, kDark)});
    m.headgear = headgearMeshes();

    // Hand weapons extend down -Y from the fist, in line with the forearm, so they need no turn of
    // their own when attached.
    m.knife = gun("Knife", {tinted(box(0.014f, 0.17f, 0.032f), {0, -0.15f, 0.02f}, kSteel),
                            tinted(box(0.028f, 0.07f, 0.034f), {0, -0.05f, 0.02f}, kBlack)});
    m.pistol = gun("Pistol", {tinted(box(0.036f, 0.17f, 0.05f), {0, -0.1f, 0.015f}, kMetal),
                              tinted(box(0.032f, 0.05f, 0.08f), {0, -0.04f, -0.025f}, kBlack)});
    m.grenade = gun("Grenade", {tinted(mk::icosphere(0.045f, 1), {0, -0.07f, 0.02f}, kOlive),
                                tinted(box(0.02f, 0.03f, 0.02f), {0, -0.02f, 0.02f}, kMetalLight)});
    // Long guns lie along +Z with the stock behind the origin. Moving a barrel's end means
    // changing its muzzle point in muzzleOf too.
    m.rifle = gun("Rifle", {tinted(box(0.05f, 0.085f, 0.19f), {0, -0.02f, -0.1f}, kWood),
                            tinted(box(0.056f, 0.085f, 0.3f), {0, 0, 0.12f}, kMetal),
                            tinted(box(0.042f, 0.11f, 0.05f), {0, -0.085f, 0.13f}, kMetal, {12, 0, 0}),
                            tinted(box(0.066f, 0.065f, 0.15f), {0, 0, 0.33f}, kWood),
                            tinted(box(0.026f, 0.026f, 0.2f), {0, 0.012f, 0.5f}, kMetal),
                            tinted(box(0.02f, 0.035f, 0.03f), {0, 0.058f, 0.22f}, kMetalLight)});
    m.sniper = gun("Sniper", {tinted(box(0.05f, 0.09f, 0.2f), {0, -0.02f, -0.1f}, kOlive),
                              tinted(box(0.056f, 0.08f, 0.32f), {0, 0, 0.14f}, kMetal),
                              tinted(box(0.024f, 0.024f, 0.4f), {0, 0.012f, 0.5f}, kMetal),
                              tinted(cyl(0.028f, 0.22f, 8), {0, 0.075f, 0.14f}, kBlack, {90, 0, 0}),
                              tinted(box(0.03f, 0.09f, 0.04f), {0, -0.08f, 0.1f}, kMetal)});
    m.rpg = gun("Rpg", {tinted(cyl(0.045f, 0.9f, 8), {0, 0, 0.05f}, kOlive, {90, 0, 0}),
                        tinted(mk::cone(0.075f, 0.18f, 8), {0, 0, 0.58f}, 0x3c4a2a, {90, 0, 0}),
                        tinted(box(0.03f, 0.09f, 0.04f), {0, -0.075f, 0.06f}, kBlack),
                        tinted(box(0.03f, 0.08f, 0.04f), {0, -0.07f, 0.3f}, kBlack),
                        tinted(box(0.02f, 0.05f, 0.04f), {-0.055f, 0.03f, 0.12f}, kMetal)});
    m.minigun = gun("MiniGun", {tinted(box(0.12f, 0.12f, 0.24f), {0, 0, 0.02f}, kMetal),
                                tinted(box(0.03f, 0.06f, 0.1f), {0, 0.09f, 0.2f}, kBlack),
                                tinted(box(0.1f, 0.13f, 0.13f), {-0.1f, -0.04f, 0}, kOlive)});
    // The barrel cluster turns about its own axis (GunPart), so it is a part
    // of its own centred on that axis.
    m.minigunBarrel = gun("MiniGunBarrel", {tinted(cyl(0.06f, 0.46f, 6), {0, 0, 0}, kMetalLight, {90, 0, 0}),
                                            tinted(cyl(0.07f, 0.04f, 6), {0, 0, 0.2f}, kMetal, {90, 0, 0}),
                                            tinted(box(0.018f, 0.018f, 0.44f), {0.04f, 0, 0}, kMetal),
                                            tinted(box(0.018f, 0.018f, 0.44f), {-0.04f, 0, 0}, kMetal)});
    return m;
}

// Built on the first call and kept until the program ends. Everything that uses these meshes
// shares them, so altering one would alter every figure.
const Meshes& meshes() {
    static const Meshes m = makeMeshes();
    return m;
}

// The figures' shared material: white, painted by the palette texture.
vk::MaterialPtr figureMaterial() {
    static vk::MaterialPtr material;
    vk::ImageStore::Id palette = paletteTexture();
    // The material is made again only when the palette texture's id changes. Otherwise each call
    // returns the same one, which the shared batches depend on.
    if (!material || material->mainTexture != palette) {
        material = vk::makeMaterial("HumanFigure", vk::Color::white());
        material->mainTexture = palette;
    }
    return material;
}

vk::MaterialPtr weaponMaterial() {
    // White, so that the colours baked into the weapon meshes come through unchanged.
    static vk::MaterialPtr material = vk::makeMaterial("HumanWeapon", vk::Color::white());
    return material;
}

// A joint is an empty object with no renderer, placed relative to its parent; moving or turning it
// carries along everything below.
vk::Transform& joint(vk::Scene& scene, vk::Transform& parent, const char* name, const Vec3& at) {
    vk::Transform& t = scene.createObject(name, &parent).transform();
    t.setLocalPosition(at);
    return t;
}

// The part stays at its parent's origin unless the caller moves it. Mesh and material are shared,
// not copied for this object.
vk::GameObject& part(vk::Scene& scene, vk::Transform& parent, const char* name, const MeshPtr& mesh,
                     const vk::MaterialPtr& material) {
    vk::GameObject& go = scene.createObject(name, &parent);
    auto* r = go.addComponent<vk::MeshRenderer>();
    r->mesh = mesh;
    r->setSharedMaterial(material);
    return go;
}

// Where each gun's shots leave it, in the model's own frame: hand guns hang
// from the fist pointing down the forearm, long guns point along +Z.
Vec3 muzzleOf(PlayerCharacter::HumanWeapons type) {
    using W = PlayerCharacter::HumanWeapons;
    // Each point lies just beyond the end of the modelled barrel. The rifle's barrel box is
    // centred at 0.5 and is 0.2 long, so it ends at 0.6 and the muzzle is at 0.61; the minigun's
    // cluster ends at 0.35 + 0.23 = 0.58, with its muzzle at 0.59.
    switch (type) {
        case W::PISTOL: return {0.0f, -0.19f, 0.015f};
        case W::ASSAULT_RIFLE: return {0.0f, 0.012f, 0.61f};
        case W::SNIPER: return {0.0f, 0.012f, 0.71f};
        case W::RPG: return {0.0f, 0.0f, 0.68f};
        case W::MINI_GUN: return {0.0f, 0.0f, 0.59f};
        default: return Vec3(0.0f);
    }
}

// How near a knife man comes before he strikes.
constexpr float kKnifeReach = 0.55f;

// Decides which models get a muzzle. The RPG counts, as its round also leaves from one; the knife
// and the grenade do not.
bool firesBullets(PlayerCharacter::HumanWeapons type) {
    using W = PlayerCharacter::HumanWeapons;
    return type != W::NO_WEAPON && type != W::MELEE_1 && type != W::GRENADE;
}

// A small muzzle puff, off until the attack plays it.
vk::ParticleSystem& muzzleParticles(vk::Scene& scene, vk::Transform& muzzle) {
    // Created once and shared by every muzzle. Additive and unlit, so the puff brightens what is
    // behind it and looks the same in shadow.
    static vk::MaterialPtr flash = [] {
        vk::MaterialPtr m = vk::makeMaterial("MuzzleFlash", vk::Color::white());
        m->blend = vk::BlendMode::Additive;
        m->unlit = true;
        return m;
    }();
    vk::GameObject& go = scene.createObject("MuzzleParticles", &muzzle);
    auto* ps = go.addComponent<vk::ParticleSystem>();
    ps->startLifetime = {0.05f, 0.1f};
    ps->startSpeed = {0.5f, 1.0f};
    ps->startSize = {0.04f, 0.08f};
    ps->startColor = vk::hexColor(0xffd34a);
    ps->looping = false;
    ps->playOnAwake = false;
    ps->emission.rateOverTime = 0.0f;
    ps->setSharedMaterial(flash);
    return *ps;
}

// The shot (or swing) each weapon model carries; a grenade's sounds are on the grenade.
const char* weaponClip(PlayerCharacter::HumanWeapons type) {
    using W = PlayerCharacter::HumanWeapons;
    // ASSAULT_RIFLE has no case of its own and takes the default.
    switch (type) {
        case W::MELEE_1: return clips::kKnife;
        case W::PISTOL: return clips::kPistol;
        case W::SNIPER: return clips::kSniper;
        case W::RPG: return clips::kRpg;
        case W::MINI_GUN: return clips::kMiniGun;
        case W::GRENADE: return clips::kGrenadeThrow;
        default: return clips::kRifle;
    }
}

// Makes one complete weapon: model, Weapon component, sound and, for those that fire, a muzzle.
// The position and yaw are relative to the parent, and the defaults leave a hand weapon exactly at
// the fist.
Weapon& weaponModel(vk::Scene& scene, vk::Transform& parent, PlayerCharacter::HumanWeapons type, const MeshPtr& mesh,
                    const Vec3& at = Vec3(0.0f), float yaw = 0.0f) {
    // data() is passed on as a C string, so the name has to end in a null, as a string literal
    // does.
    vk::GameObject& go = part(scene, parent, enumName(type).data(), mesh, weaponMaterial());
    go.transform().setLocalPosition(at);
    go.transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
    auto* w = go.addComponent<Weapon>();
    w->weaponType = type;
    w->weaponSound = vk::AudioClip::load(weaponClip(type));
    w->weaponTransform = &go.transform();
    if (firesBullets(type)) {
        // The muzzle is a child of the weapon, so it follows the mount's offset and yaw, and its
        // particles move with it.
        vk::Transform& muzzle = joint(scene, go.transform(), "Muzzle", muzzleOf(type));
        w->bulletSpawnTransforms.emplace_back(&muzzle);
        w->weaponParticles.emplace_back(&muzzleParticles(scene, muzzle));
    }
    // Every weapon starts switched off, so a new figure is empty-handed until one is activated.
    go.setActive(false);
    return *w;
}

}  // namespace

// Joints and parts are made for every variant, whatever the skin; `skin` decides only which entry
// is active and what HumanSkin::dress is given.
vk::GameObject& buildHumanFigure(vk::Scene& scene, const std::string& name, HumanProperties::HumanSkins skin) {
    const Meshes& m = meshes();
    vk::MaterialPtr mat = figureMaterial();
    vk::GameObject& root = scene.createObject(name);
    vk::Transform& r = root.transform();

    // Each joint is the child of the one before, so bending the spine carries chest, neck and head
    // along but leaves the legs, which hang from the hips.
    vk::Transform& hips = joint(scene, r, "Hips", kHipsAt);
    vk::Transform& spine = joint(scene, hips, "Spine", kSpineAt);
    vk::Transform& chest = joint(scene, spine, "Chest", kChestAt);
    vk::Transform& neck = joint(scene, chest, "Neck", kNeckAt);
    vk::Transform& head = joint(scene, neck, "Head", kHeadAt);
    // Male and female builds are both added at the same joint, where they would overlap if shown
    // together.
    part(scene, hips, "Pelvis_M", m.pelvisM, mat);
    part(scene, hips, "Pelvis_F", m.pelvisF, mat);
    part(scene, spine, "Abdomen_M", m.abdomenM, mat);
    part(scene, spine, "Abdomen_F", m.abdomenF, mat);
    part(scene, chest, "Chest_M", m.chestM, mat);
    part(scene, chest, "Chest_F", m.chestF, mat);
    part(scene, chest, "Vest_M", m.vestM, mat);
    part(scene, chest, "Vest_F", m.vestF, mat);
    part(scene, chest, "Backpack", m.backpack, mat);
    part(scene, neck, "NeckMesh", m.neck, mat);
    part(scene, head, "HeadMesh", m.head, mat);
    part(scene, head, "Ponytail", m.ponytail, mat);
    // All headgear goes on the head under a name made of the prefix and headgearName, so two kinds
    // must not share a name.
    for (int i = 0; i < kHeadgearCount; ++i) {
        std::string hg = std::string("Headgear_") + headgearName(static_cast<Headgear>(i));
        part(scene, head, hg.c_str(), m.headgear[static_cast<size_t>(i)], mat);
    }

    vk::Transform* hands[2] = {nullptr, nullptr};
    for (int side = 0; side < 2; ++side) {
        // The left side is -X and the right +X. Only the sideways offsets are mirrored; both sides
        // use the same meshes.
        float s = side == 0 ? -1.0f : 1.0f;
        const char* names[] = {side == 0 ? "LeftUpperArm" : "RightUpperArm", side == 0 ? "LeftLowerArm" : "RightLowerArm",
                               side == 0 ? "LeftHand" : "RightHand"};
        // Each joint lies one bone length below the last, so the elbow is kUpperArm under the
        // shoulder and the wrist kLowerArm under the elbow.
        vk::Transform& upper = joint(scene, chest, names[0], {s * kShoulderX, kShoulderY, 0.0f});
        vk::Transform& lower = joint(scene, upper, names[1], {0.0f, -kUpperArm, 0.0f});
        vk::Transform& hand = joint(scene, lower, names[2], {0.0f, -kLowerArm, 0.0f});
        part(scene, upper, "UpperArmMesh", m.upperArm, mat);
        part(scene, lower, "LowerArmMesh", m.lowerArm, mat);
        part(scene, hand, "HandMesh", m.hand, mat);
        // Kept for the weapons further down: index 1, the right hand, becomes the fist.
        hands[side] = &hand;

        const char* legs[] = {side == 0 ? "LeftUpperLeg" : "RightUpperLeg", side == 0 ? "LeftLowerLeg" : "RightLowerLeg",
                              side == 0 ? "LeftFoot" : "RightFoot"};
        // The legs branch off the hips rather than the spine, so they keep their place when the
        // upper body leans.
        vk::Transform& thigh = joint(scene, hips, legs[0], kUpperLegAt + Vec3(s * kLegX, 0.0f, 0.0f));
        vk::Transform& shin = joint(scene, thigh, legs[1], {0.0f, -kUpperLeg, 0.0f});
        vk::Transform& foot = joint(scene, shin, legs[2], {0.0f, -kLowerLeg, 0.0f});
        part(scene, thigh, "UpperLegMesh", m.upperLeg, mat);
        part(scene, shin, "LowerLegMesh", m.lowerLeg, mat);
        part(scene, foot, "FootMesh", m.foot, mat);
    }

    // Hand weapons hang from the right fist along the forearm; long guns sit
    // on the chest where their weapon pose puts the hands.
    using W = PlayerCharacter::HumanWeapons;
    auto* holder = root.addComponent<HumanWeaponHolder>();
    vk::Transform& fist = *hands[1];
    Weapon& knife = weaponModel(scene, fist, W::MELEE_1, m.knife);
    Weapon& pistol = weaponModel(scene, fist, W::PISTOL, m.pistol);
    Weapon& grenade = weaponModel(scene, fist, W::GRENADE, m.grenade);
    // As children of the chest, the long guns follow its turns and not those of the arms. The
    // mounts hold position and yaw, and must agree with the weapon poses or the hands will miss
    // the gun.
    Weapon& rifle = weaponModel(scene, chest, W::ASSAULT_RIFLE, m.rifle, kRifleMount.at, kRifleMount.yaw);
    Weapon& sniper = weaponModel(scene, chest, W::SNIPER, m.sniper, kSniperMount.at, kSniperMount.yaw);
    Weapon& rpg = weaponModel(scene, chest, W::RPG, m.rpg, kRpgMount.at, kRpgMount.yaw);
    Weapon& minigun = weaponModel(scene, chest, W::MINI_GUN, m.minigun, kMiniGunMount.at, kMiniGunMount.yaw);
    // Being a child of the minigun, the barrel is hidden and shown together with it.
    vk::GameObject& barrel = part(scene, minigun.transform(), "Barrel", m.minigunBarrel, weaponMaterial());
    // The cluster is 0.46 long, so from 0.35 it spans 0.12 to 0.58. The housing ends at 0.14, and
    // the 0.02 of overlap leaves no gap between them.
    barrel.transform().setLocalPosition({0.0f, 0.0f, 0.35f});
    barrel.addComponent<GunPart>()->weaponType = W::MINI_GUN;
    holder->melee_1 = &knife.gameObject();
    holder->pistol = &pistol.gameObject();
    holder->grenade_1 = &grenade.gameObject();
    holder->assaultRifle = &rifle.gameObject();
    holder->sniper = &sniper.gameObject();
    holder->rpg = &rpg.gameObject();
    holder->miniGun = &minigun.gameObject();
    // The list holds the same seven objects as the named fields above, so a new weapon has to be
    // entered in both.
    for (Weapon* w : {&knife, &pistol, &grenade, &rifle, &sniper, &rpg, &minigun}) holder->allWeapons.emplace_back(&w->gameObject());
    // Sets only what differs by type. A pistol, rifle or minigun falls to the default case and
    // keeps the values Weapon starts with.
    for (Weapon* w : {&knife, &pistol, &grenade, &rifle, &sniper, &rpg, &minigun}) {
        switch (w->weaponType) {
            case W::MELEE_1:
                // The stroke reaches 0.275 + 0.33 = 0.605, so an enemy that closes to 0.55 has
                // 0.055 to spare.
                w->weaponBulletType = Weapon::WeaponType::MELEE;
                // A knife engages where its stroke reaches (the strike sweeps
                // 0.33 round a point 0.275 ahead): from the default 3 an enemy
                // would stop short and stab the air.
                w->weaponVisionRange = kKnifeReach;
                break;
            case W::GRENADE: w->weaponBulletType = Weapon::WeaponType::AOE; break;
            case W::RPG:
                // The RPG and the sniper rifle both use special ammunition, but only the RPG also
                // changes its bullet type.
                w->hasSpecialAmmo = true;
                w->bulletType = PlayerCharacter::BulletTypes::BULLET_SHELL_RPG;
                break;
            case W::SNIPER: w->hasSpecialAmmo = true; break;
            default: break;
        }
    }

    // Both male and female voices are loaded, whatever the skin, so a later change of skin needs
    // no loading here.
    auto* props = root.addComponent<HumanProperties>();
    for (const char* c : clips::kMaleDeath) props->maleDeathSounds.push_back(vk::AudioClip::load(c));
    for (const char* c : clips::kMaleDamage) props->maleDamageSounds.push_back(vk::AudioClip::load(c));
    for (const char* c : clips::kFemaleDeath) props->femaleDeathSounds.push_back(vk::AudioClip::load(c));
    for (const char* c : clips::kFemaleDamage) props->femaleDamageSounds.push_back(vk::AudioClip::load(c));
    props->splatSound = vk::AudioClip::load(clips::kSplat);
    // One child per skin, made in enum order, so an entry's place in skinList equals its enum
    // value. This relies on the skins being numbered from 0 to kNumSkins - 1 without gaps.
    for (int i = 0; i < HumanProperties::kNumSkins; ++i) {
        auto s = static_cast<HumanProperties::HumanSkins>(i);
        vk::GameObject& entry = scene.createObject(std::string(enumName(s)), &r);
        entry.addComponent<HumanSkin>()->skin = s;
        // Exactly the entry of the requested skin is left active.
        entry.setActive(s == skin);
        props->skinList.push_back(&entry);
    }
    // Has to come after the parts, headgear and skin entries, which must exist before the figure
    // can be dressed.
    HumanSkin::dress(root, skin);

    // The animator sits on the root, above every joint it has to move. HumanAnimator::setup
    // searches for it from its own object downwards, so that object must be this root or an
    // ancestor.
    auto* animator = root.addComponent<vk::Animator>();
    animator->setController(humanFigureController());
    return root;
}
