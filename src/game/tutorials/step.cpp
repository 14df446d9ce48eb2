/*
 * Turns the authored data of a tutorial step into things on screen and answers whether the step's
 * conditions hold. Point locations are resolved against the current location and the stored
 * objects into shared points, which the hole and arrow setups hand to their components in pairs.
 * What a setup starts it also gives to the tracker to undo: the removal of a pair, a per-frame
 * routine, or the exit of a spawned copy. The condition checks are separate from this: they share
 * one walk over the conditions and differ in the kind of event they answer for.
 */
#include "game/tutorials/step.h"

#include "core/collections/pooled.h"
#include "core/types/type_builder.h"
#include "engine/assets/instantiate.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/culling/object_culling_manager.h"
#include "game/objects/interactable_object.h"
#include "game/saving/object_resolver.h"
#include "game/states/conditions.h"
#include "kit/scheduling/async.h"
#include "kit/transforms/movable_abstraction.h"
#include "kit/transforms/placement.h"
#include "kit/tweening/flow_tween_manager.h"
#include "services/popups/popup_tween.h"

namespace dv::game::tutorials {

namespace {

/// The centre offset of an object's collision box, flipped with the object.
Vector3 centreOffsetOf(const InteractableObjectBaseInit& init) {
    const Vector3 offset = init.currentSortingData().localCollisionCenterOffset();
    // A negative x scale mirrors the object, so the offset changes sides with it: (2, 1, 0)
    // becomes (-2, 1, 0). The object's own local scale decides this, not that of its parents.
    const bool flipped = init.transform().localScale().x < 0;
    return offset * Vector3(flipped ? -1.f : 1.f, 1, 1);
}

/// The objects of the location that pass the filter, in the registry's order.
std::vector<InitHandle> filtered(const ItemFilter& filter, const InGameInits& inits) {
    std::vector<InitHandle> result;
    for (const auto& [init, _] : inits.postLoadInitCommonArgs->resolver->initToHolder()) {
        // The liveness test has to come first, because the filter is given the dereferenced
        // handle.
        if (isAlive(init) && filter.CheckOne(*init, *inits.conditionsSamplable)) {
            result.push_back(init);
        }
    }
    return result;
}

// The flip applies to the collision centre alone, and the extra offset is added afterwards as
// authored. With a centre of (2, 0, 0) on a mirrored object and an offset of (1, 0, 0), the point
// gets (-1, 0, 0). It takes the transform along with this offset, not a finished position.
std::shared_ptr<CutoutPoint> cutoutPointOn(const InteractableObjectBaseInit& init, Vector3 offset) {
    return std::make_shared<CutoutWorldSpacePointData>(Handle(&init.transform()), centreOffsetOf(init) + offset);
}

std::shared_ptr<ArrowPoint> arrowPointOn(const InteractableObjectBaseInit& init, Vector3 offset, float towards) {
    return std::make_shared<ArrowWorldSpacePointData>(Handle(&init.transform()), centreOffsetOf(init) + offset,
                                                      towards);
}

// Ends a switch that found no matching case. As it never returns, the functions that call it last
// need no return value of their own.
template <class Case>
[[noreturn]] void unknownCase(std::string_view what, Case value) {
    // The case is printed as a number, so that a value outside the enum can still be reported.
    throw std::out_of_range(format("{}: unknown case {}", what, static_cast<int>(value)));
}

} // namespace

// Point locations

namespace {

/// Both kinds of point location are one of four cases, whose fields stand in this order.
template <class Location>
void describeCases(TypeBuilder<Location>& type) {
    // Shared by both location types, so each must keep members with exactly these names, even
    // though the types of the members differ.
    type.field("_objectIdentifier", &Location::_objectIdentifier);
    type.field("_worldSpacePoint", &Location::_worldSpacePoint);
    type.field("_screenSpaceRect", &Location::_screenSpaceRect);
    type.field("_itemFilter", &Location::_itemFilter);
    type.field("__case", &Location::_case);
}

// Steps to the next case and wraps round: ItemFilter is 3, and (3 + 1) % 4 gives 0,
// ObjectIdentifier. The 4 is the number of cases in both location enums and has to change with
// them.
template <class Case>
Case nextCase(Case value) {
    return static_cast<Case>((static_cast<int>(value) + 1) % 4);
}

/// The fields of the three cases that are not chosen, which the validator passes over.
template <class Case>
std::vector<std::string> fieldsOfOtherCases(Case chosen) {
    std::vector<std::string> fields{"_objectIdentifier", "_worldSpacePoint", "_screenSpaceRect", "_itemFilter"};
    // The case value serves as an index into the names, so the list must keep the order of the
    // enum. WorldSpacePoint is 1, which erases "_worldSpacePoint" and leaves the other three. The
    // value must lie between 0 and 3.
    fields.erase(fields.begin() + static_cast<int>(chosen));
    return fields;
}

/// A point on each of the objects.
template <class Point, class Make>
std::vector<std::shared_ptr<Point>> pointsOn(const std::vector<InitHandle>& objects, Make make) {
    // Keeps the order of the objects, which decides how the setups pair first and second points by
    // index. An empty list gives no points and is not an error.
    std::vector<std::shared_ptr<Point>> points;
    for (const InitHandle& init : objects) {
        // The handle is dereferenced without a test, so the list passed in must hold live objects.
        points.push_back(make(*init));
    }
    return points;
}

/// The objects of the location that pass the filter; only a location in play has any.
template <class Case>
std::vector<InitHandle> filteredIn(const LocationState& location, const ItemFilter& filter, std::string_view what,
                                   Case value) {
    // A filter needs the registry of a running location, so this throws when there is none. The
    // hole and arrow setups test requiresToBeInGame first and log an error instead of getting
    // here.
    const InGameInits* inits = location.inGame();
    if (!inits) {
        unknownCase(format("{} outside a location", what), value);
    }
    return filtered(filter, *inits);
}

} // namespace

void CutoutPointLocation::describe(TypeBuilder<CutoutPointLocation>& type) {
    describeCases(type);
}

void CutoutPointLocation::ChangeVariant() {
    _case = nextCase(_case);
}

std::vector<std::string> CutoutPointLocation::BlacklistedValidationFields() const {
    return fieldsOfOtherCases(_case);
}

// The object cases give one point for each object found, possibly none, while the two fixed cases
// give exactly one. Callers must therefore be ready for an empty list. Points are made anew on
// each call, so two calls never share one.
std::vector<std::shared_ptr<CutoutPoint>> CutoutPointLocation::Resolve(const LocationState& location,
                                                                       const LocationsStorage& storage) const {
    switch (_case) {
    case Case::ObjectIdentifier:
        return pointsOn<CutoutPoint>(storage.alive(_objectIdentifier._identifier),
                                     [&](const auto& init) { return cutoutPointOn(init, _objectIdentifier._offset); });
    // In this type the filter has no offset beside it, so the points sit on the collision centres
    // of the objects.
    case Case::ItemFilter:
        return pointsOn<CutoutPoint>(filteredIn(location, _itemFilter, "CutoutPointLocation", _case),
                                     [](const auto& init) { return cutoutPointOn(init, {}); });
    // A copy of its own, so that the hole is known by a point that nobody else holds.
    case Case::WorldSpacePoint:
        return {std::make_shared<CutoutWorldSpacePointData>(_worldSpacePoint)};
    case Case::ScreenSpaceRect:
        return {std::make_shared<CutoutScreenSpaceRectData>(_screenSpaceRect)};
    }
    // Every case above returns, so this is reached only when _case holds a number outside the
    // enum.
    unknownCase("CutoutPointLocation", _case);
}

void ArrowPointLocation::ItemFilterData::describe(TypeBuilder<ItemFilterData>& type) {
    type.field("_itemFilter", &ItemFilterData::_itemFilter);
    type.field("_offset", &ItemFilterData::_offset);
    type.field("_offsetTowardsOtherPoint", &ItemFilterData::_offsetTowardsOtherPoint);
}

void ArrowPointLocation::describe(TypeBuilder<ArrowPointLocation>& type) {
    describeCases(type);
}

void ArrowPointLocation::ChangeVariant() {
    _case = nextCase(_case);
}

std::vector<std::string> ArrowPointLocation::BlacklistedValidationFields() const {
    return fieldsOfOtherCases(_case);
}

// Works like the resolve of a cutout location, but arrows also carry _offsetTowardsOtherPoint, and
// the filter case has both offsets of its own. They apply alike to all the objects that pass the
// filter.
std::vector<std::shared_ptr<ArrowPoint>> ArrowPointLocation::Resolve(const LocationState& location,
                                                                     const LocationsStorage& storage) const {
    switch (_case) {
    case Case::ObjectIdentifier:
        return pointsOn<ArrowPoint>(storage.alive(_objectIdentifier._identifier), [&](const auto& init) {
            return arrowPointOn(init, _objectIdentifier._offset, _objectIdentifier._offsetTowardsOtherPoint);
        });
    case Case::ItemFilter:
        return pointsOn<ArrowPoint>(
            filteredIn(location, _itemFilter._itemFilter, "ArrowPointLocation", _case), [&](const auto& init) {
                return arrowPointOn(init, _itemFilter._offset, _itemFilter._offsetTowardsOtherPoint);
            });
    case Case::WorldSpacePoint:
        return {std::make_shared<ArrowWorldSpacePointData>(_worldSpacePoint)};
    case Case::ScreenSpaceRect:
        return {std::make_shared<ArrowScreenSpaceRectData>(_screenSpaceRect)};
    }
    unknownCase("ArrowPointLocation", _case);
}

// Holes and arrows

void OverlayCutoutsData::describe(TypeBuilder<OverlayCutoutsData>& type) {
    // Has to be set before SetupOverlay runs, since that calls it without a test of its own.
    type.field("_cutouts", &OverlayCutoutsData::_cutouts).notNull();
    type.field("_size", &OverlayCutoutsData::_size);
    type.field("_firstPoint", &OverlayCutoutsData::_firstPoint);
    type.field("_maybeSecondPoint", &OverlayCutoutsData::_maybeSecondPoint);
}

bool OverlayCutoutsData::requiresToBeInGame() const {
    // A second point that is not set demands nothing; otherwise one end that needs a running
    // location is enough to require it for the whole entry.
    return _firstPoint.requiresToBeInGame() || (_maybeSecondPoint && _maybeSecondPoint->requiresToBeInGame());
}

// Gives an empty handle when no component is set, which TutorialState::raycasters leaves out of
// its list.
Handle<RayCaster> OverlayCutoutsData::raycaster() const {
    return _cutouts ? _cutouts->raycaster() : Handle<RayCaster>();
}

void OverlayCutoutsData::SetupOverlay(const LocationState& location, const ITracker& tracker,
                                      const LocationsStorage& storage) const {
    // This comes before Resolve because a filter location would throw there outside a game. Here
    // the step goes on without the holes and an error is logged.
    if (requiresToBeInGame() && !location.inGame()) {
        Log::Error("Trying to setup overlay cutouts when not in game");
        return;
    }
    const auto first = _firstPoint.Resolve(location, storage);
    // Without a partner for its points the entry shows nothing.
    const auto second = _maybeSecondPoint ? _maybeSecondPoint->Resolve(location, storage) : first;
    // The size of this list is a divisor below, so it must not be empty. Without a second location
    // the first list stands in, and the test then catches an empty first list.
    if (second.empty()) {
        return;
    }
    for (std::size_t i = 0; i < first.size(); ++i) {
        const std::shared_ptr<CutoutPoint> p1 = first[i];
        // The second points are used in turn when there are fewer of them: 3 first and 2 second
        // points give the pairs 0-0, 1-1 and 2-0. Second points beyond the number of first ones go
        // unused. With no second location both ends are the same point.
        const std::shared_ptr<CutoutPoint> p2 = _maybeSecondPoint ? second[i % second.size()] : p1;
        _cutouts->AddOverlay(p1, p2, _size);
        // The closure keeps the same two shared points that were added, because RemoveOverlay is
        // told by them which hole to take away. The component is tested again, as it may be gone
        // by the time the tracker calls this.
        tracker.Track([cutouts = _cutouts, p1, p2] {
            if (cutouts) {
                cutouts->RemoveOverlay(p1, p2);
            }
        });
    }
}

void OverlayArrowData::describe(TypeBuilder<OverlayArrowData>& type) {
    type.field("_arrows", &OverlayArrowData::_arrows).notNull();
    type.field("_firstPoint", &OverlayArrowData::_firstPoint);
    type.field("_secondPoint", &OverlayArrowData::_secondPoint);
}

void OverlayArrowData::SetupArrow(const LocationState& location, const ITracker& tracker,
                                  const LocationsStorage& storage) const {
    // The same order as for holes: the test must precede Resolve, which throws for a filter
    // location outside a game.
    if (requiresToBeInGame() && !location.inGame()) {
        Log::Error("Trying to setup overlay arrows when not in game");
        return;
    }
    const auto first = _firstPoint.Resolve(location, storage);
    const auto second = _secondPoint.Resolve(location, storage);
    // Guards the remainder below against a division by zero, and leaves out arrows that would have
    // no far end.
    if (second.empty()) {
        return;
    }
    // The number of first points sets the number of arrows. One first and three second points give
    // a single arrow, which goes to second point 0.
    for (std::size_t i = 0; i < first.size(); ++i) {
        const std::shared_ptr<ArrowPoint> p1 = first[i];
        const std::shared_ptr<ArrowPoint> p2 = second[i % second.size()];
        _arrows->AddArrow(p1, p2);
        tracker.Track([arrows = _arrows, p1, p2] {
            if (arrows) {
                arrows->RemoveArrow(p1, p2);
            }
        });
    }
}

// Followed elements

void MimicPositionsConfig::describe(TypeBuilder<MimicPositionsConfig>& type) {
    type.field("_mimicPositions", &MimicPositionsConfig::_mimicPositions);
    type.field("_canvas", &MimicPositionsConfig::_canvas).notNull();
    type.field("_camera", &MimicPositionsConfig::_camera);
}

namespace {

// An unset element is passed over, so a list may have gaps. A gap still uses up its turn when
// elements are dealt out to objects.
void place(const Handle<UiRect>& element, Vector2 position) {
    if (element) {
        element->setAnchoredPosition(position);
    }
}

// Context that CheckAllOptimized carries as an untyped pointer. Both callbacks below cast it back
// to this type, so nothing else may be passed to them as raw.
struct MimicData {
    const InGameInits* inits;
};

// Looks up the objects for one reference and appends those that can be seen now. It applies the
// same tests as allVisible but does not walk the whole registry itself.
void findVisible(const void* raw, const InteractableObjectHolderRef& id, std::vector<InitHandle>& out) {
    const InGameInits& inits = *static_cast<const MimicData*>(raw)->inits;
    Pooled<std::vector<InitHandle>> found;
    FindInRegistry(*inits.postLoadInitCommonArgs->resolver, id, *found);
    for (const InitHandle& init : *found) {
        // The liveness test guards the dereferences after it. Culled and off-screen objects are
        // left out, so that they do not take a turn in the dealing out of elements.
        if (isAlive(init) && inits.objectCullingManager->ObjectIsVisible(*init) &&
            inits.postLoadInitCommonArgs->cameraController().IsOnScreen(init->transform().position(), 0)) {
            out.push_back(init);
        }
    }
}

// Walks the whole registry and appends in its order, so the object that an element lands on
// follows from that order among the objects visible in this frame.
void allVisible(const void* raw, std::vector<InitHandle>& out) {
    const InGameInits& inits = *static_cast<const MimicData*>(raw)->inits;
    for (const auto& [init, _] : inits.postLoadInitCommonArgs->resolver->initToHolder()) {
        if (isAlive(init) && inits.objectCullingManager->ObjectIsVisible(*init) &&
            inits.postLoadInitCommonArgs->cameraController().IsOnScreen(init->transform().position(), 0)) {
            out.push_back(init);
        }
    }
}

} // namespace

// Starts a routine that goes through all entries again in every frame, so that elements keep up
// with objects and camera. It outlives this call and therefore holds storage and inits by value.
// Unlike the holes, entries are not resolved to points once: objects are looked up anew each time.
void MimicPositionsConfig::Setup(const ITracker& tracker, const LocationsStorage& storage,
                                 const Option<InGameInits>& inits) const {
    // The entries are authored and live as long as the step; the routine ends with the step's tracker.
    const auto run = [config = this, storage, inits] {
        const Camera* camera = config->_camera.get();
        // True keeps the routine going, as in the routine for spawned copies below, which answers
        // false to end. A missing canvas thus skips the frame, and the tracker remains what stops
        // the routine.
        if (!config->_canvas) {
            return true;
        }
        // While a location goes, its camera may go first: elements on world points then stay where they were.
        const bool cameraSees = SomeCameraSees(camera);
        const Canvas& canvas = *config->_canvas;
        for (const auto& [location, elements] : config->_mimicPositions) {
            // An entry without elements must be skipped, since their number is a divisor below.
            // Without a camera only the screen rectangles can still be placed.
            if (elements.empty() || (!cameraSees && location._case != CutoutPointLocation::Case::ScreenSpaceRect)) {
                continue;
            }
            switch (location._case) {
            case CutoutPointLocation::Case::ObjectIdentifier: {
                // Elements are dealt out to the objects in turn. With 3 elements and 2 objects,
                // elements 0 and 1 are moved and element 2 keeps the position it had.
                std::size_t i = 0;
                for (const InitHandle& init : storage.alive(location._objectIdentifier._identifier)) {
                    // The centre is already a world position here, and the authored offset is
                    // added to it without a flip.
                    const Vector3 centre = init->currentSortingData().WorldPosForCollisionCenter3D(init->transform());
                    place(elements[i++ % elements.size()],
                          WorldToCanvas(canvas, centre + location._objectIdentifier._offset, camera));
                }
                break;
            }
            case CutoutPointLocation::Case::WorldSpacePoint:
                // An invalid point leaves its elements where they are for this frame. A valid one
                // is a single spot, so all the elements of the entry go there instead of being
                // dealt out.
                if (location._worldSpacePoint.isValid()) {
                    const Vector2 at = location._worldSpacePoint.GetScreenPosition(camera, canvas);
                    for (const Handle<UiRect>& element : elements) {
                        place(element, at);
                    }
                }
                break;
            case CutoutPointLocation::Case::ScreenSpaceRect:
                if (location._screenSpaceRect.isValid()) {
                    const Vector2 at = location._screenSpaceRect.GetScreenPosition(camera, canvas);
                    for (const Handle<UiRect>& element : elements) {
                        place(element, at);
                    }
                }
                break;
            case CutoutPointLocation::Case::ItemFilter:
                // Outside a game the entry is left alone without an error, whereas Resolve throws
                // for the same case.
                if (inits) {
                    Pooled<std::vector<InitHandle>> results;
                    // Lives on the stack and points into the inits held by the routine, which is
                    // enough because it is used only during the call below.
                    const MimicData data{&*inits};
                    // Either callback adds only live objects, so the loop below can dereference
                    // the results without testing them again.
                    location._itemFilter.CheckAllOptimized(&data, findVisible, allVisible, *results,
                                                           *inits->conditionsSamplable);
                    for (std::size_t i = 0; i < results->size(); ++i) {
                        const InteractableObjectBaseInit& init = *(*results)[i];
                        // Uses the same transform and flipped centre as cutoutPointOn does for a
                        // filter, so an element and a hole on one object share their anchor.
                        place(elements[i % elements.size()],
                              CutoutWorldSpacePointData::GetScreenPosition(camera, canvas, init.transform(),
                                                                           centreOffsetOf(init)));
                    }
                }
                break;
            }
        }
        return true;
    };
    tracker.Track(ASync::EveryFrame(run));
}

// Spawned helpers

void TutorialBehaviorInstantiateObjectTarget::describe(TypeBuilder<TutorialBehaviorInstantiateObjectTarget>& type) {
    type.base<Component>();
    type.field("_target", &TutorialBehaviorInstantiateObjectTarget::_target).notNull();
}

void InstantiateObjectData::describe(TypeBuilder<InstantiateObjectData>& type) {
    type.field("_templateWithAppearAnimation", &InstantiateObjectData::_templateWithAppearAnimation).notNull();
    type.field("_targetPoint", &InstantiateObjectData::_targetPoint);
    type.field("_scale", &InstantiateObjectData::_scale);
    type.field("_rotation", &InstantiateObjectData::_rotation);
    type.field("_useLossyScale", &InstantiateObjectData::_useLossyScale);
    type.field("_useWorldRotation", &InstantiateObjectData::_useWorldRotation);
    type.field("_updateEveryFrame", &InstantiateObjectData::_updateEveryFrame);
}

namespace {

/// Where a copy attaches to an object: its marked target, or the object itself.
Transform& parentFor(const InteractableObjectBaseInit& init) {
    SceneObject& carrier = init.getTransform().sceneObject();
    if (const auto target = carrier.component<TutorialBehaviorInstantiateObjectTarget>()) {
        // A marker whose target is not set counts as no marker, and the copy then hangs on the
        // object itself.
        if (target->target()) {
            return *target->target();
        }
    }
    return init.transform();
}

} // namespace

// Spawns at most one copy, even when a slot or filter matches several objects: the first one gets
// it. The case decides the parent and how the position is set. The copy is then placed, its
// per-frame update and its exit are arranged, and its animation is started last.
void InstantiateObjectData::Setup(const LocationState& location, const ITracker& tracker,
                                  const LocationsStorage& storage) const {
    using Case = CutoutPointLocation::Case;
    Handle<kit::FlowTweenManagerV2> copy;
    // Does nothing unless a case replaces it. The filter case leaves it as it is, so there apply
    // sets only scale and rotation.
    std::function<void(Transform&)> position = [](Transform&) {};
    const SceneObject& original = _templateWithAppearAnimation->sceneObject();
    switch (_targetPoint._case) {
    case Case::ObjectIdentifier: {
        const ObjectIdentifier slot = _targetPoint._objectIdentifier._identifier;
        const InitHandle first = storage.first(slot);
        if (!first) {
            // Objects that the slot remembered and that are gone since take their helper with them, quietly.
            if (!storage.has(slot)) {
                Log::Error(format("Could not find object identifier {}", enumName(slot)));
            }
            return;
        }
        copy = Handle(&instantiate(*_templateWithAppearAnimation, {.parent = &parentFor(*first).sceneObject()}));
        // The offset is relative to the parent, which may be the marked target rather than the
        // object. The collision centre, which holes and arrows add, plays no part here.
        position = [offset = _targetPoint._objectIdentifier._offset](Transform& t) { t.setLocalPosition(offset); };
        break;
    }
    case Case::WorldSpacePoint: {
        copy = Handle(&instantiate(*_templateWithAppearAnimation, {}));
        // The copy has no parent in this case, so the world position is set directly. Only x and y
        // come from the point and z is 0: (3, 2) gives (3, 2, 0). While the point is invalid the
        // position is left untouched.
        position = [point = _targetPoint._worldSpacePoint](Transform& t) {
            if (point.isValid()) {
                const Vector2 at = point.WorldPosition();
                t.setPosition({at.x, at.y, 0});
            }
        };
        break;
    }
    case Case::ScreenSpaceRect:
        Log::Error("Implement this with proper canvas and camera");
        return;
    case Case::ItemFilter: {
        const InGameInits* inits = location.inGame();
        // There is no general test at the top of this method, so the filter case checks for a
        // running location itself.
        if (!inits) {
            Log::Error("Trying to instantiate objects when not in game");
            return;
        }
        const std::vector<InitHandle> passing = filtered(_targetPoint._itemFilter, *inits);
        // The first passing object is taken below, so there must be one. A filter that nothing
        // passes is an ordinary outcome and is not logged.
        if (passing.empty()) {
            return;
        }
        copy =
            Handle(&instantiate(*_templateWithAppearAnimation, {.parent = &parentFor(*passing.front()).sceneObject()}));
        break;
    }
    default:
        unknownCase("InstantiateObjectData target", _targetPoint._case);
    }
    (void)original;
    // Captures values instead of the config, so that it can run in later frames without it. It
    // dereferences the copy, so whoever calls it must know that the copy still exists.
    const auto apply = [copy, position, scale = _scale, rotation = _rotation, lossy = _useLossyScale,
                        world = _useWorldRotation] {
        Transform& t = copy->transform();
        position(t);
        if (lossy) {
            SetLossyScale(t, scale);
        } else {
            // A local scale builds on that of the parent: 1.5 under an unrotated parent scaled by
            // 2 comes out as 3 in the world.
            t.setLocalScale(scale);
        }
        // The same authored angles are taken against the world or against the parent, which
        // matters when the copy hangs on a turned object.
        if (world) {
            t.setEulerAngles(rotation);
        } else {
            t.setLocalEulerAngles(rotation);
        }
    };
    // Places the copy before its animation starts. Without _updateEveryFrame this is the one time
    // it happens, and later changes by others then stay.
    apply();
    // Shared between the two closures below, so that whichever of them ends the copy can stop the
    // updates. It stays empty if no routine is started and is disposed of all the same.
    auto perFrame = std::make_shared<Disposable>();
    if (_updateEveryFrame) {
        *perFrame = ASync::EveryFrame([copy, apply] {
            // The copy can go before the step does, for example together with its parent. False
            // then ends the routine before apply would touch it.
            if (!copy) {
                return false;
            }
            apply();
            return true;
        });
    }
    // When the step ends the copy is not removed at once. Its tween is first played with false,
    // the opposite of the play(true) at the start, and only when that is done do the updates stop
    // and the copy go. Until then a copy that is updated every frame keeps being placed. If it is
    // already gone, only the updates are left to stop.
    tracker.Track([copy, perFrame] {
        if (!copy) {
            perFrame->Dispose();
            return;
        }
        PlayToEnd(*copy, false).Subscribe([copy, perFrame](const Unit&) {
            perFrame->Dispose();
            // Tested once more, since the copy may have been destroyed while its animation was
            // playing.
            if (copy) {
                copy->sceneObject().destroy();
            }
        });
    });
    // Rewinds first, so that the appearance plays from its start whatever state the copy came in.
    // The exit has been handed to the tracker by then.
    copy->manager().stopAndResetToStart();
    copy->manager().play(true);
}

// Whitelist items

void DraggableItem::describe(TypeBuilder<DraggableItem>& type) {
    type.field("_objectIdentifier", &DraggableItem::_objectIdentifier);
    type.field("_itemFilter", &DraggableItem::_itemFilter);
    type.field("__case", &DraggableItem::_case);
}

bool DraggableItem::Check(const InteractableObjectBaseInit& init, const LocationsStorage& storage,
                          ConditionsSamplable& conditions) const {
    switch (_case) {
    case Case::ObjectIdentifier: {
        // A slot with nothing stored has no set, and the answer is then false: such an item
        // matches no object.
        const OrderedSet<InitHandle>* set = storage.dict.find(_objectIdentifier);
        // The set is keyed by handles to non-const objects. The cast only builds a key for the
        // lookup, and nothing is changed through it.
        return set && set->contains(Handle(const_cast<InteractableObjectBaseInit*>(&init)));
    }
    case Case::ItemFilter:
        return _itemFilter.CheckOne(init, conditions);
    }
    throw std::logic_error(format("DraggableItem: unknown case {}", static_cast<int>(_case)));
}

// The step

void TutorialState::describe(TypeBuilder<TutorialState>& type) {
    type.field("_title", &TutorialState::_title);
    type.field("_conditions", &TutorialState::_conditions);
    type.field("_statesWhenActive", &TutorialState::_statesWhenActive);
    type.field("_exitStateIfConditionsNotMet", &TutorialState::_exitStateIfConditionsNotMet);
    type.field("_overlayCutouts", &TutorialState::_overlayCutouts);
    type.field("_overlayArrows", &TutorialState::_overlayArrows);
    type.field("_instantiateObjects", &TutorialState::_instantiateObjects);
    type.field("_finishThisTutorial", &TutorialState::_finishThisTutorial);
    type.field("_mimicPositions", &TutorialState::_mimicPositions);
    type.field("_disableCameraScroll", &TutorialState::_disableCameraScroll);
    type.field("_disableFloorChange", &TutorialState::_disableFloorChange);
    type.field("_disableCharacterSelectionTab", &TutorialState::_disableCharacterSelectionTab);
    type.field("_scrollToMiddleOfObjects", &TutorialState::_scrollToMiddleOfObjects);
    type.field("_onStart", &TutorialState::_onStart);
    type.field("_onEnd", &TutorialState::_onEnd);
    type.field("_onStartForObject", &TutorialState::_onStartForObject);
    type.field("_onEndForObject", &TutorialState::_onEndForObject);
    type.field("_draggableWhitelist", &TutorialState::_draggableWhitelist);
    type.field("_interactableWhitelist", &TutorialState::_interactableWhitelist);
}

// Judges by the authored conditions, not by where the player is now. A condition that is not set
// counts as no match here, because the cast of a null pointer gives null, whereas check throws on
// it.
bool TutorialState::willRunInGame() const {
    return std::ranges::any_of(_conditions, [](const Owned<ITutorialCondition>& condition) {
        const auto* location = dynamic_cast<const CheckLocationCondition*>(condition.get());
        return location && location->location().case_() == LocationSerializable::Case::InGame;
    });
}

// Entries without a raycaster are left out. Entries that share a component each add its handle, so
// the list may hold the same one more than once.
std::vector<Handle<RayCaster>> TutorialState::raycasters() const {
    std::vector<Handle<RayCaster>> all;
    for (const OverlayCutoutsData& overlay : _overlayCutouts) {
        if (const Handle<RayCaster> raycaster = overlay.raycaster()) {
            all.push_back(raycaster);
        }
    }
    return all;
}

bool TutorialState::hasUiButtonCondition() const {
    return std::ranges::any_of(_conditions,
                               [](const auto& condition) { return condition && isUiButtonCondition(*condition); });
}

// Decides by kind, in a fixed order. A sampled condition is answered from the location, even if it
// is also an event condition. Otherwise the event gets to answer, and an event condition that it
// does not know falls back to CheckWithSampling. A step without conditions gives true.
template <class Event>
bool TutorialState::check(const LocationState& location, Event event, LocationsStorage& storage) const {
    for (const Owned<ITutorialCondition>& condition : _conditions) {
        // An unset entry throws rather than counting as met or failed, but only if the walk gets
        // that far: a failed condition before it returns first.
        if (!condition) {
            throw std::logic_error("TutorialState: a condition is not set");
        }
        bool holds;
        if (const auto* sample = dynamic_cast<const ITutorialConditionSample*>(condition.get())) {
            if (const InGameInits* inits = location.inGame()) {
                holds = sample->CheckWithInGameLogic(*inits, storage);
            } else if (const Option<UIAnimationState> menu = location.AsMenuState()) {
                holds = sample->CheckWithMenu(*menu);
            } else {
                // Neither in a game nor in a menu there is nothing to sample, so the condition
                // fails and the step with it.
                holds = false;
            }
        } else if (const Option<bool> answer = event(*condition)) {
            // The branch tests whether there is an answer, not whether it is true. A false from
            // the matching kind also lands here and is final, without a fallback to sampling.
            holds = *answer;
        } else if (const auto* other = dynamic_cast<const ITutorialConditionEvent*>(condition.get())) {
            // An event condition of another kind than the one being fed. During an item click, for
            // instance, a condition that implements only the button event is asked this way.
            holds = other->CheckWithSampling();
        } else {
            throw std::logic_error("TutorialState: a condition of an unknown kind");
        }
        // Conditions after a failed one are not asked. This can matter beyond speed, since they
        // are handed a storage that they may change.
        if (!holds) {
            return false;
        }
    }
    return true;
}

namespace {

// Has no answer for any condition, which sends all conditions that are not sampled to
// CheckWithSampling.
const auto noEvent = [](const ITutorialCondition&) -> Option<bool> { return None; };

// Turns an answer for one condition interface into the form that check expects, with None for
// conditions that lack the interface. Kind cannot be deduced, so callers must name it. Their
// lambdas refer to their own arguments, so the result must not outlive the call.
template <class Kind, class F>
auto eventOf(F answer) {
    return [answer](const ITutorialCondition& condition) -> Option<bool> {
        if (const auto* kind = dynamic_cast<const Kind*>(&condition)) {
            return answer(*kind);
        }
        return None;
    };
}

} // namespace

// Asks without an event, so an event condition can hold here only through its own
// CheckWithSampling.
bool TutorialState::SampleConditionsAreMet(const LocationState& location, LocationsStorage& storage) const {
    return check(location, noEvent, storage);
}

// Sampled conditions of the step are checked in the same walk, against a location state built from
// these inits. The click alone is therefore not enough if one of them fails.
bool TutorialState::ConditionsAreMetItemClick(const InGameInits& inits, const InteractableObjectBaseInit& clickedOn,
                                              LocationsStorage& storage) const {
    return check(LocationState(inits), eventOf<ITutorialConditionItemClickedEvent>([&](const auto& kind) {
                     return kind.CheckWithInGameLogicItemClicked(inits, clickedOn, storage);
                 }),
                 storage);
}

// The event kind is given nothing but the event itself; inits and storage still reach the sampled
// conditions through check.
bool TutorialState::ConditionsAreMetSimpleEvent(SimpleGameEvent evt, const InGameInits& inits,
                                                LocationsStorage& storage) const {
    return check(LocationState(inits), eventOf<ITutorialConditionSimpleEvent>([&](const auto& kind) {
                     return kind.CheckWithInGameLogicSimpleEvent(evt);
                 }),
                 storage);
}

bool TutorialState::ConditionsAreMetItemSnap(const InGameInits& inits, const ICustomSnapper& snapper,
                                             const ICustomSnapperHolder& holder, LocationsStorage& storage) const {
    return check(LocationState(inits), eventOf<ITutorialConditionItemSnappedEvent>([&](const auto& kind) {
                     return kind.CheckWithInGameLogicItemSnapped(inits, snapper, holder, storage);
                 }),
                 storage);
}

// Has to be asked while the item still exists, since the conditions receive it by reference.
bool TutorialState::ConditionsAreMetItemDestroy(const InGameInits& inits, const InteractableObjectBaseInit& item,
                                                LocationsStorage& storage) const {
    return check(LocationState(inits), eventOf<ITutorialConditionItemAboutToBeDestroyedEvent>([&](const auto& kind) {
                     return kind.CheckWithInGameLogicItemAboutToBeDestroyed(inits, item, storage);
                 }),
                 storage);
}

// Takes a location state instead of the inits of a game, so that a button can also be checked in a
// menu. Sampled conditions are then answered by CheckWithMenu.
bool TutorialState::ConditionsAreMetUiButtonClick(const Handle<kit::UIButton>& button, const LocationState& location,
                                                  LocationsStorage& storage) const {
    return check(location, eventOf<ITutorialConditionUiButtonClickEvent>([&](const auto& kind) {
                     return kind.CheckWithUiButtonClick(button);
                 }),
                 storage);
}

} // namespace dv::game::tutorials
