/*
 * Gives an interactive object its link to the scene, its names, its visibility, its interaction
 * blocks, its rules for deletion and the position that a save stores. The constructor ties the
 * object to its holder and backing and hangs its clean-up on a tracker; disposing that tracker, by
 * whichever way the object ends, runs onTrackerDisposed. Hiding and blocking both work with sets
 * of keys, so that independent callers can each add and remove their own, and the object reacts
 * when the first key comes or the last one goes. Many getters tolerate a lost transform or
 * services that are not there yet, since they may be asked before loading is done or during
 * teardown.
 */
#include "game/objects/interactable_object.h"

#include "engine/collision/body.h"
#include "game/characters/character.h"
#include "game/culling/object_culling_manager.h"
#include "game/dragging/draggable_interface.h"
#include "game/dragging/draggable_variants.h"
#include "game/dragging/hand_held_interface.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/objects/removal_kind.h"
#include "game/objects/zone_name.h"
#include "game/saving/arrival_anchor.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/surfaces/surface_interface.h"
#include "game/touch/trigger_consumer.h"
#include "kit/transforms/hierarchy.h"
#include "services/analytics/analytics.h"
#include "services/analytics/zone.h"
#include "services/analytics/zone_manager.h"
#include "services/bundles/game_scene_settings.h"

namespace dv::game {
namespace {

constexpr std::string_view CULLING_TAG = "culling";

MovableAbstraction movableOf(Transform& transform) {
    Body* body = transform.sceneObject().component<Body>();
    return body ? MovableAbstraction(*body) : MovableAbstraction(transform);
}

// A chamber whose id prints as 3 gives "gravityChamber_3". A tab can be named only through the
// resolver's drawer; without one, a location in a tab drops to the last line.
std::string specialZoneName(const ItemPositionRuntime& location, const Handle<ObjectResolver>& resolver) {
    if (const auto chamber = location.AsGravityChamberId()) {
        return format("gravityChamber_{}", *chamber);
    }
    if (const auto inTab = location.AsLocationInTab(); inTab && resolver && resolver->drawer()) {
        return resolver->drawer()->analyticsNameOf(inTab->tabId).GetOrElse("unknownTab");
    }
    return location.isNestedItem() ? "nestedItemInTab" : "unknownTab";
}

Analytics::Parameters touchParameters(const InteractableObjectBaseInit& init, std::string zone) {
    return {{Analytics::ANALYTICS_CODE_ITEM, init.GetObjectName()},
            {Analytics::ANALYTICS_CODE_ZONE, std::move(zone)},
            {Analytics::ANALYTICS_CODE_LOCATION, init.initParameters().gameSceneSettings->sceneAddress().value}};
}

// Null entries count as holding, and so does an empty list, for which the result is true.
template <class Predicate>
bool allProperties(const InteractableObjectBaseInit& init, Predicate holds) {
    return std::ranges::all_of(init.backing().properties(),
                               [&](const auto& property) { return !property || std::invoke(holds, *property); });
}

} // namespace

std::string zoneNameAt(const InteractableObjectInitParameters& parameters, Vector2 worldPos) {
    const Handle<Zone> zone = parameters.zoneManager ? parameters.zoneManager->FindZone(worldPos) : nullptr;
    return zone ? zone->zoneName() : "???";
}

InteractableObjectBaseInit::InteractableObjectBaseInit(Transform& transform)
    : _transform(movableOf(transform)), _name(transform.sceneObject().name()), _hashCode(transform.serial()) {
    // The footprint pointer has no initializer of its own and currentSortingData dereferences it,
    // so it needs a target from the start. Being static, this one outlives every object that
    // points to it.
    static const SortingData NO_FOOTPRINT;
    _currentSortingData = &NO_FOOTPRINT;
}

// Since this delegates, the object counts as constructed once the other constructor has returned.
// If a later step here throws, the destructor still runs and disposes the tracker.
InteractableObjectBaseInit::InteractableObjectBaseInit(const Args& args)
    : InteractableObjectBaseInit(args.holder.transform()) {
    _holder = args.holder;
    _backing = args.holder.interactableObject();
    _initParameters = args.initParameters;
    _objectLocation = args.objectLocation;
    // Only a static object can begin as inactive; for any other address type the scene object's
    // own state is not looked at.
    _initialActiveState = args.holder.addressType() != ObjectIdType::StaticObjectId || sceneObject().isActiveSelf();
    _maybeSpecialLocationRx.setValue(args.maybeSpecialLocation);
    _backing->_init = this;

    _mainGameTracker = args.mainGameTracker;
    // Ending the game's tracker thereby ends this object's too. An object that ends earlier takes
    // itself off again in onTrackerDisposed, so the longer-lived tracker does not collect finished
    // ones.
    args.mainGameTracker.Track(_sceneObjectTracker);
    _sceneObjectTracker.Track([this] { onTrackerDisposed(); });
    _sortingDataTagRx.Subscribe(_sceneObjectTracker, [this](const std::string& tag) {
        const SortingData* tagged = GetSortingDataByTag(tag);
        // The fallback keeps the pointer from becoming null when a tag has no footprint. It is set
        // before the reactive value, so a listener that calls currentSortingData already gets the
        // new footprint.
        _currentSortingData = tagged ? tagged : &_backing->sortingDataDefault();
        _sortingDataRx.setValue(_currentSortingData);
    });
    InitializeTriggerFields();
}

InteractableObjectBaseInit::~InteractableObjectBaseInit() {
    // When a derived constructor has thrown, nothing else ends what this one began.
    _sceneObjectTracker.Dispose();
    // Nor, when it goes unregistered, does anything else take it from the listeners to drags.
    if (_dragListeners) {
        _dragListeners->unregistered(*this);
    }
}

void InteractableObjectBaseInit::onTrackerDisposed() {
    _wasDestroyed = true;
    // The backing's link is cut only while it still leads here. If another runtime object has
    // taken over the same backing by then, that one keeps its link.
    if (InteractableObjectBase* backing = _backing.remains(); backing && backing->_init.serial() == serial()) {
        backing->_init.reset();
    }
    _mainGameTracker.Untrack(_sceneObjectTracker);
    _dragDelayDisposable.Dispose();
}

void InteractableObjectBaseInit::onExpire() {
    WasDestroyed();
}

// Both the registry's call and the expiry of the object come through here. The flag behind
// wasDestroyed is not set directly but by onTrackerDisposed, which the disposal runs.
void InteractableObjectBaseInit::WasDestroyed() {
    _sceneObjectTracker.Dispose();
}

void InteractableObjectBaseInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    FinishTriggersSetup(commonArgs);
    // The offset is multiplied by the flip scale so that the sorting point of a mirrored object
    // moves over to the mirrored side with it.
    const Vector2 offset = localOffsetForSorting() * Vector2(_transform.GetScaleForXFlipping());
    SetLocalSortingPosition({Vector2(localPosition()) + offset, _transform.parent()});
}

