/*
 * Builds what a player can pick up, along with the crate that drops supplies, and registers each
 * builder under its path. The Item template is a shell with trigger, target ring, sparkle, sounds
 * and alert light but no model of its own; weapons, powers, ammunition, armour and the remaining
 * kinds are separate model templates. Coins and supply crates are complete objects with their own
 * colliders. Tables of looks drive both the registration and the list of paths, so a new power or
 * kind added to its table shows up in both, while the weapon count is written out in each.
 */
#include "content/prefabs/item_prefabs.h"

#include <array>
#include <functional>

#include "audio/TemplateClips.h"
#include "combat/Coin.h"
#include "combat/Item.h"
#include "combat/ItemHitbox.h"
#include "combat/ObstacleHitbox.h"
#include "combat/PowerItem.h"
#include "content/prefabs/level_prefabs.h"
#include "content/prefabs/mesh_cache.h"
#include "planets/AlignWithSurface.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/render/light.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "ui/TargetCircle.h"
#include "visuals/ExplosionEffect.h"

namespace {

using vk::Color;
using vk::Vec3;
using vk::hexColor;
using P = ItemEnums::ArcadePowerType;
using T = ItemEnums::ItemType;

// Gunmetal for the weapons, brass for coins and ammunition, the supply
// crate in a signal orange that reads against the meadow from across the
// planet, each power in its own colour so a player learns them at a glance.
struct Palette {
    Color gun = hexColor(0x3a3d42);
    Color gunLight = hexColor(0x5b6068);
    Color wood = hexColor(0x8a5a32);
    Color olive = hexColor(0x5f6b3a);
    Color brass = hexColor(0xd9a93a);
    Color gold = hexColor(0xf2c230);
    Color goldDark = hexColor(0xc08f16);
    Color vest = hexColor(0x56708a);
    Color supply = hexColor(0xe8781e);
    Color supplyDark = hexColor(0xb35612);
    Color strap = hexColor(0x2f2f33);
};
const Palette kPal;

// The key alone tells meshes apart, so any value that alters the shape or palette has to be
// reflected in it, as the weapon number is below.
vk::MeshPtr cached(const std::string& key, const std::function<vk::MeshPtr()>& make) {
    return cachedMesh("Items", key, make);
}

// One white material, made on first use and handed out again afterwards; the colours of the parts
// come from their mesh palettes.
vk::MaterialPtr plainMaterial() {
    static vk::MaterialPtr m = vk::makeMaterial("Item", Color::white());
    return m;
}

// Power models glow a little, so they stand out from the scenery.
vk::MaterialPtr glowMaterial(const std::string& name, const Color& c) {
    // A new material per call, named by the caller. The emission is 0.45 of the colour, over a
    // white base.
    vk::MaterialPtr m = vk::makeMaterial(name, Color::white());
    m->emissionColor = {c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, 1.0f};
    return m;
}

vk::GameObject& part(vk::GameObject& parent, const char* name, vk::MeshPtr mesh, const Vec3& at,
                     vk::MaterialPtr material = plainMaterial(), const Vec3& euler = Vec3(0.0f)) {
    vk::GameObject& go = parent.scene().createObject(name, &parent.transform());
    go.transform().setLocalPosition(at);
    go.transform().setLocalEulerAngles(euler);
    auto* r = go.addComponent<vk::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->setMaterial(std::move(material));
    return go;
}

// Weapon models lie along +Z, grip down, at the size a soldier carries them;
// the item scales them down to fit beside a coin.
struct WeaponLook {
    // Width, height and length, the length running along +Z.
    Vec3 body;
    // Length of the barrel beyond the front of the body.
    float barrel;
    float barrelRadius;
    bool stock;
    bool wide;  // a launcher's tube or a minigun's drum
};
// Ordered by weapon number: entry 0 is WEAPON_1. The size has to agree with the loops to 5 in
// itemPrefabPaths and registerItemPrefabs.
constexpr std::array<WeaponLook, 5> kWeapons{{
    {{0.12f, 0.2f, 0.45f}, 0.25f, 0.035f, false, false},
    {{0.14f, 0.22f, 0.8f}, 0.45f, 0.03f, true, false},
    {{0.22f, 0.22f, 1.1f}, 0.2f, 0.11f, false, true},
    {{0.12f, 0.18f, 1.0f}, 0.7f, 0.025f, true, false},
    {{0.3f, 0.3f, 0.7f}, 0.55f, 0.12f, false, true},
}};

vk::GameObject* buildWeapon(vk::Scene& scene, int number) {
    // The number must be 1 to 5, as the index is not checked. The mesh lambdas capture w by value,
    // so they hold a copy of the entry.
    const WeaponLook& w = kWeapons[static_cast<size_t>(number - 1)];
    const std::string key = "weapon" + std::to_string(number);
    vk::GameObject& root = scene.createObject("WEAPON_" + std::to_string(number));
    part(root, "Body", cached(key + ".body", [w] { return vk::meshkit::box(w.body, {kPal.gun, kPal.gunLight}); }),
         Vec3(0.0f));
    // A cylinder stands along Y, so 90 degrees about X lays it along Z. Half of body plus barrel
    // puts its rear end on the body's front: for weapon 2, (0.8 + 0.45) / 2 = 0.625, so it runs
    // from 0.4 to 0.85. A wide tube is centred and gets more sides; a thin barrel sits a quarter
    // of the body's height above the middle.
    part(root, "Barrel",
         cached(key + ".barrel", [w] { return vk::meshkit::cylinder(w.barrelRadius, w.barrel, w.wide ? 10 : 6, {kPal.gun}); }),
         {0.0f, w.wide ? 0.0f : w.body.y * 0.25f, (w.body.z + w.barrel) * 0.5f}, plainMaterial(), {90.0f, 0.0f, 0.0f});
    // The centre is 0.08 below the body while the grip is 0.2 high, so about 0.02 of it stays
    // inside and the tilt opens no gap.
    part(root, "Grip", cached(key + ".grip", [w] { return vk::meshkit::box({w.body.x * 0.8f, 0.2f, 0.1f}, {kPal.wood}); }),
         {0.0f, -w.body.y * 0.5f - 0.08f, -w.body.z * 0.15f}, plainMaterial(), {-15.0f, 0.0f, 0.0f});
    // Sunk into the body in the same way: for weapon 2 the stock runs from -0.725 to -0.375, and
    // the body ends at -0.4.
    if (w.stock)
        part(root, "Stock", cached(key + ".stock", [w] { return vk::meshkit::box({w.body.x, 0.18f, 0.35f}, {kPal.wood}); }),
             {0.0f, -0.03f, -w.body.z * 0.5f - 0.15f});
    return &root;
}

// One model per arcade power: a glowing core in the power's colour with a
// token that names it (a plus for health, an hourglass for cooldowns).
struct PowerLook {
    P power;
    Color color;
};
// The enum name of each entry becomes its path, object name and material name. Keep the array size
// equal to the number of rows: slots left over would be value-initialised and registered like the
// rest.
const std::array<PowerLook, 13> kPowers{{
    {P::NONE, hexColor(0xbdbdbd)},
    {P::COMBO_SCORE_INCREASE, hexColor(0xf2c230)},
    {P::COMBO_SCORE_3, hexColor(0xffd34a)},
    {P::FIRE_RATE, hexColor(0xff7a2a)},
    {P::MOVEMENT_SPEED, hexColor(0x5ad1ff)},
    {P::ABILITY_DURATION, hexColor(0x9ad0ff)},
    {P::INVINCIBILITY, hexColor(0xffffff)},
    {P::BIG_BULLETS, hexColor(0xff4fa0)},
    {P::GO_THROUGH_BULLETS, hexColor(0xb07aff)},
    {P::AUTO_AIM, hexColor(0x7aff9a)},
    {P::ENEMY_ABILITY, hexColor(0xff3b3b)},
    {P::HEALTH, hexColor(0xe0452f)},
    {P::COOLDOWNS, hexColor(0x3f8cff)},
}};

// Health, cooldowns and the combo increase have shapes of their own; the other powers share a core
// with a halo and differ only by colour. The shapes are centred at height 0.45, so powers can be
// swapped without a jump.
vk::GameObject* buildPower(vk::Scene& scene, const PowerLook& look) {
    const std::string name(enumName(look.power));
    vk::GameObject& root = scene.createObject(name);
    root.addComponent<PowerItem>();
    vk::MaterialPtr glow = glowMaterial("Power" + name, look.color);
    // Two bars of equal size cross at their centres to form the plus.
    if (look.power == P::HEALTH) {
        part(root, "CrossUp", cached("power.crossUp", [] { return vk::meshkit::box({0.14f, 0.42f, 0.14f}); }),
             {0.0f, 0.45f, 0.0f}, glow);
        part(root, "CrossSide", cached("power.crossSide", [] { return vk::meshkit::box({0.42f, 0.14f, 0.14f}); }),
             {0.0f, 0.45f, 0.0f}, glow);
    } else if (look.power == P::COOLDOWNS) {
        // The upper cone is turned upside down. The origins are 0.22 apart, one cone height, so
        // the tips meet at 0.45 as the waist of the hourglass.
        part(root, "Top", cached("power.glassTop", [] { return vk::meshkit::cone(0.17f, 0.22f, 8); }),
             {0.0f, 0.56f, 0.0f}, glow, {180.0f, 0.0f, 0.0f});
        part(root, "Bottom", cached("power.glassBottom", [] { return vk::meshkit::cone(0.17f, 0.22f, 8); }),
             {0.0f, 0.34f, 0.0f}, glow);
    } else if (look.power == P::COMBO_SCORE_INCREASE) {
        part(root, "Token", cached("power.token", [] { return vk::meshkit::cylinder(0.22f, 0.06f, 12); }),
             {0.0f, 0.45f, 0.0f}, glow, {90.0f, 0.0f, 0.0f});
    } else {
        // Also the fallback for a power added to the table without a branch here, NONE included.
        part(root, "Core", cached("power.core", [] { return vk::meshkit::icosphere(0.2f, 1); }), {0.0f, 0.45f, 0.0f},
             glow);
        part(root, "Halo", cached("power.halo", [] { return vk::meshkit::cylinder(0.3f, 0.02f, 16); }),
             {0.0f, 0.45f, 0.0f}, glow, {20.0f, 0.0f, 0.0f});
    }
    return &root;
}

// Ammunition: a box of brass rounds; armour: a vest; the other kinds a
// plain token in a colour of their own.
vk::GameObject* buildAmmo(vk::Scene& scene) {
    vk::GameObject& root = scene.createObject("AMMO");
    root.addComponent<PowerItem>();
    part(root, "Box", cached("ammo.box", [] { return vk::meshkit::box({0.9f, 0.5f, 0.6f}, {kPal.olive}); }),
         {0.0f, 0.25f, 0.0f});
    // Three rounds at x = -0.25, 0 and 0.25. The box top is at 0.5 and a round is 0.3 high, so a
    // centre at 0.65 stands it on the lid.
    for (int i = 0; i < 3; ++i)
        part(root, "Round", cached("ammo.round", [] { return vk::meshkit::cylinder(0.07f, 0.3f, 6, {kPal.brass}); }),
             {-0.25f + 0.25f * static_cast<float>(i), 0.65f, 0.0f});
    return &root;
}

vk::GameObject* buildArmor(vk::Scene& scene) {
    vk::GameObject& root = scene.createObject("ARMOR");
    root.addComponent<PowerItem>();
    part(root, "Vest", cached("armor.vest", [] { return vk::meshkit::box({0.7f, 0.8f, 0.3f}, {kPal.vest}); }),
         {0.0f, 0.4f, 0.0f});
    // Larger than the vest by 0.04 in width and depth, so it stands out 0.02 on each side instead
    // of sharing its faces, which would flicker.
    part(root, "Strap", cached("armor.strap", [] { return vk::meshkit::box({0.74f, 0.1f, 0.34f}, {kPal.strap}); }),
         {0.0f, 0.55f, 0.0f});
    return &root;
}

// Looks for the kinds without a model of their own. AMMO and ARMOR stay out of the table because
// they have their own builders, and a row here would register their paths a second time.
struct KindLook {
    T kind;
    Color color;
};
// A coin item shows the loose coin's own template ("prefabs/Items/COIN" is
// "prefabs/Items/Coin", paths being compared without case).
const std::array<KindLook, 8> kKinds{{
    {T::NONE, hexColor(0xbdbdbd)},
    {T::SHIELD, hexColor(0x56b4e9)},
    {T::SPEED, hexColor(0x5ad1ff)},
    {T::FIRE, hexColor(0xff7a2a)},
    {T::INVINCIBLE, hexColor(0xffffff)},
    {T::HEALTH, hexColor(0xe0452f)},
    {T::RAPID_GRENADES, hexColor(0x6f7a45)},
    {T::ARCADE_POWER, hexColor(0xffd34a)},
}};

// One sphere mesh serves these kinds; the glow colour is all that separates them.
vk::GameObject* buildKind(vk::Scene& scene, const KindLook& look) {
    const std::string name(enumName(look.kind));
    vk::GameObject& root = scene.createObject(name);
    root.addComponent<PowerItem>();
    part(root, "Token", cached("kind.token", [] { return vk::meshkit::icosphere(0.22f, 1); }), {0.0f, 0.4f, 0.0f},
         glowMaterial("Kind" + name, look.color));
    return &root;
}

// Leaves the type at NONE, so whoever creates an item has to set what it holds.
vk::GameObject* buildItem(vk::Scene& scene) {
    vk::GameObject& root = scene.createObject("Item");
    auto* item = root.addComponent<Item>();
    item->itemType = T::NONE;
    root.addComponent<AlignWithSurface>();

    // The trigger has an object of its own, so its layer keeps it out of raycasts without changing
    // the root's layer. ItemHitbox links back to the Item on the root.
    vk::GameObject& trigger = scene.createObject("ItemHitbox", &root.transform());
    trigger.setLayer(vk::layers::kIgnoreRaycast);
    auto* zone = trigger.addComponent<vk::SphereCollider>();
    // From the item's height (0.7) down to the top of a soldier's ball.
    zone->setRadius(0.55f);
    zone->setIsTrigger(true);
    trigger.addComponent<ItemHitbox>()->item = item;

    vk::GameObject& ring = scene.createObject("TargetCircle", &root.transform());
    // An item floats at 0.7, so 0.68 down leaves the ring 0.02 above the ground. Change this
    // together with the floating height.
    ring.transform().setLocalPosition({0.0f, -0.68f, 0.0f});
    auto* ringRenderer = ring.addComponent<vk::MeshRenderer>();
    ringRenderer->mesh = cached("item.ring", [] { return vk::meshkit::cylinder(0.35f, 0.01f, 20); });
    ringRenderer->shadowCastingMode = vk::ShadowCastingMode::Off;
    auto* circle = ring.addComponent<TargetCircle>();
    // Has to come before material_blue is read below, so that the ring starts with the default
    // blue.
    circle->useDefaultMaterials();
    circle->renderer = ringRenderer;
    ringRenderer->setSharedMaterial(circle->material_blue);
    item->targetCircle = circle;

    vk::GameObject& sparkle = scene.createObject("Particles", &root.transform());
    auto* ps = sparkle.addComponent<vk::ParticleSystem>();
    ps->startLifetime = {0.3f, 0.6f};
    ps->startSpeed = {1.0f, 2.0f};
    ps->startSize = {0.05f, 0.1f};
    ps->startColor = hexColor(0xfff07a);
    // No steady stream, just one burst of 16 at time zero. With looping and playOnAwake off, each
    // play gives a single puff: sparks last at most 0.6 seconds and fly about 2 * 0.6 = 1.2 units.
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts.push_back({0.0f, 16});
    ps->playOnAwake = false;
    ps->looping = false;
    auto mat = vk::makeMaterial("ItemSparkle", Color::white());
    // Additive and unlit, the sparks brighten what is behind them and look the same on the
    // planet's dark side.
    mat->blend = vk::BlendMode::Additive;
    mat->unlit = true;
    ps->setSharedMaterial(mat);
    item->particles = ps;

    // The source gets no clip here, since one source serves two sounds; both clips are handed to
    // the Item instead.
    auto* source = root.addComponent<vk::AudioSource>();
    source->playOnAwake = false;
    item->audioSource = source;
    item->soundItem = vk::AudioClip::load(clips::kPickup);
    item->soundPower = vk::AudioClip::load(clips::kPickupPower);

    vk::GameObject& lamp = scene.createObject("AlertLight", &root.transform());
    lamp.transform().setLocalPosition({0.0f, 0.3f, 0.0f});
    auto* light = lamp.addComponent<vk::Light>();
    light->color = hexColor(0xe0452f);
    light->range = 1.5f;
    // Only the light component is switched off, not its object, so enabling it through alertLight
    // is enough to show it.
    light->setEnabled(false);
    item->alertLight = light;
    return &root;
}

vk::GameObject* buildCoin(vk::Scene& scene) {
    vk::GameObject& root = scene.createObject("Coin");
    root.setLayer(vk::layers::kIgnoreRaycast);
    auto* coin = root.addComponent<Coin>();
    auto* align = root.addComponent<AlignWithSurface>();
    // Positive, where the supply crate uses a negative value: a coin hovers over the ground, a
    // crate is sunk into it.
    align->colliderAdjustment = 0.3f;
    align->negativeAdjustment = 0.3f;
    coin->align = align;
    auto* zone = root.addComponent<vk::SphereCollider>();
    // On the root, which is not scaled with the tier, so a small coin is as easy to collect as a
    // large one.
    zone->setRadius(0.4f);
    zone->setIsTrigger(true);
    // The disc is built large and scaled by the coin's tier (about 0.13 to 0.26).
    vk::GameObject& graphics = scene.createObject("CoinGraphics", &root.transform());
    part(graphics, "Disc", cached("coin.disc", [] { return vk::meshkit::cylinder(2.0f, 0.4f, 14, {kPal.gold, kPal.goldDark}); }),
         Vec3(0.0f), glowMaterial("Coin", kPal.gold), {90.0f, 0.0f, 0.0f});
    // Gives a value of 1 as the starting size. Scale the graphics child, never the root, or the
    // trigger would change with it. At 0.13 to 0.26 the disc of radius 2 ends up 0.26 to 0.52 in
    // radius.
    graphics.transform().setLocalScale(Vec3(Coin::modelScale(1.0f)));
    coin->coinGraphics = graphics;
    return &root;
}

// A supply drop: an orange crate with black straps that breaks as it lands.
vk::GameObject* buildSupplyCrate(vk::Scene& scene) {
    vk::GameObject& root = scene.createObject("SupplyCrate");
    root.setLayer(vk::layers::kObstacles);
    const Vec3 size{0.55f, 0.55f, 0.55f};
    part(root, "Body", cached("supply.body", [size] {
             return vk::meshkit::box(size, {kPal.supply, kPal.supplyDark, kPal.supply, kPal.supplyDark, kPal.supply,
                                            kPal.supplyDark});
         }),
         {0.0f, size.y * 0.5f, 0.0f});
    // A thin band 0.03 larger than the crate in width and height, so it shows 0.015 proud of the
    // faces. The collider below follows the crate and ignores the strap.
    part(root, "Strap", cached("supply.strap", [] { return vk::meshkit::box({0.58f, 0.58f, 0.08f}, {kPal.strap}); }),
         {0.0f, size.y * 0.5f, 0.0f});
    auto* box = root.addComponent<vk::BoxCollider>();
    box->setSize(size);
    box->setCenter({0.0f, size.y * 0.5f, 0.0f});
    auto* hitbox = root.addComponent<ObstacleHitbox>();
    // Marked destructable with a single hit point, so it takes little to break, and the BOX
    // explosion goes with it.
    hitbox->isDestructable = true;
    hitbox->hitpoints = 1.0f;
    hitbox->blockVision = false;
    hitbox->explosionType = ExplosionEffect::ExplosionTypes::BOX;
    auto* align = root.addComponent<AlignWithSurface>();
    align->colliderAdjustment = -kGroundSink;
    align->negativeAdjustment = -kGroundSink;
    return &root;
}

// Paths are made from the weapon number or the enum name, so renaming an enum value moves its
// template. Registration and listing both go through these helpers and cannot drift apart.
std::string weaponPath(int n) { return "prefabs/Weapons/WEAPON_" + std::to_string(n); }
std::string powerPath(P p) { return "prefabs/Items/Powers/" + std::string(enumName(p)); }
std::string kindPath(T t) { return "prefabs/Items/" + std::string(enumName(t)); }

}  // namespace

