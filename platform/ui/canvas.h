// Canvas: the root of a tree of widgets drawn together. A root canvas (one
// with no canvas above it) fills the screen in screen-space mode, or stands
// in the world as a plane of its RectTransform's size, placed by its
// Transform (a world-space canvas's Transform scale maps canvas units to
// metres). A canvas below another one is just a part of it. Root canvases
// draw in order of sortingOrder, then creation order, later ones on top.
//
// CanvasScaler (on the canvas object): how canvas units map to screen pixels.
// CanvasGroup: alpha, interactability and raycast blocking for a subtree;
// nested groups multiply their alphas and AND their flags.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vk::ui {

class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;

    bool isRootCanvas() const;
    // Screen pixels per canvas unit (1 for world-space canvases).
    float scaleFactor() const { return scaleFactor_; }
    // The canvas's size in canvas units.
    Vec2 size() const;

    // Recomputes scaleFactor and size for a screen of this size (the UI
    // system does this for every root canvas before layout).
    void fitScreen(Vec2 screenPixels);

private:
    float scaleFactor_ = 1.0f;
    Vec2 screenSize_{1280.0f, 720.0f};
};

class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // ConstantPixelSize: screen pixels per canvas unit.
    float scaleFactor = 1.0f;
    // ScaleWithScreenSize: the canvas is laid out for this resolution and
    // scaled to the screen, matching its width (0), its height (1) or a
    // blend of the two (interpolated in log space).
    Vec2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;

    float scaleFor(Vec2 screenPixels) const;
};

class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Starts a new chain: the groups above do not apply below this one.
    bool ignoreParentGroups = false;
};

// The combined effect of the canvas groups above (and on) an object.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState groupStateOf(const GameObject& object);

}  // namespace vk::ui