void InteractableObjectBaseInit::useProperties(std::span<const Owned<ISerializedInteractable>> properties) {
    std::vector<Object*> candidates;
    for (const auto& property : properties) {
        if (property) {
            candidates.push_back(property.get());
        }
    }
    _propertyIndex.setCandidates(std::move(candidates));
    _propertyIndex.seal();
}

void InteractableObjectBaseInit::useProperties(std::span<const Owned<ISerializedInteractable>> properties,
                                               Object& self) {
    useProperties(properties, {&self});
}

void InteractableObjectBaseInit::useProperties(std::span<const Owned<ISerializedInteractable>> properties,
                                               std::initializer_list<Object*> first) {
    // What is asked first must stand at the front, as GetProperty returns the first candidate that
    // matches. Null properties are left out, so the index holds no empty candidates from the list.
    std::vector<Object*> candidates(first);
    for (const auto& property : properties) {
        if (property) {
            candidates.push_back(property.get());
        }
    }
    _propertyIndex.setCandidates(std::move(candidates));
    _propertyIndex.seal();
}

void InteractableObjectBaseInit::logMissingProperty(const std::type_info& type) {
    Log::Error(format("Could not find property of type {}.", shortTypeName(type)));
}

SceneObject& InteractableObjectBaseInit::sceneObject() const {
    return _transform.transform().sceneObject();
}

Transform& InteractableObjectBaseInit::transform() const {
    return _transform.transform();
}

bool InteractableObjectBaseInit::isActiveAndEnabled() const {
    return _holder && _holder->isActiveAndEnabled();
}

TaskScope* InteractableObjectBaseInit::taskScope() const {
    return _transform ? transform().taskScope() : nullptr;
}

Option<TemplateAddress> InteractableObjectBaseInit::maybeTemplateAddress() const {
    const auto* id = objectId().as<SpawnableObjectId>();
    return id ? Some(id->templateAddress) : None;
}

