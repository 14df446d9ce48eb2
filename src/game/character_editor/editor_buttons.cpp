/*
 * Sets up the editor's tabs, colour buttons, item buttons, character slots and float slider from
 * the data handed to them. Setting up a button writes the current state to its authored parts at
 * once, then subscribes to later changes on the caller's tracker, which also bounds the life of
 * what was made on the way: sprites, lent pictures, characters, frame hooks. Delayed and
 * subscribed callbacks hold handles and test them, because the parts may be gone by the time they
 * run. The item kinds share one setup and differ in which picture parts they turn on. The slider
 * runs the other way: a finger changes its value and its listeners hear of it.
 */
#include "game/character_editor/editor_buttons.h"

#include "engine/assets/instantiate.h"
#include "engine/collision/collider.h"
#include "engine/loop/application.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/character_editor/colour_bar.h"
#include "game/character_editor/item_groups.h"
#include "game/characters/character.h"
#include "game/clothing/clothes_settings.h"
#include "game/figures/palettes.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/objects/references.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/async.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {

void PlayAppearAnimation(const Handle<FlowTweenManagerV2>& animation, std::function<Option<float>()> askDelay,
                         const ITracker& tracker) {
    if (!animation) {
        return;
    }
    // Done at once, not in the next frame, so that the button does not spend the frame between in
    // the state that an earlier run left.
    animation->Run(FlowTweenManagerV2::Action::StopAndResetToStart);
    tracker.Track(ASync::NextFrame([animation, askDelay = std::move(askDelay), tracker] {
        // Asked in the next frame, so the answer reflects that moment and not the moment of setup.
        // A missing function counts as no delay.
        const Option<float> delay = askDelay ? askDelay() : None;
        if (!animation) {
            return;
        }
        // With 0.2 the animation stays at its start for 0.2 seconds and then plays; with 0, a
        // negative delay or none it jumps to its end, so the button is never left in its start
        // state.
        if (delay && *delay > 0) {
            ASync::WithDelayTracked(
                *delay,
                [animation] {
                    // The handle is tested once more, since the button may have been destroyed
                    // during the delay.
                    if (animation) {
                        animation->Run(FlowTweenManagerV2::Action::PlayForwards);
                    }
                },
                tracker);
        } else {
            animation->Run(FlowTweenManagerV2::Action::StopAndResetToEnd);
        }
    }));
}

// Category buttons

void CategoryButton::describe(TypeBuilder<CategoryButton>& type) {
    // Apply dereferences the two notNull parts without a test, while it allows for
    // `_forEditorOnly` being left empty in the template.
    type.base<Component>();
    type.field("_button", &CategoryButton::_button).notNull();
    type.field("_image", &CategoryButton::_image).notNull();
    type.field("_notification", &CategoryButton::_notification);
    type.field("_forEditorOnly", &CategoryButton::_forEditorOnly);
    type.field("_stateToggleForCategoryButtonDesign", &CategoryButton::_stateToggleForCategoryButtonDesign);
}

void CategoryButton::Apply(const CategoryButtonData& data, const ITracker& tracker) {
    _button->Apply(UIButton::Data(data.onClick, data.stateOverride), tracker);
    _stateToggleForCategoryButtonDesign.SetInstant(data.designType);
    _notification.SetInstant(data.showNotification);
    if (_forEditorOnly) {
        _forEditorOnly->setActive(data.forEditorOnly);
    }
    const Handle<UiImage> image = _image;
    // Subscribe also delivers the current value, which gives the tab its first picture; nothing
    // else here sets one.
    data.isSelected.Subscribe(tracker, [image, sprite = data.sprite, selected = data.spriteSelected](bool isSelected) {
        if (image) {
            // A tab without a selected picture keeps its regular one while selected, instead of
            // going blank.
            image->setSprite(isSelected && selected ? selected : sprite);
        }
    });
}

// Colour buttons

void CharacterEditorColorButton::describe(TypeBuilder<CharacterEditorColorButton>& type) {
    type.base<Component>();
    type.field("_button", &CharacterEditorColorButton::_button).notNull();
    type.field("_image", &CharacterEditorColorButton::_image).notNull();
    type.field("_appearAnimation", &CharacterEditorColorButton::_appearAnimation);
}

