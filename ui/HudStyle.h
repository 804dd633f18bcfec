// The HUD's look in one place: the palette, the procedural sprites (a soft
// disc and a ring, so sticks and buttons are round without image files) and
// small builders for the widgets every panel is made of. The palette keeps
// colours apart by brightness as well as hue, so nothing depends on telling
// red from green.
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/image/image_store.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"

namespace vk {
class GameObject;
class Scene;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace vk

namespace ui::style {

// Okabe-Ito colours, readable with every common colour-vision deficiency.
// Lighter than the reference bluish green, so friend and enemy rings also
// differ in brightness, not only in hue.
inline constexpr vk::ui::Color kBluishGreen{0.0f, 0.76f, 0.56f, 1.0f};
inline constexpr vk::ui::Color kVermillion{0.84f, 0.37f, 0.0f, 1.0f};
inline constexpr vk::ui::Color kBlue{0.0f, 0.45f, 0.70f, 1.0f};
inline constexpr vk::ui::Color kSkyBlue{0.34f, 0.71f, 0.91f, 1.0f};
inline constexpr vk::ui::Color kYellow{0.94f, 0.89f, 0.26f, 1.0f};
inline constexpr vk::ui::Color kOrange{0.90f, 0.62f, 0.0f, 1.0f};
inline constexpr vk::ui::Color kLight{0.93f, 0.93f, 0.90f, 1.0f};
inline constexpr vk::ui::Color kPanel{0.06f, 0.08f, 0.11f, 0.55f};
inline constexpr vk::ui::Color kPanelStrong{0.06f, 0.08f, 0.11f, 0.85f};
inline constexpr vk::ui::Color kStick{1.0f, 1.0f, 1.0f, 0.28f};

// A filled disc with a one-pixel soft rim, and a ring of about a tenth of
// the radius; both white, tinted by the image colour. Made once per process.
vk::ImageStore::Id disc();
vk::ImageStore::Id ring();
// A heart for the campaign hit points.
vk::ImageStore::Id heart();
// A vertical gradient (loading screen backgrounds), cached by name.
vk::ImageStore::Id gradient(const std::string& name, vk::ui::Color top, vk::ui::Color bottom);

// The bundled family of assets/Fonts (null when the file is missing; the
// text then draws nothing but the HUD still works).
vk::ui::Font* font();

// A child element placed by anchors (both at `anchor`), pivot and offset.
vk::GameObject& element(vk::Scene& scene, vk::GameObject& parent, const std::string& name, vk::Vec2 anchor,
                        vk::Vec2 pivot, vk::Vec2 position, vk::Vec2 size);
// An element filling its parent.
vk::GameObject& fill(vk::Scene& scene, vk::GameObject& parent, const std::string& name);
vk::ui::Image& image(vk::GameObject& go, vk::ui::Color color, vk::ImageStore::Id sprite = vk::ImageStore::kWhite);
vk::ui::Text& text(vk::GameObject& go, const std::string& s, float size, vk::ui::TextAnchor alignment,
                   vk::ui::Color color = kLight, bool bold = true);

// A screen-space canvas at the root of the scene, scaled against 1280 x 720.
vk::GameObject& screenCanvas(vk::Scene& scene, const std::string& name, int sortingOrder);
// A centred-pivot button with a sprite background and a caption sized to it.
vk::ui::Button& captionButton(vk::Scene& scene, vk::GameObject& parent, const std::string& name, vk::Vec2 anchor,
                              vk::Vec2 position, vk::Vec2 size, const std::string& caption, vk::ui::Color colour,
                              vk::ImageStore::Id sprite);

}  // namespace ui::style