// The name is worked out at the first call and kept, so that analytics see one name throughout,
// even if the scene object is renamed later.
std::string InteractableObjectBaseInit::GetObjectName() const {
    if (_objectRealName) {
        return *_objectRealName;
    }
    if (const auto* spawnable = objectId().as<SpawnableObjectId>()) {
        // One property that asks for it is enough to add the instance. A template "chair" with
        // instance "7" is then called "chair,Id:7", and otherwise just "chair".
        const bool byInstance = !allProperties(*this, std::not_fn(&ISerializedInteractable::namesObjectByInstance));
        _objectRealName = spawnable->templateAddress.v + (byInstance ? ",Id:" + spawnable->instanceId.v : "");
    } else if (const auto* nested = objectId().as<NestedObjectId>()) {
        _objectRealName = nested->nestedId.v;
    } else {
        _objectRealName = AsString();
    }
    return *_objectRealName;
}

std::string InteractableObjectBaseInit::AsString() const {
    return _transform ? _transform.name() : _name;
}

// Usable during teardown as well: the place comes from the transform while there is one, then from
// what remains of the backing, and is otherwise left blank.
std::string InteractableObjectBaseInit::ToString() const {
    const InteractableObjectBase* backing = _backing.remains();
    const std::string place = _transform ? DebugPath(transform()) : backing ? backing->debugName() : "";
    return (_holder.isEmpty() ? "[id not set]" : objectId().ToString()) + "@" + place;
}

std::string InteractableObjectBaseInit::SnappedToDebugStr() const {
    const auto ownerName = [](const auto& property) { return property ? property->GetInit().name() : "no"; };
    return format("{} surf={}, snap={}, hh={}", _name, ownerName(IsSnappedToSurface()),
                  ownerName(GetProperty<ICustomSnapper>()), ownerName(GetProperty<IHandHeld>()));
}

const Future<CommonArgs>& InteractableObjectBaseInit::commonArgsFtr() const {
    return _initParameters->commonArgsFtr;
}

// Empty both for an object built without init parameters and while the future has not completed.
// Callers test the result before they use it, as maybeObjectResolver does.
CommonArgs InteractableObjectBaseInit::maybeCommonArgs() const {
    return _initParameters ? commonArgsFtr().value().GetOrElse({}) : CommonArgs();
}

Handle<ObjectResolver> InteractableObjectBaseInit::maybeObjectResolver() const {
    const CommonArgs commonArgs = maybeCommonArgs();
    return commonArgs ? commonArgs->resolver : nullptr;
}

AudioManagerInit& InteractableObjectBaseInit::audio() const {
    return *_initParameters->audio;
}

IBundleCache& InteractableObjectBaseInit::bundleCache() const {
    return *_initParameters->cache;
}

bool InteractableObjectBaseInit::isLoadingSave() const {
    return _initParameters && _initParameters->isLoadingSave.value();
}

// A derived class opts in to updates just by also inheriting IUpdatable; for any other the cast
// gives null.
IUpdatable* InteractableObjectBaseInit::HasUpdate() {
    return dynamic_cast<IUpdatable*>(this);
}

IFixedUpdatable* InteractableObjectBaseInit::HasFixedUpdate() {
    return dynamic_cast<IFixedUpdatable*>(this);
}

void InteractableObjectBaseInit::setManualUpdateCalling(bool manual) {
    // Acts only on the change from off to on, so repeating a value does nothing. While the flag is
    // on, SetDisableObjectTag no longer touches the culling manager's update setting.
    if (std::exchange(_manualUpdateCalling, manual) != manual && manual) {
        _initParameters->objectCullingManager->runUpdateOns.Set(*this, false, true);
    }
}

const RxRef<bool>& InteractableObjectBaseInit::isVisibleRxCreate() {
    if (!_isVisibleRx) {
        // The culling manager is asked only for the starting value; later changes arrive through
        // setVisible_FromCullingOnly.
        _isVisibleRx.emplace(_initParameters->objectCullingManager->ObjectIsVisible(*this));
    }
    return *_isVisibleRx;
}

void InteractableObjectBaseInit::setVisible_FromCullingOnly(bool visible) {
    if (_isVisibleRx) {
        _isVisibleRx->setValue(visible);
    }
}

bool InteractableObjectBaseInit::cullObject() const {
    return _holder->cullObject();
}