// Keeps the authored sprite a single time. Apply calls this too, and later replaces the image's
// sprite, so a second read on waking would take an override for the default. The flag is separate
// from the sprite because the authored sprite may itself be empty.
void CharacterEditorColorButton::onWake() {
    if (_image && !_defaultSpriteKept) {
        _defaultSprite = _image->sprite();
        _defaultSpriteKept = true;
    }
}

// Gives an empty function for an entry without a sprite rectangle, which Apply reads as "use the
// button's own picture". Otherwise the texture and rectangle are looked up now, and a sprite is
// made on each call of the returned function.
std::function<Handle<Sprite>(const ITracker&)>
CharacterEditorColorButton::Data::TypicalSpriteOverride(const TovoAnimationColorsPalette& pal,
                                                        const TovoAnimationColorsPaletteIndex& idx) {
    static constexpr PropertyId WORLD_SPACE_TEXTURE("_WorldSpaceTexture");
    const Option<Rect> rect = ColorButtonSpriteRect(pal, idx);
    if (!rect) {
        return {};
    }
    // The dereference relies on a rectangle being given only to an entry that has a material
    // override.
    const Handle<Texture> texture = (*pal.GetMaterialOverride(idx))->texture(WORLD_SPACE_TEXTURE);
    return [texture, rect = *rect](const ITracker& tracker) -> Handle<Sprite> {
        if (!texture) {
            return {};
        }
        // The sprite is held through a shared pointer so that the tracker's callback can own it
        // after this call returns. The pivot of 0.5, 0.5 is the middle of the rectangle.
        auto sprite = std::make_shared<Owned<Sprite>>(makeOwned<Sprite>(texture, rect, Vector2(0.5f, 0.5f)));
        const Handle<Sprite> made(sprite->get());
        // Destroys the sprite when the tracker ends, so the handle given back must not be relied
        // on beyond that.
        tracker.Track([sprite] { sprite->reset(); });
        return made;
    };
}

void CharacterEditorColorButton::Apply(const Data& data, const ITracker& mainTracker) {
    // A copy may be set up before it first wakes.
    onWake();
    _button->Apply(UIButton::Data(data.onClick, data.stateOverride), mainTracker);
    _image->setColor(data.color);
    Handle<Sprite> sprite = data.spriteOverride ? data.spriteOverride(mainTracker) : Handle<Sprite>();
    // Set in either case, so that a button set up again does not keep the override of its previous
    // colour. The tint above applies to an override as well as to the default.
    _image->setSprite(sprite ? sprite : _defaultSprite);
    PlayAppearAnimation(_appearAnimation, data.shouldPlayAppearAnimationDelay, mainTracker);
}

// Item buttons

void ItemButton::describe(TypeBuilder<ItemButton>& type) {
    // The parts without notNull may be missing from a template; the setup methods test those
    // handles before using them.
    type.base<Component>();
    type.field("_button", &ItemButton::_button).notNull();
    type.field("_unEquipButton", &ItemButton::_unEquipButton);
    type.field("_excludeButton", &ItemButton::_excludeButton);
    type.field("_rawImage", &ItemButton::_rawImage).notNull();
    type.field("_image", &ItemButton::_image).notNull();
    type.field("_image2", &ItemButton::_image2);
    type.field("_label", &ItemButton::_label);
    type.field("_notification", &ItemButton::_notification);
    type.field("_colorable", &ItemButton::_colorable);
    type.field("_stateToggle", &ItemButton::_stateToggle);
    type.field("_appearAnimation", &ItemButton::_appearAnimation);
    type.field("_onlyEditorUI", &ItemButton::_onlyEditorUI);
    type.field("_pictureWaiting", &ItemButton::_pictureWaiting);
    type.field("_editorLogStates", &ItemButton::_editorLogStates);
}

namespace {

// Hides the button when there is no click for it, so one that is set up again does not keep
// showing an action of its former item. A button that the template lacks is passed over.
void applyOptional(const Handle<UIButton>& button, const Option<ItemButtonClick>& click, const ITracker& tracker) {
    if (!button) {
        return;
    }
    button->sceneObject().setActive(click.isSome());
    if (click) {
        button->Apply(UIButton::Data(click->onClick, click->stateOverride), tracker);
    }
}

template <class T>
void show(const Handle<T>& part, bool shown) {
    if (part) {
        part->sceneObject().setActive(shown);
    }
}

} // namespace

