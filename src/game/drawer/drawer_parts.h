#pragma once

#include "core/reactive/subject.h"
#include "engine/collision/trigger_listener.h"
#include "game/forward.h"
#include "game/sorting/landing.h"
#include "game/touch/touch_traits.h"
#include "kit/buttons/ui_button.h"

namespace dv::engine {
class BoxCollider;
class ScrollView;
class Sprite;
class SpriteRenderer;
class UiImage;
class UiRect;
} // namespace dv::engine

namespace dv::kit {
class FlowTweenManagerV2;
}

namespace dv::game {

class ScrollViewEvents;

/// The button of one tab.
class CharacterSelectionButton final : public Component {
public:
    static void describe(TypeBuilder<CharacterSelectionButton>& type);

    void Apply(Handle<Sprite> icon, Handle<Sprite> iconSelected, const UIButton::Data& button,
               const ITracker& tracker) const;

private:
    Handle<UiImage> _iconActive;
    Handle<UiImage> _iconInactive;
    Handle<UIButton> _button;
};

/// An area of the drawer that tells of the objects that enter and leave it.
class CharacterSelectionTriggers : public Component, public TriggerListener, public IInterfaceCollider {
public:
    struct Contact {
        bool entered;
        Handle<InteractableObjectBaseInit> object;
    };

    static void describe(TypeBuilder<CharacterSelectionTriggers>& type);

    BoxCollider& collider() const { return *_collider; }
    Observable<Contact> onTrigger() const { return _onTriggerSubject; }

    void onTriggerEnter(Collider& other) override { report(true, other); }
    void onTriggerExit(Collider& other) override { report(false, other); }

private:
    void report(bool entered, const Collider& other) const;

    Handle<BoxCollider> _collider;
    Subject2<Contact> _onTriggerSubject;
};

/// The area, on the surface layer, that things are dropped on.
class CharacterSelectionSurfaceCollider final : public CharacterSelectionTriggers, public IDrawerDropArea {
public:
    static void describe(TypeBuilder<CharacterSelectionSurfaceCollider>& type);

    bool CanBePlacedIntoCharacterSelection(InteractableObjectBaseInit& init) const override;
    void onLand(InteractableObjectBaseInit& init) override;
    Observable<Handle<InteractableObjectBaseInit>> landings() const { return _onLand; }

private:
    Subject2<Handle<InteractableObjectBaseInit>> _onLand;
};

/// The drawer's strip. It hangs on the camera, in world units, since what it holds are real objects.
class CharacterSelectionWorldCanvasPart final : public Component {
public:
    static void describe(TypeBuilder<CharacterSelectionWorldCanvasPart>& type);

    /// The x of its viewport runs from 0 at the left.
    Handle<ScrollView> scrollRect;
    std::vector<Handle<SpriteRenderer>> background;
    std::vector<Handle<UiImage>> backgroundUI;
    Handle<UiRect> contents;
    Handle<CharacterSelectionSurfaceCollider> surfaceCollider;
    Handle<CharacterSelectionTriggers> triggerCollider;
    Handle<FlowTweenManagerV2> openCloseTweenManager;
    Handle<ScrollViewEvents> scrollViewEvents;
};

// TODO(character editor): `EnterCharacterEditorButtonUI` and `CharacterSelectionLimitedCharactersEditorUI`, the views
// of its tab.

} // namespace dv::game
