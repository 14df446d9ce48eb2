#pragma once

#include "core/reactive/subject.h"
#include "engine/collision/trigger_listener.h"
#include "game/forward.h"
#include "game/objects/sorting_data.h"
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

/// A button in the row of the tab of edited characters that opens the character editor: the first of the row, and the
/// one for a free slot, which is a copy of it.
class EnterCharacterEditorButtonUI final : public Component {
public:
    static void describe(TypeBuilder<EnterCharacterEditorButtonUI>& type);

    UIButton& button() const { return *_button; }
    /// Its place in the draw order of the open drawer.
    const SortingData& sortingData() const { return _sortingData; }
    /// Its own transform when none is set.
    Transform& sortingTransform() const;
    /// Drawn in front of it, when there is one.
    const Handle<Transform>& objectInFront() const { return _objectInFront; }
    /// How much of the row it takes.
    float width() const { return _width; }

private:
    Handle<UIButton> _button;
    SortingData _sortingData;
    Handle<Transform> _sortingTransform;
    Handle<Transform> _objectInFront;
    float _width = 1.6f;
};

/// The button under the picture of a character made in the editor that stands in a location: it sends the character
/// back into its slot. The picture hangs under it, faded and tinted.
class CharacterSelectionLimitedCharactersEditorUI final : public Component {
public:
    static void describe(TypeBuilder<CharacterSelectionLimitedCharactersEditorUI>& type);

    UIButton& button() const { return *_button; }
    /// The colour that the picture is multiplied by, and its alpha.
    Color overlayColor() const { return _overlayColor; }
    const Handle<Transform>& objectInFront() const { return _objectInFront; }

private:
    Handle<UIButton> _button;
    Color _overlayColor{1, 1, 1, 0.45f};
    Handle<Transform> _objectInFront;
};

} // namespace dv::game