// Sets what the item kinds have in common and hides the waiting figure, so callers run it first
// and then choose their picture parts. ApplyModel hangs its picture and its subscription on the
// returned tracker; the two icon methods have no use for it.
ITracker ItemButton::ApplyCommon(const ItemButtonData& data, const ITracker& mainTracker) {
    _button->Apply(UIButton::Data(data.button.onClick, data.button.stateOverride), mainTracker);
    applyOptional(_excludeButton, data.excludeButton, mainTracker);
    // The first state is set without a transition, and the subscription below skips the current
    // value, so that transitions play for later changes and not for the button's appearance.
    _stateToggle.SetInstant(data.state.value(), true);
    const Handle<ItemButton> self = this;
    data.state.SubscribeWithoutEmit(mainTracker, [self, mainTracker](ItemButtonState state) {
        if (self) {
            self->_stateToggle.DoTransition(state, mainTracker);
        }
    });
    // The dot shows while the item's key is missing from the seen set. Subscribe delivers the
    // current set first, so the dot is right from the start and goes as soon as the key is added.
    data.seenItems.Subscribe(mainTracker, [self, key = data.id.ToPrefStr()](const OrderedSet<std::string>& seen) {
        if (self) {
            self->_notification.SetInstant(!seen.contains(key));
        }
    });
    _colorable.SetInstant(data.showColorableIcon);
    if (_onlyEditorUI) {
        // Needs both the item's flag and the authoring tool; outside the tool the mark stays
        // hidden even for a flagged item.
        _onlyEditorUI->setActive(data.onlyForEditor && InsideAuthoringTool());
    }
    applyOptional(_unEquipButton, data.unEquipButton, mainTracker);
    if (_pictureWaiting) {
        _pictureWaiting->setActive(false);
    }
    const DisposableTracker sub;
    // Ties the returned tracker to the main one, so that what a caller puts on it ends no later
    // than the button's setup.
    mainTracker.Track([sub] { sub.Dispose(); });
    PlayAppearAnimation(_appearAnimation, data.shouldPlayAppearAnimationDelay, mainTracker);
    return sub;
}

// Sets the visibility of the four picture parts explicitly, because a button from the pool may
// last have shown a label or a rendered picture.
void ItemButton::ApplyIcon(const ItemButtonData& data, const ITracker& mainTracker, const Handle<Sprite>& icon) {
    ApplyCommon(data, mainTracker);
    show(_rawImage, false);
    show(_image, true);
    show(_image2, false);
    show(_label, false);
    _image->setSprite(icon);
}

void ItemButton::ApplyIconAndLabel(const ItemButtonData& data, const ITracker& mainTracker, const Handle<Sprite>& icon,
                                   const Handle<Sprite>& iconSelected, const Handle<Sprite>& iconOverlay,
                                   const std::string& label) {
    ApplyCommon(data, mainTracker);
    show(_rawImage, false);
    show(_image, true);
    // The overlay part shows only when there is an overlay sprite; without one it would draw as a
    // plain rectangle over the icon.
    show(_image2, static_cast<bool>(iconOverlay));
    show(_label, true);
    const Handle<UiImage> image = _image;
    // The current state comes through here as well, so this subscription also sets the first icon.
    data.state.Subscribe(mainTracker, [image, icon, iconSelected](ItemButtonState state) {
        if (!image) {
            return;
        }
        switch (state) {
        case ItemButtonState::Regular:
            image->setSprite(icon);
            return;
        case ItemButtonState::SelectedDesign1:
        case ItemButtonState::SelectedDesign2:
            // Both selected designs share one picture, and an item without a selected icon keeps
            // its regular one.
            image->setSprite(iconSelected ? iconSelected : icon);
            return;
        }
        throw UnmatchedCase(state);
    });
    if (_image2) {
        _image2->setSprite(iconOverlay);
    }
    if (_label) {
        _label->setText(label);
    }
}

