/*
 * Fills one catalogue button from its entry and plays its appearing and disappearing. CommonSetup
 * does the work that SetupWithClick and SetupWithDrag share, and its subscriptions hang on the
 * caller's tracker. Dragging and outlining go through the functions registered in behaviours() and
 * are skipped while none is registered. Apart from set-up, onEnable, onStart and onUpdate pass the
 * shared appear state to StepAppearState, which answers by jumping or playing the appear tween.
 */
#include "game/room_editor/item_ui.h"

#include "core/values/unmatched_case.h"
#include "engine/loop/clocks.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "game/room_editor/color_button_data.h"
#include "game/room_editor/scene_data.h"
#include "kit/buttons/ui_button.h"
#include "kit/toggles/state_toggle.h"
#include "kit/tweening/flow_tween_manager.h"
#include "kit/tweening/tween_timeline.h"

namespace dv::game {

void StepAppearState(RoomEditorItemUI::AppearStateRef& cell, RoomEditorItemUI::AppearStatePair& previous,
                     float stateChangeTime, float now, const std::function<void(bool)>& jumpTo,
                     const std::function<void(bool)>& playTowards) {
    using AppearState = RoomEditorItemUI::AppearState;
    if (!cell) {
        // The counter -2 differs from the -1 that a button's own previous pair starts with, so
        // even this private cell is acted on once and the button becomes visible.
        cell = std::make_shared<RoomEditorItemUI::AppearStatePair>(AppearState::Visible, -2);
    }
    const RoomEditorItemUI::AppearStatePair current = *cell;
    if (current == previous) {
        return;
    }
    const bool early = now < stateChangeTime;
    switch (current.first) {
    case AppearState::Appearing:
        if (early) {
            jumpTo(false);
        } else {
            previous = current;
            playTowards(true);
        }
        return;
    case AppearState::Disappearing:
        if (early) {
            jumpTo(true);
        } else {
            previous = current;
            playTowards(false);
        }
        return;
    case AppearState::Visible:
        if (early) {
            jumpTo(false);
        } else {
            previous = current;
            jumpTo(true);
        }
        return;
    case AppearState::Hidden:
        if (early) {
            jumpTo(true);
        } else {
            previous = current;
            jumpTo(false);
        }
        return;
    }
    throw UnmatchedCase(static_cast<int>(current.first));
}

RoomEditorItemUI::Behaviours& RoomEditorItemUI::behaviours() {
    static Behaviours wired;
    return wired;
}

float RoomEditorItemUI::visibilityChangeDuration() const {
    return _appearTween ? _appearTween->timeline()->duration() : 0;
}

void RoomEditorItemUI::SetVisibilityInstant(bool visible) {
    if (!_appearTween) {
        return;
    }
    if (visible) {
        _appearTween->manager().stopAndResetToEnd();
    } else {
        _appearTween->manager().stopAndResetToStart();
    }
}

void RoomEditorItemUI::StartVisibility(bool visible) {
    if (_appearTween) {
        _appearTween->manager().resume(visible);
    }
}

void RoomEditorItemUI::AppearStep() {
    StepAppearState(
        appearStateRef, _prevAppearState, stateChangeTime, clocks().gameTime(),
        [this](bool visible) { SetVisibilityInstant(visible); }, [this](bool visible) { StartVisibility(visible); });
}

// Stepping here as well as in onUpdate puts a button that is switched on again into the shared
// state at once. Without a cell it hides; the next AppearStep then makes a private one.
void RoomEditorItemUI::onEnable() {
    if (appearStateRef) {
        AppearStep();
    } else {
        SetVisibilityInstant(false);
    }
}

namespace {

void setActive(const Handle<SceneObject>& object, bool active) {
    if (object) {
        object->setActive(active);
    }
}

template <class C>
void setActive(const Handle<C>& component, bool active) {
    if (component) {
        component->sceneObject().setActive(active);
    }
}

// A kind of entry that is not listed here throws, so a new IData class needs a branch both here
// and in CommonSetup. Text has no such flag and counts as shown.
bool hiddenForUserOf(const RoomEditorItemUI::IData& icon) {
    if (const auto* regular = dynamic_cast<const RoomEditorItemUI::RegularItem*>(&icon)) {
        return regular->hiddenForUser;
    }
    if (const auto* wallpaper = dynamic_cast<const RoomEditorItemUI::Wallpaper*>(&icon)) {
        return wallpaper->hiddenForUser;
    }
    if (const auto* paint = dynamic_cast<const RoomEditorItemUI::Paint*>(&icon)) {
        return paint->hiddenForUser;
    }
    if (dynamic_cast<const RoomEditorItemUI::Text*>(&icon)) {
        return false;
    }
    throw UnmatchedCase(typeid(icon).name());
}

} // namespace

void RoomEditorItemUI::CommonSetup(const CommonArgs& args) {
    if (!args.icon) {
        throw UnmatchedCase("null");
    }
    const IData& icon = *args.icon;
    const ITracker& tracker = args.mainTracker;
    _shownItem = icon.id();

    Option<std::string> hover;
    Option<RxVal<std::shared_ptr<const ColorButtonData>>> colorable;
    if (const auto* paint = dynamic_cast<const Paint*>(&icon)) {
        for (const Handle<UiImage>& image : _images) {
            if (image) {
                image->setSprite(paint->sprite);
                image->setColor(paint->color);
            }
        }
    } else if (const auto* regular = dynamic_cast<const RegularItem*>(&icon)) {
        for (const Handle<RawImage>& image : _rawImages) {
            if (image) {
                image->setTexture(regular->texture);
            }
        }
        hover = regular->textOnHover;
        colorable = regular->colorableDataRx;
    } else if (const auto* wallpaper = dynamic_cast<const Wallpaper*>(&icon)) {
        for (const Handle<RawImage>& image : _rawImages) {
            if (image) {
                image->setTexture(wallpaper->texture);
            }
        }
        colorable = wallpaper->colorableDataRx;
    } else if (const auto* text = dynamic_cast<const Text*>(&icon)) {
        if (_text) {
            _text->setText(text->text);
        }
    } else {
        throw UnmatchedCase(typeid(icon).name());
    }

    if (hover && _hoverText) {
        _hoverText->setText(*hover);
        _button->isHovered().Subscribe(tracker, [label = _hoverText](bool hovered) { setActive(label, hovered); });
    } else {
        // A button can be set up again for another entry, so a label left on by the former one has
        // to be switched off here.
        setActive(_hoverText, false);
    }

    if (colorable) {
        setActive(_colorButton, true);
        colorable->SubscribeWithSubTracker(
            tracker, [button = _colorButton](const std::shared_ptr<const ColorButtonData>& data, const ITracker& own) {
                if (button) {
                    button->Apply(data, own);
                }
            });
    } else {
        setActive(_colorButton, false);
    }

    setActive(_hideInProductionGo, hiddenForUserOf(icon));
    const ItemDataPtr id = icon.id();
    setActive(_paintableIconGo, id && id->isPaintable());

    const SeenItemsStorageEntryPtr seen = icon.notificationWasSeen();
    seen->IsSeenRx().Subscribe(tracker, [dot = _notSeenNotification](bool wasSeen) {
        if (dot) {
            dot->SetInstant(!wasSeen);
        }
    });

    icon.styleRx().SubscribeWithSubTracker(
        tracker, [this, data = args.roomEditorData](Style style, const ITracker& own) {
            // The enum lies over an int32, so a cast could carry a number outside 0 to 5; it is
            // refused before the toggle sees it.
            if (static_cast<int>(style) < 0 || static_cast<int>(style) > static_cast<int>(Style::Text)) {
                throw std::out_of_range("s");
            }
            if (_styleToggle) {
                _styleToggle->SetInstant(style);
            }
            // Only a selected furniture picture gets an outline; WallpaperSelected shows through
            // the toggle alone. The outline is given `own`, the tracker of this style value, not
            // the button's.
            if (style != Style::FurnitureSelected || !data || !behaviours().outlineRawImage) {
                return;
            }
            for (const Handle<RawImage>& image : _rawImages) {
                if (image && image->sceneObject().isActiveInHierarchy() && image->isEnabled()) {
                    behaviours().outlineRawImage(*image, own, *data);
                }
            }
        });

    // Subscribed in the shared set-up, before SetupWithClick adds its own handler, so a click
    // marks the entry as seen for both kinds of set-up.
    _button->onClick().Subscribe(tracker, [seen] { seen->SetAsSeen(); });
}

void RoomEditorItemUI::SetupWithClick(const CommonArgs& args, std::function<void()> onClick) {
    CommonSetup(args);
    _button->onClick().Subscribe(args.mainTracker, [onClick = std::move(onClick)] {
        if (onClick) {
            onClick();
        }
    });
}

RoomEditorItemUI::DragEvents RoomEditorItemUI::SetupWithDrag(const CommonArgs& args, const DragArgs& drag) {
    CommonSetup(args);
    // The same subjects go to the dragging behaviour and into the returned events, which is how a
    // drag reaches the list. With no behaviour registered those two events stay silent, while
    // onClick still works.
    const DragSubjects subjects;
    if (behaviours().wireDragging) {
        behaviours().wireDragging(*this, args, drag, subjects);
    }
    return DragEvents{_button->onClick(), subjects.onMovedOutsideOfViewport, subjects.onSpawned};
}

} // namespace dv::game
