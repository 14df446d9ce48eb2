/*
 * Moves a scrollable content between pages or places as an index changes, and saves that index.
 * Button clicks and a loaded save only set the index; a subscription to it does the moving. With
 * pages, `turnPage` slides the new page in with the content while a copy of the content carries
 * the old one out. Without pages, `ScrollStep` slides the content and switches each surface inside
 * it on or off by its overlap with the mask, while `followSurface` masks what is put on a surface
 * and undoes that when it leaves. A save is applied before `PostLoadInit`, which picks one of the
 * two modes by whether there are pages.
 */
#include "game/books/button_scroll.h"

#include "core/json/json.h"
#include "core/reactive/changes.h"
#include "engine/assets/instantiate.h"
#include "engine/collision/collider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ray_caster.h"
#include "game/camera/camera_controller.h"
#include "game/culling/object_culling_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/objects/property_restore.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/visit.h"
#include "game/surfaces/surface_interface.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/async.h"
#include "kit/transforms/hierarchy.h"
#include "kit/transforms/placement.h"
#include "kit/tweening/eases.h"
#include "kit/tweening/tween_manager.h"
#include "kit/tweening/tweener.h"

namespace dv::game {
namespace {

using kit::UIButton;
using StateOverride = UIButton::StateOverride;

constexpr auto BUTTON_SCROLL_KEY = "ButtonScroll";

// With a count of 3, the indices 0 to 2 pass while -1 and 3 fail; with a count of 0 nothing
// passes.
bool isWithin(int index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

void logNoTarget(int index, std::string_view what, std::size_t count) {
    Log::Error(format("ButtonScroll: there is no {} {} of {}: nothing changes.", what, index, count));
}

/// Closed intervals on all three axes.
bool intersects(const Bounds& a, const Bounds& b) {
    const Vector3 aMin = a.center - a.extents, aMax = a.center + a.extents;
    const Vector3 bMin = b.center - b.extents, bMax = b.center + b.extents;
    return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y && aMin.z <= bMax.z &&
           bMin.z <= aMax.z;
}

} // namespace

/// A surface inside the content of one scrollable page.
struct ButtonScroll::KeptSurface {
    Handle<ISurface> surface;
    // Full size in the mask's local units, not in world units, so that `ScrollStep` can compare it
    // with the visible window directly.
    Vector3 size;
    RxRef<bool> isVisible{true};
    /// What lies on it, with the masking that each of its renderers had.
    std::map<Handle<InteractableObjectBaseInit>, std::vector<std::pair<Handle<SpriteRenderer>, MaskInteraction>>>
        masked;
};

void ButtonScroll::describe(TypeBuilder<ButtonScroll>& type) {
    type.field("_buttonPrevious", &ButtonScroll::_buttonPrevious).notNull();
    type.field("_buttonNext", &ButtonScroll::_buttonNext).notNull();
    type.field("_canvas", &ButtonScroll::_canvas).notNull();
    type.field("_isSwitching", &ButtonScroll::_isSwitching);
    type.field("_scrollContent", &ButtonScroll::_scrollContent).notNull();
    // May stay empty when there are pages: only the scroll without pages reads the mask, first in
    // its setup and then in each `ScrollStep`.
    type.field("_mask", &ButtonScroll::_mask);
    type.field("_disableButtonsForTimeAfterAndWhileSwitching",
               &ButtonScroll::_disableButtonsForTimeAfterAndWhileSwitching);
    type.field("_pages", &ButtonScroll::_pages).notNull();
    type.field("_switchDuration", &ButtonScroll::_switchDuration);
    type.field("_switchEase", &ButtonScroll::_switchEase);
    type.field("_firstPosition", &ButtonScroll::_firstPosition);
    type.field("_deltaPosition", &ButtonScroll::_deltaPosition);
    type.field("_positionsCount", &ButtonScroll::_positionsCount);
    type.field("_visibilityThreshold", &ButtonScroll::_visibilityThreshold);
    type.field("_onSwitchActionsPrevious", &ButtonScroll::_onSwitchActionsPrevious);
    type.field("_onSwitchActionsNext", &ButtonScroll::_onSwitchActionsNext);
}

ButtonScroll::ButtonScroll() = default;
ButtonScroll::~ButtonScroll() = default;

void ButtonScroll::Initialize(InteractableObjectBaseInit& init) {
    AudioManagerInit& audio = init.audio();
    _onSwitchActionsPrevious.InitializeWithAudio(audio);
    _onSwitchActionsNext.InitializeWithAudio(audio);
    _canvas->setCamera(init.initParameters().gameCamera->MainCamera());
    // Drops the cached places, so that the next `positions()` works them out from the current
    // fields.
    _positions = None;
}

// Built on the first call and kept until `Initialize` clears it. With a first position of (0, 0),
// a delta of (-4, 0) and a count of 3, the places are (0, 0), (-4, 0) and (-8, 0).
const std::vector<Vector2>& ButtonScroll::positions() {
    if (!_positions) {
        std::vector<Vector2> all;
        for (int i = 0; i < _positionsCount; ++i) {
            all.push_back(_firstPosition + _deltaPosition * static_cast<float>(i));
        }
        _positions = Some(std::move(all));
    }
    return *_positions;
}

void ButtonScroll::listenToCanvasTouches(const PostLoadInitCommonArgs& commonArgs) {
    // A finger on the buttons is theirs, and not the camera's or that of the object behind them.
    AddGraphicRaycasterForUI(commonArgs, _canvas->sceneObject().component<RayCaster>(), owner().sceneObjectTracker());
}

void ButtonScroll::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    // Stored before anything is subscribed, because the click actions and `turnPage` read these
    // arguments from the field.
    _commonArgs = CommonArgs(commonArgs);
    listenToCanvasTouches(commonArgs);
    const ITracker& tracker = owner().sceneObjectTracker();
    // The click closures check this handle before they touch the scroll, so a click that comes
    // after it is gone does nothing.
    const Handle<ButtonScroll> self(*this);
    const auto runActions = [self](bool next) {
        if (!self) {
            return;
        }
        TriggeredActionsWithTarget& actions = next ? self->_onSwitchActionsNext : self->_onSwitchActionsPrevious;
        actions.InvokeAction(MovableAbstraction(self->owner().transform()), TriggerActionsParams(self->_commonArgs))
            .forget();
    };
    _buttonPrevious->onClick().Subscribe(tracker, [runActions] { runActions(false); });
    _buttonNext->onClick().Subscribe(tracker, [runActions] { runActions(true); });
    // While the room editor is open the thing is being placed, as the rest of its play is blocked: its arrows go, so
    // that they neither turn it nor take a finger meant for the editor's own buttons beside it.
    commonArgs.roomEditorIsOpenRx().Subscribe(tracker, [canvas = _canvas](bool open) {
        if (canvas) {
            canvas->sceneObject().setActive(!open);
        }
    });
    // The mode is settled here once: the two setups wire the same buttons differently, so `_pages`
    // must not become empty or filled afterwards.
    usePaging() ? SetupPagingLogic(commonArgs) : SetupSingleScrollablePageLogic(commonArgs);
}

void ButtonScroll::SetupPagingLogic(const PostLoadInitCommonArgs& commonArgs) {
    const ITracker& tracker = owner().sceneObjectTracker();
    _isSwitchingRx.setValue(false);
    // With a time of zero the buttons get no override at all and stay usable during a switch, so
    // one switch may then cut another short.
    const UIButton::OverrideVal override =
        _disableButtonsForTimeAfterAndWhileSwitching > 0_s
            ? _isSwitchingRx.Map([](bool switching) { return switching ? Some(StateOverride::Disabled) : None; })
            : RxValStatic(Option<StateOverride>());
    // Taken once for both closures. Adding `count` before the modulo keeps the step back from
    // going negative: with 4 pages, index 0 gives (0 + 4 - 1) % 4 = 3, and index 3 goes on to 0.
    const int count = pagesCount();
    _buttonPrevious->Apply(UIButton::Data([this, count] { setIndex((index() + count - 1) % count); }, override),
                           tracker);
    _buttonNext->Apply(UIButton::Data([this, count] { setIndex((index() + 1) % count); }, override), tracker);

    // The copy gets the same parent as the content, so that both can be placed with the same local
    // coordinates. It is made before `turnPage` moves any page into the content; otherwise that
    // page would be cloned along with it.
    SceneObject& copy =
        instantiate(_scrollContent->sceneObject(),
                    {.parent = _scrollContent->parent() ? &_scrollContent->parent()->sceneObject() : nullptr});
    copy.setName(_scrollContent->sceneObject().name() + " (copy)");
    copy.transform().setLocalPosition(_scrollContent->localPosition());
    _contentCopy = copy.transform();
    _initialPos = _scrollContent->localPosition();
    // The two places beside the resting one. With the content at (0, 0) and a delta of (10, 0),
    // these are (-10, 0) and (10, 0).
    _previousPagePos = Vector2(_initialPos) - _deltaPosition;
    _nextPagePos = Vector2(_initialPos) + _deltaPosition;

    // Every page starts hidden, wherever it lies, and its sounds are set up before its
    // disappearing actions run for the first time.
    for (const Handle<ButtonScrollPage>& page : _pages) {
        page->Init(commonArgs.audioManager());
        page->Disappeared(commonArgs);
    }
    // Subscribed last, since `turnPage` needs the copy, the side places and the initialised pages.
    // What a switch starts is tied to the sub-tracker of its own change.
    ChangesOpt<int>(_indexRx).SubscribeWithSubTracker(
        tracker, [this](const std::pair<Option<int>, int>& change, const ITracker& sub) {
            turnPage(change.first, change.second, sub);
        });
}

// Puts the new page into the content and the old one into the copy, then moves both by one delta.
// A page shown as the first one appears at rest, without a slide.
void ButtonScroll::turnPage(Option<int> old, int now, const ITracker& change) {
    const PostLoadInitCommonArgs& args = *_commonArgs;
    if (!isWithin(now, _pages.size())) {
        // The page that is open stays open, and the scroller goes on with the next change.
        logNoTarget(now, "page", _pages.size());
        return;
    }
    // A switch that a new one cuts short never finished: its page would stay on under the new one.
    if (const Option<int> outgoing = std::exchange(_outgoingPage, None)) {
        _pages[*outgoing]->Disappeared(args);
    }
    // The page that is open, which after an index without a page is not the previous index's.
    old = std::exchange(_shownPage, Some(now));
    _scrollContent->sceneObject().setActive(true);
    // Without an old page the copy has nothing to carry out, so it stays off.
    _contentCopy->sceneObject().setActive(old.isSome());
    _pages[now]->Appearing(*_scrollContent, args);
    if (!old) {
        _scrollContent->setLocalPosition(_initialPos);
        return;
    }
    // Takes the shorter way round. With 5 pages, going from 0 to 4 gives d = 4, which is more than
    // 2, so it runs backwards; 4 to 0 gives d = 1 and runs forwards. A tie counts as forwards, so
    // with 2 pages each turn does.
    const int count = pagesCount();
    const int d = (now - *old + count) % count;
    const bool backwards = d > count / 2;
    const Vector2 startPos = backwards ? _nextPagePos : _previousPagePos;
    const Vector2 endPos = backwards ? _previousPagePos : _nextPagePos;
    _pages[*old]->Disappearing(*_contentCopy, args);
    // Remembered until `finish` runs, so that a later change can hide this page if the slide never
    // gets to its end.
    _outgoingPage = old;
    _isSwitching.DoTransition(true, change);
    _isSwitchingRx.setValue(true);

    const int oldPage = *old;
    // Held by value, because `change` is a reference and `finish` can run long after `turnPage`
    // has returned.
    const ITracker finishTracker = change;
    const auto finish = [this, oldPage, finishTracker] {
        if (_outgoingPage == Some(oldPage)) {
            _outgoingPage = None;
        }
        _pages[oldPage]->Disappeared(*_commonArgs);
        _isSwitching.DoTransition(false, finishTracker);
        // The buttons come back only after this further wait. With the default 0.5 s slide and 0.3
        // s wait they are disabled for 0.8 s in all.
        ASync::WithDelayTracked(
            _disableButtonsForTimeAfterAndWhileSwitching.totalSeconds(), [this] { _isSwitchingRx.setValue(false); },
            finishTracker);
    };
    // Without a duration both parts go straight to their end places, and `finish` runs within the
    // same call.
    if (_switchDuration <= 0_s) {
        _scrollContent->setLocalPosition(_initialPos);
        _contentCopy->setLocalPosition(Vector3(endPos, 0));
        finish();
        return;
    }
    const Vector2 initial(_initialPos);
    // Content and copy stay one delta apart all the way. With the resting place at (0, 0) and a
    // delta of (10, 0), a forward turn at t = 0.25 has the content at -7.5 and the copy at 2.5.
    // The clamp cuts off an ease that overshoots.
    const auto show = [content = _scrollContent, copy = _contentCopy, startPos, endPos, initial](float value) {
        const float t = std::clamp(value, 0.f, 1.f);
        content->setLocalPosition(Vector3(startPos + (initial - startPos) * t, 0));
        copy->setLocalPosition(Vector3(initial + (endPos - initial) * t, 0));
    };
    kit::managed(kit::Tweener::tweenFloat(0, 1, _switchEase.ease(), _switchDuration.totalSeconds(), show), change)
        .addOnEndCallback(finish, change)
        .play();
}

void ButtonScroll::SetupSingleScrollablePageLogic(const PostLoadInitCommonArgs& commonArgs) {
    const ITracker& tracker = owner().sceneObjectTracker();
    // The index stops at both ends here instead of going round. With 3 places, the previous button
    // is disabled at 0 and the next button at 2.
    _buttonPrevious->onClick().Subscribe(tracker, [this] { setIndex(std::max(index() - 1, 0)); });
    _buttonNext->onClick().Subscribe(tracker, [this] { setIndex(std::min(index() + 1, _positionsCount - 1)); });
    _buttonPrevious->SetStateOverride(_indexRx.Map([](int i) { return i < 1 ? Some(StateOverride::Disabled) : None; }),
                                      true);
    _buttonNext->SetStateOverride(
        _indexRx.Map([last = _positionsCount - 1](int i) { return i >= last ? Some(StateOverride::Disabled) : None; }),
        true);

    // Read once for all surfaces. The sizes derived from it hold only as long as the mask and the
    // surfaces keep their scale.
    const Vector3 lossyMaskScale = _mask->lossyScale();
    for (InteractableObjectHolder* holder :
         _scrollContent->sceneObject().componentsInChildren<InteractableObjectHolder>()) {
        const Handle<InteractableObjectBaseInit> init =
            commonArgs.resolver->TryGetObjectInit(holder->interactableObject(), true);
        const Handle<ISurface> surface = init ? init->GetProperty<ISurface>() : Handle<ISurface>();
        if (!surface) {
            continue;
        }
        auto kept = std::make_shared<KeptSurface>();
        kept->surface = surface;
        const Vector2 sortingSize = init->currentSortingData().collisionSize2D();
        // Only logged: the surface is still followed, but it counts as a point and shows only
        // while its centre is within the window.
        if (sortingSize == Vector2(0, 0)) {
            Log::Error("Surface on " + DebugPath(init->transform()) + " has zero size", init);
        }
        // From here on the scroll itself switches the surface on and off, so the culling manager
        // must let go of it.
        commonArgs.cullingManager().UnregisterObject(*init, ObjectCullingManager::RemoveReason::WentOutOffScope);
        const Vector3 surfaceScale = init->transform().lossyScale();
        // Converts the size to world units and then to the mask's. A width of 2 at scale 1 under a
        // mask of scale 4 becomes 0.5. The depth is a plain 1, since only x and y decide.
        kept->size = Vector3(sortingSize * Vector2(surfaceScale) / Vector2(lossyMaskScale), 1);
        kept->isVisible.Subscribe(tracker, [object = Handle(init->sceneObject())](bool visible) {
            if (object) {
                object->setActive(visible);
            }
        });
        // Must come before the push, which moves `kept` away and leaves it empty.
        followSurface(kept, commonArgs);
        _surfaces.push_back(std::move(kept));
    }

    // Subscribed after the loop, because `ScrollStep` goes through `_surfaces`. An index without a
    // place maps to None, which leaves the content where it is.
    _indexRx.Map([this](int i) { return isWithin(i, positions().size()) ? Some(positions()[i]) : None; })
        .SubscribeWithSubTracker(tracker, [this](const Option<Vector2>& place, const ITracker& sub) {
            if (!place) {
                logNoTarget(index(), "place", positions().size());
                return;
            }
            const Vector2 target = *place;
            // Starts from where the content is now rather than from the previous index's place, so
            // a slide cut short goes on without a jump.
            const Vector3 startPos = _scrollContent->localPosition();
            if (_switchDuration <= 0_s) {
                ScrollStep(1, startPos, target);
                return;
            }
            kit::managed(
                kit::Tweener::tweenFloat(0, 1, _switchEase.ease(), _switchDuration.totalSeconds(),
                                         [this, startPos, target](float t) { ScrollStep(t, startPos, target); }),
                sub)
                .play();
        });
}

// Moves the content first and tests the surfaces afterwards, since their positions follow from the
// content's. `startPos` and `target` stay the same for a whole slide; only `value` changes.
void ButtonScroll::ScrollStep(float value, Vector3 startPos, Vector2 target) {
    const float t = std::clamp(value, 0.f, 1.f);
    _scrollContent->setLocalPosition(startPos + (Vector3(target, 0) - startPos) * t);
    // Centred on the mask's origin, in its local units: a threshold of 1 spans -0.5 to 0.5. A
    // surface 0.5 wide is still shown with its centre at 0.7, as its edge is at 0.45, and hidden
    // at 0.8, where its edge is at 0.55.
    const Bounds visibleCube{Vector3(0, 0, 0), Vector3(_visibilityThreshold / 2)};
    for (const auto& kept : _surfaces) {
        if (!kept->surface) {
            continue;
        }
        InteractableObjectBaseInit& init = kept->surface->GetInit();
        // The depth is flattened to 0, so a surface in front of or behind the mask is judged by x
        // and y alone.
        const Vector3 centre = _mask->inverseTransformPoint(init.transform().position());
        const Bounds bounds{Vector3(centre.x, centre.y, 0), kept->size / 2.f};
        kept->isVisible.setValue(intersects(bounds, visibleCube));
        // What lies on a hidden surface keeps its old sorting position until a step in which the
        // surface shows.
        if (!kept->isVisible.value()) {
            continue;
        }
        for (const Handle<InteractableObjectBaseInit>& lying : kept->surface->snappedObjects()) {
            if (!lying) {
                continue;
            }
            Transform& transform = lying->transform();
            // The offset is mirrored along with the object, and the result is relative to the
            // object's own parent, not to the mask.
            const Vector2 offset = lying->localOffsetForSorting() * Vector2(GetScaleForXFlipping(transform));
            lying->SetLocalSortingPosition(
                SortingPosition(Vector2(transform.localPosition()) + offset, Handle(transform.parent())));
        }
    }
}

// Compares what lies on the surface now with what was masked before: newcomers are masked and
// taken out of culling, and those that left get both back.
void ButtonScroll::followSurface(const std::shared_ptr<KeptSurface>& kept, const PostLoadInitCommonArgs& commonArgs) {
    // Weak, so that the subscription does not keep the record alive once `_surfaces` has let go of
    // it.
    const std::weak_ptr<KeptSurface> weak = kept;
    const Handle<ObjectCullingManager> culling(commonArgs.cullingManager());
    kept->surface->currentlySnapped().Subscribe(owner().sceneObjectTracker(), [weak, culling](const LyingObjects& now) {
        const auto kept = weak.lock();
        if (!kept || !kept->surface) {
            return;
        }
        auto& masked = kept->masked;
        std::set<Handle<InteractableObjectBaseInit>> current;
        for (const Handle<InteractableObjectBaseInit>& lying : now) {
            if (!lying) {
                continue;
            }
            current.insert(lying);
            // Recording an object twice would store the masking set here as if it were the
            // original, and the true one could not be restored.
            if (masked.contains(lying)) {
                continue;
            }
            auto& renderers = masked[lying];
            for (SpriteRenderer* renderer : lying->sceneObject().componentsInChildren<SpriteRenderer>()) {
                // The old value is noted before it is overwritten, for each renderer separately,
                // as they may differ within one object.
                renderers.emplace_back(Handle(*renderer), renderer->maskInteraction());
                renderer->setMaskInteraction(MaskInteraction::VisibleInside);
            }
            if (culling) {
                culling->UnregisterAllObjectsOnItRecursively(*lying, ObjectCullingManager::RemoveReason::Unregister);
            }
        }
        for (auto it = masked.begin(); it != masked.end();) {
            if (current.contains(it->first)) {
                ++it;
                continue;
            }
            // A copy, because erasing destroys the entry while its object and renderers are still
            // needed below.
            const auto [gone, renderers] = *it;
            it = masked.erase(it);
            if (gone) {
                RunActionOnThisAndAllSnappedObjectsRecursive(*gone, [](InteractableObjectBaseInit& each) {
                    each.EnableInteractions(BUTTON_SCROLL_KEY);
                    return VisitResult::Continue;
                });
                // An object that left because it was destroyed must not go back into culling.
                if (culling && !gone->wasDestroyed()) {
                    culling->RegisterAllObjectsOnItRecursively(*gone);
                }
            }
            // Done even when the object itself is gone; each renderer has its own handle and is
            // checked by itself.
            for (const auto& [renderer, interaction] : renderers) {
                if (renderer) {
                    renderer->setMaskInteraction(interaction);
                }
            }
        }
    });
}

void ButtonScroll::ApplySaveData(int savedIndex) {
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // limit that lets every saved index through. With 4 pages, a saved 3 is kept and a saved 4
    // becomes 0.
    const std::size_t count = usePaging() ? _pages.size() : static_cast<std::size_t>(std::max(_positionsCount, 0));
    if (!isWithin(savedIndex, count)) {
        // A save of another configuration: the book opens at its start rather than not at all.
        Log::Error(format("ButtonScroll: the saved index {} names nothing of {}; it opens at 0.", savedIndex, count),
                   maybeOwner());
        savedIndex = 0;
    }
    setIndex(savedIndex);
}

// Writes the index as it stands, even one that names no page or place; `ApplySaveData` sorts that
// out on loading.
PropertySaveDataPtr ButtonScroll::CreateSaveData() const {
    return makeShared<ButtonScrollSaveData>(index());
}

void ButtonScrollPage::describe(TypeBuilder<ButtonScrollPage>& type) {
    type.base<Component>();
    type.field("_onStartToAppear", &ButtonScrollPage::_onStartToAppear);
    type.field("_onStartToDisappear", &ButtonScrollPage::_onStartToDisappear);
    type.field("_isBecomingActive", &ButtonScrollPage::_isBecomingActive);
}

void ButtonScrollPage::Init(AudioManagerInit& audio) {
    _onStartToAppear.InitializeWithAudio(audio);
    _onStartToDisappear.InitializeWithAudio(audio);
}

void ButtonScrollPage::moveInto(Transform& parent) {
    sceneObject().setActive(true);
    SetParentAdvanced(transform(), &parent);
    // Set after the change of parent, since a local position counts from the new parent.
    transform().setLocalPosition({0, 0, 0});
}

// The page is switched on first, because the toggle's transition is advanced by the page's own
// `onUpdate`.
void ButtonScrollPage::Appearing(Transform& parent, const PostLoadInitCommonArgs& commonArgs) {
    moveInto(parent);
    _isBecomingActive.DoTransitionManualUpdate(true);
    _onStartToAppear.InvokeAction(TriggerActionsParams(commonArgs)).forget();
}

void ButtonScrollPage::Disappearing(Transform& parent, const PostLoadInitCommonArgs& commonArgs) {
    moveInto(parent);
    _isBecomingActive.DoTransitionManualUpdate(false);
    _onStartToDisappear.InvokeAction(TriggerActionsParams(commonArgs)).forget();
}

// Brings the page to its final hidden state at once, whatever it was doing. It serves the setup,
// the end of a slide and a slide cut short, so the disappearing actions also run, as immediate
// ones, for a page that never showed.
void ButtonScrollPage::Disappeared(const PostLoadInitCommonArgs& commonArgs) {
    sceneObject().setActive(false);
    _isBecomingActive.SetInstant(false);
    _onStartToDisappear.InvokeAction(TriggerActionsParams(commonArgs), {.isImmediate = true}).forget();
}

PropertySaveDataPtr ButtonScrollSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<ButtonScrollSaveData>(static_cast<int>(obj.at(IDX).asInt()));
}

void ButtonScrollSaveData::WriteToJObject(Json& obj) const {
    obj[IDX] = index;
}

// Without a `ButtonScroll` on the restored object nothing is applied.
void ButtonScrollSaveData::restore(const PropertyRestore& restore) const {
    if (const auto scroll = restore.GetPropertyOrLog<ButtonScroll>()) {
        scroll->ApplySaveData(index);
    }
}

} // namespace dv::game