void InteractableObjectBaseInit::SetDisableObjectTag(const std::string& tag, bool shouldDisable) {
    // An object that was authored inactive stays so while only the camera comes and goes.
    _initialActiveState = _initialActiveState || tag != CULLING_TAG;

    const auto show = [this](bool visible) {
        if (!_manualUpdateCalling) {
            _initParameters->objectCullingManager->runUpdateOns.Set(*this, visible, false);
        }
        // With a fixed piece authored inactive, removing the culling tag asks for true && false,
        // and it stays off. Any other tag, whether set or cleared, has already turned the flag on
        // for good, and from then on the piece is shown once no tag is left.
        sceneObject().setActive(visible && _initialActiveState);
        BecameVisibleStateChange(visible);
    };
    if (shouldDisable) {
        // Checked before the insert, so that only the first tag hides. With "culling" and then "a"
        // set, the second is merely recorded; clearing "culling" leaves one tag and the object
        // hidden, and clearing "a" shows it.
        if (_sceneObjectDisablers.empty()) {
            show(false);
        }
        _sceneObjectDisablers.insert(tag);
    } else {
        _sceneObjectDisablers.erase(tag);
        // This also holds when the tag was never set: clearing a tag on an object that has none
        // runs show(true) again.
        if (_sceneObjectDisablers.empty()) {
            show(true);
        }
    }
}

void InteractableObjectBaseInit::DisableInteractions(const std::string& objectId) {
    // A key counts once however often it is added, so a single EnableInteractions undoes repeated
    // calls with the same key. With keys "a" and "b", only adding the first and removing the last
    // pass true to blockersChanged.
    if (_blockers.insert(objectId).second) {
        blockersChanged(_blockers.size() == 1);
    }
}

void InteractableObjectBaseInit::EnableInteractions(const std::string& objectId) {
    if (_blockers.erase(objectId) > 0) {
        blockersChanged(_blockers.empty());
    }
}

void InteractableObjectBaseInit::SetInteractionsBlockState(const std::string& objectId, bool blocked) {
    if (blocked) {
        DisableInteractions(objectId);
    } else {
        EnableInteractions(objectId);
    }
}

void InteractableObjectBaseInit::blockersChanged(bool blockStateChanged) {
    // Listeners get every change of the keys, while the trigger consumer and the colliders hear
    // only of a change between blocked and free.
    _blockersRx.setValue(_blockers);
    if (blockStateChanged) {
        // While the location is torn down, objects still let go of one another.
        if (_initParameters && _initParameters->triggerConsumer) {
            _initParameters->triggerConsumer->BlockInteractionsStateChange(*this);
        }
        BlockInteractionsStateChange();
    }
}

bool InteractableObjectBaseInit::shouldBlockInteractions() const {
    // A special location blocks without any key, except while a save is loading, when only the
    // keys count.
    return !_blockers.empty() || (hasSpecialLocation() && !isLoadingSave());
}

namespace {

/// Asked of the object itself, then of its properties.
bool isOfKind(const InteractableObjectBaseInit& init, RemovalKind kind) {
    // An object that implements the interface itself has the final word; its properties are then
    // not asked, even if its kind is a different one.
    if (const auto* whole = dynamic_cast<const IRemovalKind*>(&init)) {
        return whole->removalKind() == kind;
    }
    const Handle<IRemovalKind> property = init.GetProperty<IRemovalKind>();
    return property && property->removalKind() == kind;
}

/// Whether the object may leave the world at all: a character of either kind stays, and so does what goes back to its
/// place by itself. Unless there is no runtime object yet, of which only the address type tells.
Handle<InteractableObjectBaseInit> removableRuntimeOf(const InteractableObjectHolder& holder) {
    const Handle<InteractableObjectBaseInit> init = holder.interactableObject().init();
    if (!init || isOfKind(*init, RemovalKind::Character) || init->HasProperty<SpineCharacter>() ||
        init->HasProperty<ReturnToPlaceDraggable>()) {
        return {};
    }
    return init;
}

} // namespace

bool InteractableObjectBaseInit::IsAbleToBeDeleted(const InteractableObjectHolder& holder) {
    if (holder.addressType() != ObjectIdType::SpawnableObjectId) {
        return false;
    }
    // This must come before removableRuntimeOf, whose empty handle can also mean that there is no
    // runtime object and would be taken here for a refusal.
    if (!holder.interactableObject().init()) {
        return true;
    }
    const Handle<InteractableObjectBaseInit> init = removableRuntimeOf(holder);
    if (!init) {
        return false;
    }
    // A bin that eats stays, though one that only keeps things may go.
    return !isOfKind(*init, RemovalKind::EatsFood);
}

bool InteractableObjectBaseInit::IsAbleToBeAllowedToBeThrownIntoTrashCan(const InteractableObjectHolder& holder) {
    if (holder.addressType() != ObjectIdType::SpawnableObjectId) {
        return false;
    }
    if (!holder.interactableObject().init()) {
        return true;
    }
    const Handle<InteractableObjectBaseInit> init = removableRuntimeOf(holder);
    // Stricter than IsAbleToBeDeleted by one kind: a spawned object of kind TakesThingsIn may be
    // deleted but not thrown into a trash can.
    return init && !isOfKind(*init, RemovalKind::TakesThingsIn) && !isOfKind(*init, RemovalKind::EatsFood);
}