// Hands a picture-taking callback to `schedule` now and again on each change of the visuals. The
// callback may run much later, so it checks for itself that this setup still stands.
void ItemButton::ApplyModel(const ItemButtonData& data, const ITracker& mainTracker,
                            const Observable<Unit>& visualsChanged, std::function<void(std::function<void()>)> schedule,
                            std::function<Handle<RenderTexture>(const ITracker&)> render) {
    // Must come before the waiting figure is turned on below, since the common setup turns it off.
    const ITracker common = ApplyCommon(data, mainTracker);
    // Until its picture comes, the button shows a soft figure rather than an empty white square, or the picture of
    // what it showed before it came back from the pool.
    _rawImage->setTexture({});
    show(_rawImage, false);
    if (_pictureWaiting) {
        _pictureWaiting->setActive(true);
    }
    show(_image, false);
    show(_image2, false);
    show(_label, false);
    // Each picture is lent until the next one is taken, or the button goes.
    const DisposableTracker picture;
    // The image handle alone cannot tell that a setup has ended: a pooled button stays alive and
    // may already show another item. This flag belongs to one call of ApplyModel, so a late
    // callback of an earlier setup does nothing.
    const auto alive = std::make_shared<bool>(true);
    common.Track([picture, alive] {
        *alive = false;
        picture.Dispose();
    });
    const Handle<RawImage> rawImage = _rawImage;
    const Handle<SceneObject> waiting = _pictureWaiting;
    auto take = [rawImage, waiting, picture, render, alive] {
        if (!*alive || !rawImage) {
            return;
        }
        // Gives the previous picture back before the next is taken, so the button does not hold
        // two at once. The same tracker then carries the new loan.
        picture.Dispose();
        const Handle<RenderTexture> taken = render(picture);
        rawImage->setTexture(taken);
        // When no picture could be taken, the image is hidden and the waiting figure stays, until
        // a later change asks again.
        rawImage->sceneObject().setActive(static_cast<bool>(taken));
        if (waiting) {
            waiting->setActive(!taken);
        }
    };
    auto request = [schedule, take, alive] {
        if (*alive) {
            schedule(take);
        }
    };
    // The first picture is requested explicitly; the subscription that follows covers the changes
    // after it.
    request();
    visualsChanged.Subscribe(common, request);
}

// Slots

namespace {

/// Where on the screen a point of the interface is. Only an overlay canvas has the screen's pixels for its world: the
/// window over a location lies in a canvas before the location's camera, whose world is the location's.
Vector2 screenPointOf(const Transform& point) {
    // Without a canvas around it or a rectangle of its own, the point's world position is taken
    // for its screen position as it stands. Otherwise the rectangle's local origin is projected
    // through the canvas's event camera.
    const Canvas* canvas = Canvas::around(point.sceneObject());
    const UiRect* rect = point.sceneObject().component<UiRect>();
    if (!canvas || !rect) {
        return Vector2(point.position());
    }
    return rect->localToScreen(Vector2(0, 0), canvas->eventCamera());
}

} // namespace

void CharacterEntryButton::describe(TypeBuilder<CharacterEntryButton>& type) {
    type.base<Component>();
    type.field("_button", &CharacterEntryButton::_button).notNull();
    type.field("_deleteButton", &CharacterEntryButton::_deleteButton);
    type.field("_target", &CharacterEntryButton::_target).notNull();
    type.field("_pivotInScreenSpaceOverlay", &CharacterEntryButton::_pivotInScreenSpaceOverlay).notNull();
    type.field("_pivotInWorldSpace", &CharacterEntryButton::_pivotInWorldSpace).notNull();
    type.field("_tweenManager", &CharacterEntryButton::_tweenManager);
    type.field("_stateToggle", &CharacterEntryButton::_stateToggle);
    // Zero is refused because the pivot takes this as its scale on all axes, and the character
    // would vanish.
    type.field("_scaleInWorldSpace", &CharacterEntryButton::_scaleInWorldSpace).nonZero();
}

