#pragma once

#include "core/values/min_max.h"
#include "engine/tween/tween.h"
#include "services/screen_elements/gui_elements_manager.h"

namespace dv::engine {
class Button;
class Collider;
class Graphic;
class UiRect;
} // namespace dv::engine

// The screen elements that follow a key (docs/authoring/popups.md). A sliding dock starts at its hidden position. It
// stops taking touches as soon as it is to hide, and takes them again only when it has slid all the way in.

namespace dv::services {

class GuiButtonBaseDock : public GuiFilterElementBase {
public:
    static void describe(TypeBuilder<GuiButtonBaseDock>& type);
    void SetVisible(bool visible) override;

private:
    Handle<Button> m_Button;
};

class GuiColliderBasedDock final : public GuiFilterElementBase {
public:
    static void describe(TypeBuilder<GuiColliderBasedDock>& type);
    void SetVisible(bool visible) override;

private:
    Handle<Collider> m_Collider;
};

/// Switches whether one graphic can be touched. The element's other graphics should be no touch targets at all.
class GuiImageBasedDock : public GuiFilterElementBase {
public:
    static void describe(TypeBuilder<GuiImageBasedDock>& type);
    void SetVisible(bool visible) override;

private:
    Handle<Graphic> m_PhysicsImage;
};

class GuiButtonBasedTweenDock final : public GuiButtonBaseDock {
public:
    static void describe(TypeBuilder<GuiButtonBasedTweenDock>& type);
    void SetVisible(bool visible) override;

private:
    void resetToHidden() override;

    Handle<Transform> m_Transform;
    Vector3 m_Hidden{};
    Vector3 m_Visible{};
    float m_Time = 0;
};

class GuiImageBasedTweenDock : public GuiImageBasedDock {
public:
    static void describe(TypeBuilder<GuiImageBasedTweenDock>& type);
    void SetVisible(bool visible) override;

    Vector3 currentVisiblePosition() const { return visiblePositionOverride.GetOrElse(m_Visible); }
    Vector3 currentHiddenPosition() const { return hiddenPositionOverride.GetOrElse(m_Hidden); }
    /// Nothing moves until the next slide.
    void SetVisiblePos(Vector3 newVisiblePos) { visiblePositionOverride = newVisiblePos; }
    void SetHiddenPos(Vector3 newHiddenPos) { hiddenPositionOverride = newHiddenPos; }

private:
    void resetToHidden() override;

    Handle<Transform> m_Transform;
    bool m_DisableTransformIfHidden = false;
    Handle<Transform> m_DisableTransform;
    Vector3 m_Hidden{};
    Vector3 m_Visible{};
    float m_Time = 0;
    Option<Vector3> visiblePositionOverride;
    Option<Vector3> hiddenPositionOverride;
};

/// Also grows with the screen's aspect ratio, once, as it wakes.
class GuiImageBasedTweenDockWithResize final : public GuiImageBasedTweenDock {
public:
    static void describe(TypeBuilder<GuiImageBasedTweenDockWithResize>& type);

private:
    void onWake() override;

    MinMaxFloat _minMaxPopupScale{1, 1.35f};
    MinMaxFloat _verticalMultiplier{1.1f, 0.95f};
    Handle<Transform> _transformToScale;
    MinMaxFloat _minMaxAspectRatio{1.3333f, 2.3333f};
};

/// For an element in the world. It waits a moment before it slides in.
class GuiPhysicsBasedTweenDock : public GuiFilterElementBase {
public:
    static void describe(TypeBuilder<GuiPhysicsBasedTweenDock>& type);
    void SetVisible(bool visible) override;
    virtual void OnFinish(bool visible);

private:
    void resetToHidden() override;

    Handle<Transform> m_Transform;
    Vector3 m_Hidden{};
    Vector3 m_Visible{};
    float m_Time = 0;
    Handle<Collider> m_Collider;
};

/// Slides between two anchored positions, in a fixed time.
class GuiImageBasedAnchoredPositionDock final : public GuiImageBasedDock {
public:
    static void describe(TypeBuilder<GuiImageBasedAnchoredPositionDock>& type);
    void SetVisible(bool visible) override;

    Vector2 currentVisiblePosition() const { return visiblePositionOverride.GetOrElse(_visible); }
    Vector2 currentHiddenPosition() const { return hiddenPositionOverride.GetOrElse(_hidden); }

    Option<Vector2> visiblePositionOverride;
    Option<Vector2> hiddenPositionOverride;

private:
    void resetToHidden() override;

    Handle<UiRect> _transform;
    bool _disableTransformIfHidden = false;
    Handle<Transform> _disableTransform;
    Vector2 _hidden{};
    Vector2 _visible{};
    float _duration = 0;
    Tween _slide;
};

} // namespace dv::services