bool InteractableObjectBaseInit::CanBeThrownIntoTrashCan(const InteractableObjectHolder& holder) {
    return IsAbleToBeAllowedToBeThrownIntoTrashCan(holder) && holder.canBeThrownIntoTrashCan();
}

bool InteractableObjectBaseInit::IsAbleToBeDeleted_runtimeOnly() const {
    return IsAbleToBeDeleted(*_holder);
}

bool InteractableObjectBaseInit::CanBeThrownIntoTrashCan_runtimeOnly() const {
    return CanBeThrownIntoTrashCan(*_holder);
}

bool InteractableObjectBaseInit::isInCharacterSelection() const {
    return _maybeSpecialLocationRx.value().Map(&ItemPositionRuntime::specialLocationEnum) ==
           SpecialLocationEnum::CharacterSelection;
}

float InteractableObjectBaseInit::GetWidthForCharacterSelection() const {
    // A mirrored object has a negative x scale, which would make the width negative. A collision
    // width of 2 at a scale of -1.5 gives 3.
    const float scale = _transform ? std::abs(_transform.localScale().x) : 1;
    return CustomSortingDataForSnapping(nullptr, nullptr).collisionSize().x * scale;
}

std::function<void()> InteractableObjectBaseInit::BeforeUnsnappingFromRootObjectInsideCharSelection() {
    const Option<ItemPositionRuntime> place = _maybeSpecialLocationRx.value();
    const Handle<ObjectResolver> resolver = maybeObjectResolver();
    if (place && place->isNestedItem() && resolver && resolver->drawer()) {
        return resolver->drawer()->RemoveRootItem(*this);
    }
    // A function that does nothing is returned in place of an empty one, because calling an empty
    // std::function throws; the caller can run the result without a test.
    return [] {};
}

ItemPositionSaveData InteractableObjectBaseInit::GetPosition() const {
    const Option<ItemPositionRuntime> special = _maybeSpecialLocationRx.value();
    if (!special) {
        const SceneObject* parent = sceneObject().parent();
        if (parent && ArrivalAnchor::isOn(*parent)) {
            // What hangs on an arrival anchor is saved at the anchor's position, not at its own.
            // This is checked before the surface, so the anchor wins when both apply.
            return parent->transform().position();
        }
        // Loading puts what lies on a surface under the surface at its saved place. A thing that lies on one while it
        // hangs from something else, as a placed lift hangs from the floors, is saved at its place under the surface.
        if (const Handle<ISurface> surface = IsSnappedToSurface();
            surface && parent != &surface->snapParent().sceneObject()) {
            // An object at x = 12 over a snap parent at x = 10, with neither scale nor rotation,
            // is saved as 2. One that hangs directly from the snap parent has that value as its
            // local position already and takes the line below.
            return surface->snapParent().inverseTransformPoint(position3D());
        }
        return localPosition();
    }
    if (const auto tab = special->AsLocationInTab()) {
        return *tab;
    }
    if (const auto chamber = special->AsGravityChamberId()) {
        // A chamber is the one place for which the angle is saved along with the position.
        return GravityChamberSavePosition{localPosition(), _transform.localEulerAngles().z, *chamber};
    }
    // Whatever is neither in a tab nor in a chamber is stored as nested, with x and y only.
    return NestedItemPosition{Vector2(localPosition())};
}

void InteractableObjectBaseInit::EmitClickEvent(Vector2 worldPos) const {
    Analytics::instance().LogEvent(Analytics::ANALYTICS_EVENT_CLICK,
                                   touchParameters(*this, zoneNameAt(*_initParameters, worldPos)));
}

void InteractableObjectBaseInit::EmitDragEvent(Vector2 worldPos, int fingerIdx) const {
    // In a special location the place itself names the zone and worldPos is not used, whereas
    // EmitClickEvent looks up the zone at worldPos in either case.
    const Option<ItemPositionRuntime> special = _maybeSpecialLocationRx.value();
    auto parameters = touchParameters(*this, special ? specialZoneName(*special, maybeObjectResolver())
                                                     : zoneNameAt(*_initParameters, worldPos));
    parameters.push_back({"finger", std::int64_t{fingerIdx}});
    Analytics::instance().LogEvent(Analytics::ANALYTICS_EVENT_DRAG, parameters);
}

} // namespace dv::game