// Sets up the button, the pivot and the growing for empty slots too; the character itself comes
// last and is left out when something it needs is missing. The pivot is destroyed with the
// tracker, so a copy whose tracker has ended must not be set up again.
void CharacterEntryButton::Apply(const CharacterEntryButtonData& data, const ITracker& tracker,
                                 const Services& services, const RxVal<Option<int>>& selectedIdx) {
    _button->Apply(UIButton::Data(data.buttonOnClick), tracker);
    _stateToggle.SetInstant(data.state, true);
    if (_deleteButton) {
        // Needs both a character in the slot and a delete action; an empty slot shows no delete
        // button even if it was given one.
        _deleteButton->sceneObject().setActive(data.state == State::Character && data.deleteOnClick);
        if (data.deleteOnClick) {
            _deleteButton->Apply(UIButton::Data(data.deleteOnClick), tracker);
        }
    }

    const Handle<Transform> world = _pivotInWorldSpace;
    if (services.worldCanvas) {
        world->setParent(services.worldCanvas.get(), Keep::World);
    }
    // Set after the move to the new parent, because Keep::World adjusts the local scale to
    // preserve the world one and would overwrite an earlier value.
    world->setLocalScale(Vector3(_scaleInWorldSpace));
    const Handle<SceneObject> worldObject(&world->sceneObject());
    // The pivot may now hang under the world canvas and no longer under this button, so destroying
    // the button would not take it along.
    tracker.Track([worldObject] {
        if (worldObject) {
            worldObject->destroy();
        }
    });

    const Handle<FlowTweenManagerV2> tween = _tweenManager;
    const int idx = data.idx;
    if (tween) {
        const bool selected = selectedIdx.value() == Some(idx);
        // The slot starts fully grown or fully small, without motion; the subscription below
        // animates the changes that follow.
        tween->Run(selected ? FlowTweenManagerV2::Action::StopAndResetToEnd
                            : FlowTweenManagerV2::Action::StopAndResetToStart);
        selectedIdx.Map([idx](const Option<int>& at) { return at == Some(idx); })
            .SubscribeWithSubTrackerWithoutEmit(tracker,
                                                [tween, selectedIdx, idx](bool selected, const ITracker& change) {
                                                    if (!tween) {
                                                        return;
                                                    }
                                                    if (!selected) {
                                                        tween->Run(FlowTweenManagerV2::Action::ResumeBackwards);
                                                        return;
                                                    }
                                                    ASync::WithDelayTracked(
                                                        0.05f,
                                                        [tween, selectedIdx, idx] {
                                                            // The selection is read again after the delay, so a
                                                            // slot that is merely passed over does not grow. For
                                                            // slot 2, a selection that goes to 2 and on to 3
                                                            // within 0.05 seconds starts nothing here.
                                                            if (tween && selectedIdx.value() == Some(idx)) {
                                                                tween->Run(FlowTweenManagerV2::Action::ResumeForwards);
                                                            }
                                                        },
                                                        change);
                                                });
    }

    // After all else of the frame, the strip's glide and scroll and the camera's move included: followed earlier, the
    // character stood where her card had been a frame before, and so off its middle while the strip moved.
    const Handle<Transform> pivot = _pivotInScreenSpaceOverlay;
    auto follow = std::make_shared<engine::FrameHook>(engine::app().addHook(
        engine::Phase::LastUpdate, [world, pivot, ui = services.uiOverlayCamera, camera = services.worldSpaceCamera] {
            if (!world || !pivot || !camera) {
                return;
            }
            // With an overlay camera, the pivot's position is projected through it; without one,
            // the canvas around the pivot decides how to reach the screen.
            const Vector2 screenPoint = ui ? Vector2(ui->worldToScreen(pivot->position())) : screenPointOf(*pivot);
            const Vector3 at = camera->screenToWorld(screenPoint);
            // Only x and y come from the projected point. The depth is fixed at 3.9 past the near
            // clip distance: a camera at z -10 with a near clip of 0.3 puts the character at z
            // -5.8.
            world->setPosition(Vector3(at.x, at.y, camera->transform().position().z + camera->nearClip() + 4 - 0.1f));
        }));
    // Assigning an empty hook releases the registered one. The shared pointer keeps the hook alive
    // after this call returns, until the tracker ends.
    tracker.Track([follow] { *follow = {}; });

    // An empty slot ends here, with its button, pivot and hook already in place.
    if (data.state != State::Character || !data.form || !data.slot || !services.bundleCache || !data.form->formData) {
        return;
    }
    const CharacterFormDataResolved& form = *data.form;
    const auto loaded = form.formData->characterTemplateMesh().LoadCustomInteractableTemplate(*services.bundleCache);
    if (!loaded) {
        return;
    }
    InteractableObjectHolder& holder = instantiate(*loaded->second, {.parent = &_target->sceneObject()});
    holder.transform().setLocalPosition(Vector3(0, 0, 0));
    const Handle<SceneObject> object(&holder.sceneObject());
    tracker.Track([object] {
        if (object) {
            object->destroy();
        }
    });
    // The template is that of an interactable object, whose colliders have no business on a
    // button. Inactive children are included, so a part that is turned on later does not bring a
    // working collider with it.
    for (Collider* collider : holder.sceneObject().componentsInChildren<Collider>(Inactive::Include)) {
        collider->setEnabled(false);
    }
    const Handle<SpineCharacter> character = GetProperty<SpineCharacter>(holder.interactableObject().properties());
    // The object made from the template stays in place until the tracker ends, though nothing
    // drives it.
    if (!character) {
        return;
    }
    character->Initialize({.materialsCache = services.materialsCache,
                           .rootTransform = holder.transform(),
                           .tracker = tracker,
                           .setupEyeFollowTarget = true,
                           .audioManager = services.audio,
                           .clothesSettings = services.clothesSettings,
                           .bundleCache = services.bundleCache,
                           .templatesCache = services.templatesCache,
                           .controllerOverride = form.formData->animationControllerMain()});
    // Applied after Initialize, which supplies the caches and settings. A slot without a record
    // keeps the look that initialising gave it.
    if (const auto record = data.slot->entry().data) {
        character->SetStateFromSave(
            *record, {.applyJustAppearanceProperties = true, .addCustomizableEnums = true, .setPregnancy = true});
    }
    const Handle<Transform> target = _target;
    character->SortItself(0, target->position().z);
    ASync::OnUpdateTracked(
        [character] {
            // The character can be destroyed before the tracker ends, so the handle is tested each
            // frame.
            if (!character) {
                return false;
            }
            character->Update(4);
            return true;
        },
        tracker);
}