// Gives 32 paths for 31 registrations: 3 fixed ones, AMMO and ARMOR, 5 weapons, 13 powers and 8
// kinds, plus COIN, which resolves to the loose coin's template.
std::vector<std::string> itemPrefabPaths() {
    std::vector<std::string> out{kItemPrefab, kCoinPrefab, kSupplyCratePrefab, kindPath(T::AMMO), kindPath(T::ARMOR)};
    for (int i = 1; i <= 5; ++i) out.push_back(weaponPath(i));
    for (const PowerLook& p : kPowers) out.push_back(powerPath(p.power));
    for (const KindLook& k : kKinds) out.push_back(kindPath(k.kind));
    out.push_back(kindPath(T::COIN));
    return out;
}

// The lambdas capture the number or table row by value, because they are called after the loop
// variable is gone.
void registerItemPrefabs() {
    vk::Resources::registerTemplate(kItemPrefab, buildItem);
    vk::Resources::registerTemplate(kCoinPrefab, buildCoin);
    vk::Resources::registerTemplate(kSupplyCratePrefab, buildSupplyCrate);
    vk::Resources::registerTemplate(kindPath(T::AMMO), buildAmmo);
    vk::Resources::registerTemplate(kindPath(T::ARMOR), buildArmor);
    for (int i = 1; i <= 5; ++i)
        vk::Resources::registerTemplate(weaponPath(i), [i](vk::Scene& s) { return buildWeapon(s, i); });
    for (const PowerLook& p : kPowers)
        vk::Resources::registerTemplate(powerPath(p.power), [p](vk::Scene& s) { return buildPower(s, p); });
    for (const KindLook& k : kKinds)
        vk::Resources::registerTemplate(kindPath(k.kind), [k](vk::Scene& s) { return buildKind(s, k); });
}