// The slider

void CharacterEditorSlider::describe(TypeBuilder<CharacterEditorSlider>& type) {
    type.base<Component>();
    type.field("_track", &CharacterEditorSlider::_track).notNull();
    type.field("_handle", &CharacterEditorSlider::_handle).notNull();
    type.field("_fill", &CharacterEditorSlider::_fill);
}

// Leaves the stored value as it is, even outside the new range; only the handle's place is
// limited. Set the range first and the value afterwards, since SetValueWithoutNotify clamps to the
// range in force.
void CharacterEditorSlider::setRange(float min, float max) {
    _min = min;
    _max = max;
    placeHandle();
}

void CharacterEditorSlider::SetValueWithoutNotify(float value) {
    // std::clamp requires that its lower bound not exceed its upper one, so with a reversed range
    // the value is stored unclamped.
    _value = _max >= _min ? std::clamp(value, _min, _max) : value;
    placeHandle();
}

// Uses the horizontal position alone, measured between opposite corners of the track. With the
// track from x 100 to 300 and a range of -1 to 1, a finger at 150 gives t = 0.25 and the value
// -0.5. Points beyond an end give that end's value, and a track without width gives the minimum.
// Without a camera, screen coordinates are taken as world coordinates.
float CharacterEditorSlider::ValueAt(Vector2 screenPoint, const Camera* camera) const {
    const auto corners = _track->worldCorners();
    const Vector3 world = camera ? camera->screenToWorld(screenPoint) : Vector3(screenPoint, 0);
    const float left = corners[0].x;
    const float right = corners[2].x;
    const float t = right > left ? std::clamp((world.x - left) / (right - left), 0.f, 1.f) : 0.f;
    return _min + (_max - _min) * t;
}

void CharacterEditorSlider::fromFinger(const PointerEvent& event) {
    const float value = ValueAt(event.position, event.camera.get());
    // A finger that moves up and down, or on past an end of the track, yields the same value
    // again; listeners are not told of it.
    if (value == _value) {
        return;
    }
    _value = value;
    placeHandle();
    // Pushed last, so that a listener that reads the slider finds the new value and the handle
    // already moved.
    _valueChanged.Push(value);
}

// A press moves the handle straight to the finger, before any drag.
void CharacterEditorSlider::onPointerDown(const PointerEvent& event) {
    fromFinger(event);
}

void CharacterEditorSlider::onDrag(const PointerEvent& event) {
    fromFinger(event);
}

void CharacterEditorSlider::placeHandle() {
    // setRange and SetValueWithoutNotify also come through here, so missing parts are tolerated
    // and the value is still stored.
    if (!_track || !_handle) {
        return;
    }
    // An empty or reversed range puts the handle at the left end and avoids a division by zero.
    const float t = _max > _min ? std::clamp((_value - _min) / (_max - _min), 0.f, 1.f) : 0.f;
    Transform& handle = _handle->transform();
    // The local x counts from the middle of the track: with a width of 200, t = 0.25 gives -50 and
    // t = 1 gives 100. The handle's other coordinates stay as authored.
    handle.setLocalPosition(WithX(handle.localPosition(), (t - 0.5f) * _track->width()));
    if (_fill) {
        _fill->setFillAmount(t);
    }
}

} // namespace dv::game
