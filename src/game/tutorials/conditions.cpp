/*
 * Decides whether the conditions of a tutorial step hold, either by sampling the current game or
 * menu state or by testing an event as it happens. Most item conditions rest on ItemFilter:
 * sampled ones gather candidates from the object resolver or from the picked-up items, while event
 * ones test the item they are handed. A match is written to the LocationsStorage under a
 * configured pointer, where a later condition can read it as its target. State requirements go
 * through one shared ConditionsSamplable, which holds the tested item just for the length of a
 * check. The registration at the end makes the condition types available by name.
 */
#include "game/tutorials/conditions.h"

#include "core/collections/pooled.h"
#include "core/types/type_builder.h"
#include "core/types/type_registry.h"
#include "engine/scene/transform.h"
#include "game/camera/camera_controller.h"
#include "game/culling/object_culling_manager.h"
#include "game/floors/floor_manager.h"
#include "game/objects/interactable_object.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/states/conditions.h"
#include "game/states/requirement.h"
#include "game/zones/zone_entering.h"
#include "kit/buttons/ui_button.h"

namespace dv::game::tutorials {

// The filter

void ItemFilter::describe(TypeBuilder<ItemFilter>& type) {
    // The four lists are the whole filter; a list left empty places no restriction on the item.
    type.field("_objectIds", &ItemFilter::_objectIds);
    type.field("_snapTypes", &ItemFilter::_snapTypes);
    type.field("_zoneEnteringTypes", &ItemFilter::_zoneEnteringTypes);
    type.field("_stateRequirements", &ItemFilter::_stateRequirements);
}

ItemFilter::ItemFilter() = default;
// Requirements are held by exclusive ownership, so they are cloned one by one while the other
// lists are copied plainly. Empty slots stay empty, which keeps the positions the same.
ItemFilter::ItemFilter(const ItemFilter& other)
    : _objectIds(other._objectIds), _snapTypes(other._snapTypes), _zoneEnteringTypes(other._zoneEnteringTypes) {
    for (const Owned<IRequirement>& requirement : other._stateRequirements) {
        _stateRequirements.push_back(requirement ? requirement->DeepCopy() : Owned<IRequirement>());
    }
}
// The copy is finished before anything here changes, so a clone that throws leaves this filter as
// it was, and assigning a filter to itself works.
ItemFilter& ItemFilter::operator=(const ItemFilter& other) {
    ItemFilter copy(other);
    *this = std::move(copy);
    return *this;
}
ItemFilter::ItemFilter(ItemFilter&&) noexcept = default;
ItemFilter& ItemFilter::operator=(ItemFilter&&) noexcept = default;
ItemFilter::~ItemFilter() = default;

// The lists are joined by "and", while one match is enough within the ids, the zone types or the
// snap types. With two ids and one snap type, an item must have either id and also that snap type.
// A filter with four empty lists accepts every item.
bool ItemFilter::CheckOne(const InteractableObjectBaseInit& item, ConditionsSamplable& conditionsSamplable) const {
    if (!_objectIds.empty()) {
        // Compares the source of the item's location, so objects that share one source all match
        // the same id.
        const ObjectSource source = item.objectLocation().GetSource();
        if (std::ranges::none_of(_objectIds, [&](const auto& id) { return id.GetSource() == source; })) {
            return false;
        }
    }
    if (!_zoneEnteringTypes.empty() && !CheckZoneTypes(item)) {
        return false;
    }
    if (!_stateRequirements.empty() && !CheckRequirements(item, conditionsSamplable)) {
        return false;
    }
    return _snapTypes.empty() || CheckSnapType(item);
}

// Lends the item to the shared samplable for the comparison and takes it back on both ways out. If
// it stayed set, a later user of the samplable could evaluate against the wrong item. The
// samplable holds one item at a time, so checks must not overlap on it.
bool ItemFilter::CheckRequirements(const InteractableObjectBaseInit& item,
                                   ConditionsSamplable& conditionsSamplable) const {
    // The samplable takes a handle to a mutable object, hence the cast.
    conditionsSamplable.setItem(Handle(const_cast<InteractableObjectBaseInit*>(&item)));
    bool met = false;
    try {
        met = RequirementsUtils::CompareConditionsAndRequirementsStatic(conditionsSamplable, _stateRequirements, false)
                  .isSome();
    } catch (...) {
        // An exception must not leave the item behind either, so it is cleared before the
        // exception goes on.
        conditionsSamplable.setItem({});
        throw;
    }
    conditionsSamplable.setItem({});
    return met;
}

// An item without a snapper fails. Otherwise one default snap type in common is enough; the keys
// of the snapper's cached map are compared.
bool ItemFilter::CheckSnapType(const InteractableObjectBaseInit& item) const {
    const Handle<ICustomSnapper> snapper = item.GetProperty<ICustomSnapper>();
    return snapper &&
           RequirementsUtils::sharesAny(snapper->GetDefaultSnapTypes_RuntimeCached() | std::views::keys, _snapTypes);
}

// Like the snap check, this fails for an item that lacks the property and otherwise needs one zone
// type in common.
bool ItemFilter::CheckZoneTypes(const InteractableObjectBaseInit& item) const {
    const Handle<IZoneEntering> zones = item.GetProperty<IZoneEntering>();
    return zones && RequirementsUtils::sharesAny(zones->GetZoneTypes(), _zoneEnteringTypes);
}

// Applies the same filter as CheckOne to a whole set, but uses the ids to fetch candidates instead
// of testing each object against them. The data pointer is handed untouched to both callbacks,
// which must know its real type. Earlier contents of results are discarded.
void ItemFilter::CheckAllOptimized(const void* data, FindById findObjectsById, GetAll getAllObjects,
                                   std::vector<InitHandle>& results, ConditionsSamplable& conditionsSamplable) const {
    results.clear();
    const auto test = [&](const std::vector<InitHandle>& candidates) {
        for (const InitHandle& object : candidates) {
            // The checks below dereference the handle, so objects that are gone must be skipped
            // first.
            if (!isAlive(object)) {
                continue;
            }
            if (!_stateRequirements.empty() && !CheckRequirements(*object, conditionsSamplable)) {
                continue;
            }
            if (!_snapTypes.empty() && !CheckSnapType(*object)) {
                continue;
            }
            if (!_zoneEnteringTypes.empty() && !CheckZoneTypes(*object)) {
                continue;
            }
            results.push_back(object);
        }
    };
    if (!_objectIds.empty()) {
        // Results follow the order of the ids, which matters to a caller that takes the first one.
        // An id listed twice gives its objects twice.
        for (const InteractableObjectHolderRef& id : _objectIds) {
            Pooled<std::vector<InitHandle>> list;
            findObjectsById(data, id, *list);
            test(*list);
        }
    } else {
        // Without ids there is nothing to narrow the search, so every object the callback supplies
        // is a candidate.
        Pooled<std::vector<InitHandle>> list;
        getAllObjects(data, *list);
        test(*list);
    }
}

// A template address can stand for many spawned objects, a scene id for at most one, and a nested
// id adds nothing here. Matches are appended without clearing the output, and handles are not
// tested for being alive; callers do that.
void FindInRegistry(const ObjectResolver& resolver, const InteractableObjectHolderRef& id,
                    std::vector<InitHandle>& out) {
    id.GetSource().Fold(
        [&](const TemplateAddress& address) {
            if (const auto* spawned = resolver.spawnedInits().find(address)) {
                out.insert(out.end(), spawned->begin(), spawned->end());
            }
        },
        [&](const SceneObjectId& sceneId) {
            if (const InitHandle* init = resolver.sceneInits().find(sceneId)) {
                out.push_back(*init);
            }
        },
        [](const NestedId&) {});
}

// Appends every registered object, in the registry's own iteration order and without testing
// whether it is alive.
void AllInRegistry(const ObjectResolver& resolver, std::vector<InitHandle>& out) {
    for (const auto& [init, _] : resolver.initToHolder()) {
        out.push_back(init);
    }
}

namespace {

using OIP = ObjectIdentifierPointer;

// The storage takes a mutable handle while the checks work on const items, hence the cast. The
// object itself is not changed here.
void copyTo(LocationsStorage& storage, const InteractableObjectBaseInit& object, OIP pointer) {
    storage.Add(Handle(const_cast<InteractableObjectBaseInit*>(&object)), pointer);
}

const ObjectResolver& registryOf(const InGameInits& inits) {
    return *inits.postLoadInitCommonArgs->resolver;
}

/// The candidates that a gathering condition keeps, besides passing the filter.
enum class Gathering { Any, VisibleOnScreen, InRange };

// Passed through the untyped data pointer of CheckAllOptimized. The callbacks use it while that
// call runs, so a temporary owned by the caller lives long enough. The target, the squared range
// and the inversion matter for InRange alone; the other modes fill them with zeros and false.
struct GatherData {
    const InGameInits* inits;
    Gathering gathering;
    Vector2 target;
    float range2;
    bool invert;
};

// Expects a live object, since it dereferences the handle without a test.
bool keeps(const GatherData& data, const InitHandle& init) {
    switch (data.gathering) {
    case Gathering::Any:
        return true;
    case Gathering::VisibleOnScreen:
        // Both tests must hold: the culling manager counts the object as visible, and its position
        // lies on the camera's screen. The camera is not asked about a culled object.
        return data.inits->objectCullingManager->ObjectIsVisible(*init) &&
               data.inits->postLoadInitCommonArgs->cameraController().IsOnScreen(init->transform().position(), 0);
    case Gathering::InRange: {
        // Compares squared distances in two dimensions, which avoids a square root. With a range
        // of 2 the limit is 4: an offset of (1, 1) gives 2 and is kept, or dropped when inverted.
        // An offset of (2, 0) gives exactly 4 and is kept in both modes, as both comparisons
        // include the limit.
        const Vector2 d = init->getTransform().position2D() - data.target;
        const float d2 = d.x * d.x + d.y * d.y;
        return data.invert ? d2 >= data.range2 : d2 <= data.range2;
    }
    }
    return false;
}

// Fetches into a list of its own first, because FindInRegistry does not filter. Then just the live
// objects that suit the gathering mode go to the caller.
void findGathered(const void* raw, const InteractableObjectHolderRef& id, std::vector<InitHandle>& out) {
    const auto& data = *static_cast<const GatherData*>(raw);
    Pooled<std::vector<InitHandle>> found;
    FindInRegistry(registryOf(*data.inits), id, *found);
    for (const InitHandle& init : *found) {
        if (isAlive(init) && keeps(data, init)) {
            out.push_back(init);
        }
    }
}

// The counterpart for a filter without ids: walks the registry directly and filters on the way, so
// no intermediate list is needed.
void allGathered(const void* raw, std::vector<InitHandle>& out) {
    const auto& data = *static_cast<const GatherData*>(raw);
    for (const auto& [init, _] : registryOf(*data.inits).initToHolder()) {
        if (isAlive(init) && keeps(data, init)) {
            out.push_back(init);
        }
    }
}

// Holds when at least one gathered object passes the filter. The location of the first is stored
// and the rest are ignored; with no match the storage stays untouched.
bool gatherAndCopy(const ItemFilter& filter, const GatherData& data, OIP copyLocationTo, LocationsStorage& storage) {
    Pooled<std::vector<InitHandle>> results;
    // The gathering mode is applied inside the callbacks, before the filter runs its requirement,
    // snap and zone checks on what is left.
    filter.CheckAllOptimized(&data, findGathered, allGathered, *results, *data.inits->conditionsSamplable);
    if (results->empty()) {
        return false;
    }
    copyTo(storage, *results->front(), copyLocationTo);
    return true;
}

/// The picked-up objects in the order of their id text.
std::vector<InitHandle> pickedUpInOrder(const InGameInits& inits) {
    std::vector<InitHandle> picked;
    for (const InitHandle& init : inits.pickedUpItemsRx.value()) {
        if (isAlive(init)) {
            picked.push_back(init);
        }
    }
    // Stable, so items with equal keys keep the order in which they were collected.
    std::ranges::stable_sort(picked, {}, [](const InitHandle& init) { return ObjectIdForSorting(*init); });
    return picked;
}

// Sampled conditions

struct SampleNot final : ITutorialConditionSample {
    static void describe(TypeBuilder<SampleNot>& type) {
        type.base<ITutorialConditionSample>();
        // Required, because both checks dereference it without a test.
        type.field("_condition", &SampleNot::_condition).notNull();
    }
    bool CheckWithInGameLogic(const InGameInits& inits, LocationsStorage& storage) const override {
        // The inner condition still runs with the real storage. When it matches, it may store a
        // location even though the negation then reports false.
        return !_condition->CheckWithInGameLogic(inits, storage);
    }
    bool CheckWithMenu(UIAnimationState menuState) const override { return !_condition->CheckWithMenu(menuState); }
    Owned<ITutorialConditionSample> _condition;
};

// Holds when an object that passes the filter is both unculled and on screen. It is false in
// menus, as there is no object to look for there.
struct IsVisibleOnScreen final : ITutorialConditionSample {
    static void describe(TypeBuilder<IsVisibleOnScreen>& type) {
        type.base<ITutorialConditionSample>();
        type.field("_itemFilter", &IsVisibleOnScreen::_itemFilter);
        type.field("_copyLocationTo", &IsVisibleOnScreen::_copyLocationTo);
    }
    bool CheckWithInGameLogic(const InGameInits& inits, LocationsStorage& storage) const override {
        return gatherAndCopy(_itemFilter, {&inits, Gathering::VisibleOnScreen, {}, 0, false}, _copyLocationTo, storage);
    }
    bool CheckWithMenu(UIAnimationState) const override { return false; }
    ItemFilter _itemFilter;
    OIP _copyLocationTo = OIP::None;
};

// Compares the current floor with one exact index; being above or below it does not count.
struct FloorIndex final : ITutorialConditionSample {
    static void describe(TypeBuilder<FloorIndex>& type) {
        type.base<ITutorialConditionSample>();
        type.field("_floorIndex", &FloorIndex::_floorIndex);
    }
    bool CheckWithInGameLogic(const InGameInits& inits, LocationsStorage&) const override {
        return inits.postLoadInitCommonArgs->floorManager->currentFloorIndex().value() == _floorIndex;
    }
    bool CheckWithMenu(UIAnimationState) const override { return false; }
    int _floorIndex = 0;
};

// Needs one object that passes the filter, wherever it is. With an empty filter, any live
// registered object is enough.
struct ItemStateExists final : ITutorialConditionSample {
    static void describe(TypeBuilder<ItemStateExists>& type) {
        type.base<ITutorialConditionSample>();
        type.field("_itemFilter", &ItemStateExists::_itemFilter);
        type.field("_copyLocationTo", &ItemStateExists::_copyLocationTo);
    }
    bool CheckWithInGameLogic(const InGameInits& inits, LocationsStorage& storage) const override {
        return gatherAndCopy(_itemFilter, {&inits, Gathering::Any, {}, 0, false}, _copyLocationTo, storage);
    }
    bool CheckWithMenu(UIAnimationState) const override { return false; }
    ItemFilter _itemFilter;
    OIP _copyLocationTo = OIP::None;
};

// Looks for a picked-up item near a point, which comes either from a fixed transform or from an
// object that was stored earlier under an identifier. In the second case, another condition must
// have filled that identifier first.
struct PickedUpItemInRangeCondition final : ITutorialConditionSample, IValidationFieldsBlacklist {
    enum class TargetType { Transform = 0, ObjectIdentifier = 1 };

    static void describe(TypeBuilder<PickedUpItemInRangeCondition>& type) {
        type.base<ITutorialConditionSample>();
        type.field("_itemFilter", &PickedUpItemInRangeCondition::_itemFilter);
        type.field("_targetType", &PickedUpItemInRangeCondition::_targetType);
        type.field("_target", &PickedUpItemInRangeCondition::_target);
        type.field("_targetObjectId", &PickedUpItemInRangeCondition::_targetObjectId);
        type.field("_maxRange", &PickedUpItemInRangeCondition::_maxRange);
        type.field("_copyLocationTo", &PickedUpItemInRangeCondition::_copyLocationTo);
    }
    std::vector<std::string> BlacklistedValidationFields() const override {
        // Names the target field that the chosen mode does not read, so that validation does not
        // demand a value for it.
        switch (_targetType) {
        case TargetType::Transform:
            return {"_targetObjectId"};
        case TargetType::ObjectIdentifier:
            return {"_target"};
        }
        return {};
    }
    bool CheckWithInGameLogic(const InGameInits& inits, LocationsStorage& storage) const override {
        Vector2 point;
        switch (_targetType) {
        case TargetType::ObjectIdentifier: {
            const InitHandle target = storage.first(_targetObjectId);
            // Two failures are told apart. An identifier that was never filled, or whose list is
            // empty, is logged as an error; a stored object that no longer exists just makes the
            // condition false, without a log entry.
            if (!storage.has(_targetObjectId) || !target) {
                if (!storage.has(_targetObjectId) || storage.dict.find(_targetObjectId)->empty()) {
                    Log::Error("[TutorialBehavior.ITutorialConditionSample.PickedUpItemInRangeCondition] " +
                               format("Could not find location for target object id {}", enumName(_targetObjectId)));
                }
                return false;
            }
            point = target->getTransform().position2D();
            break;
        }
        case TargetType::Transform:
            // No point can be measured from without a transform, so the condition is false.
            if (!_target) {
                return false;
            }
            point = Vector2(_target->position());
            break;
        // Reached when the stored number matches neither enumerator, for example 2.
        default:
            throw std::logic_error("PickedUpItemInRangeCondition: unknown target type " +
                                   std::to_string(static_cast<int>(_targetType)));
        }
        // Squared once before the loop, to be compared with squared distances: a range of 3 gives
        // 9, so an offset of (2, 2) with 8 passes and one of (3, 1) with 10 does not.
        const float range2 = _maxRange * _maxRange;
        // The first item in sorted order that is in range wins, not the nearest one.
        for (const InitHandle& init : pickedUpInOrder(inits)) {
            const Vector2 d = init->getTransform().position2D() - point;
            if (_itemFilter.CheckOne(*init, *inits.conditionsSamplable) && d.x * d.x + d.y * d.y <= range2) {
                copyTo(storage, *init, _copyLocationTo);
                return true;
            }
        }
        return false;
    }
    bool CheckWithMenu(UIAnimationState) const override { return false; }
    ItemFilter _itemFilter;
    TargetType _targetType = TargetType::Transform;
    Handle<Transform> _target;
    ObjectIdentifier _targetObjectId = ObjectIdentifier::Object1;
    float _maxRange = 1;
    OIP _copyLocationTo = OIP::None;
};

// Searches all registered objects around a fixed transform, not just the picked-up ones. Inverting
// it asks for an object at or beyond the range, which is not the same as negating the condition:
// with one object inside and one outside, both the plain and the inverted form hold.
struct ItemsInRangeCondition final : ITutorialConditionSample {
    static void describe(TypeBuilder<ItemsInRangeCondition>& type) {
        type.base<ITutorialConditionSample>();
        type.field("_itemFilter", &ItemsInRangeCondition::_itemFilter);
        type.field("_target", &ItemsInRangeCondition::_target).notNull();
        type.field("_maxRange", &ItemsInRangeCondition::_maxRange);
        type.field("_invert", &ItemsInRangeCondition::_invert);
        type.field("_copyLocationTo", &ItemsInRangeCondition::_copyLocationTo);
    }
    // The same number is a lower limit when inverted, so its label changes with the flag.
    std::string rangeName() const { return _invert ? "Min Range" : "Max Range"; }
    bool CheckWithInGameLogic(const InGameInits& inits, LocationsStorage& storage) const override {
        // Without a target the condition is false even when inverted, since no distance can be
        // measured.
        if (!_target) {
            return false;
        }
        // Hands over the range already squared, as the distance test expects: a range of 3 goes in
        // as 9.
        return gatherAndCopy(_itemFilter,
                             {&inits, Gathering::InRange, Vector2(_target->position()), _maxRange * _maxRange, _invert},
                             _copyLocationTo, storage);
    }
    bool CheckWithMenu(UIAnimationState) const override { return false; }
    ItemFilter _itemFilter;
    Handle<Transform> _target;
    float _maxRange = 1;
    bool _invert = false;
    OIP _copyLocationTo = OIP::None;
};

// Holds while at least one picked-up item passes the filter, and stores the first such item in
// sorted order.
struct PickedUpItem final : ITutorialConditionSample {
    static void describe(TypeBuilder<PickedUpItem>& type) {
        type.base<ITutorialConditionSample>();
        type.field("_itemFilter", &PickedUpItem::_itemFilter);
        type.field("_copyLocationTo", &PickedUpItem::_copyLocationTo);
    }
    bool CheckWithInGameLogic(const InGameInits& inits, LocationsStorage& storage) const override {
        for (const InitHandle& init : pickedUpInOrder(inits)) {
            if (_itemFilter.CheckOne(*init, *inits.conditionsSamplable)) {
                copyTo(storage, *init, _copyLocationTo);
                return true;
            }
        }
        return false;
    }
    bool CheckWithMenu(UIAnimationState) const override { return false; }
    ItemFilter _itemFilter;
    OIP _copyLocationTo = OIP::None;
};

// Reduces the drawer state to open or not and compares that with the wanted value, so one type
// serves for waiting on either.
struct CharacterSelectionIsOpen final : ITutorialConditionSample {
    static void describe(TypeBuilder<CharacterSelectionIsOpen>& type) {
        type.base<ITutorialConditionSample>();
        type.field("_shouldBeOpened", &CharacterSelectionIsOpen::_shouldBeOpened);
    }
    bool CheckWithInGameLogic(const InGameInits& inits, LocationsStorage&) const override {
        return DrawerState::ToBool(inits.characterSelectionActiveRx.value()) == _shouldBeOpened;
    }
    bool CheckWithMenu(UIAnimationState) const override { return false; }
    bool _shouldBeOpened = true;
};

// Event conditions

template <class Interface>
struct EventNot;

// Shares the sampling answer and the owned condition among the event negations. The event
// conditions below answer false to sampling, so their negation answers true without any event
// having happened.
template <class Interface>
struct EventNotBase : Interface {
    bool CheckWithSampling() const override { return !_condition->CheckWithSampling(); }
    Owned<Interface> _condition;
};

// The event check has a different name and different parameters in each interface, so every
// specialisation brings its own as the body. Commas in that body must stand inside parentheses, or
// the preprocessor would take the rest for another macro argument.
#define DV_EVENT_NOT(Interface, Body)                                                                                  \
    template <>                                                                                                        \
    struct EventNot<Interface> final : EventNotBase<Interface> {                                                       \
        static void describe(TypeBuilder<EventNot>& type) {                                                            \
            type.base<Interface>();                                                                                    \
            type.field("_condition", &EventNot::_condition).notNull();                                                 \
        }                                                                                                              \
        Body                                                                                                           \
    };

// As with the sampled negation, the inner check receives the real storage and may store a location
// even when the negated result is false.
DV_EVENT_NOT(
    ITutorialConditionItemAboutToBeDestroyedEvent,
    bool CheckWithInGameLogicItemAboutToBeDestroyed(const InGameInits& inits, const InteractableObjectBaseInit& item,
                                                    LocationsStorage& storage)
        const override { return !_condition->CheckWithInGameLogicItemAboutToBeDestroyed(inits, item, storage); })
DV_EVENT_NOT(
    ITutorialConditionSimpleEvent, bool CheckWithInGameLogicSimpleEvent(SimpleGameEvent e)
                                       const override { return !_condition->CheckWithInGameLogicSimpleEvent(e); })
DV_EVENT_NOT(
    ITutorialConditionItemSnappedEvent,
    bool CheckWithInGameLogicItemSnapped(const InGameInits& inits, const ICustomSnapper& snapper,
                                         const ICustomSnapperHolder& holder, LocationsStorage& storage)
        const override { return !_condition->CheckWithInGameLogicItemSnapped(inits, snapper, holder, storage); })
DV_EVENT_NOT(
    ITutorialConditionUiButtonClickEvent, bool CheckWithUiButtonClick(const Handle<kit::UIButton>& button)
                                              const override { return !_condition->CheckWithUiButtonClick(button); })
DV_EVENT_NOT(
    ITutorialConditionItemClickedEvent,
    bool CheckWithInGameLogicItemClicked(const InGameInits& inits, const InteractableObjectBaseInit& item,
                                         LocationsStorage& storage)
        const override { return !_condition->CheckWithInGameLogicItemClicked(inits, item, storage); })

#undef DV_EVENT_NOT

/// An event about one item: it holds for an item that passes the filter, whose location it keeps where it is told.
template <class Event, class Self>
struct FilteredItemEvent : Event {
    // The derived type passes itself as Self, so the shared fields are registered on the concrete
    // type and it needs no description of its own.
    static void describe(TypeBuilder<Self>& type) {
        type.template base<Event>();
        type.field("_itemFilter", &Self::_itemFilter);
        type.field("_copyLocationTo", &Self::_copyLocationTo);
    }
    // An event condition can be met by its event alone, so sampling between events never satisfies
    // it.
    bool CheckWithSampling() const override { return false; }
    // The location is stored after the filter has accepted the item; a rejected item leaves the
    // storage as it was.
    bool passes(const InGameInits& inits, const InteractableObjectBaseInit& item, LocationsStorage& storage) const {
        if (!_itemFilter.CheckOne(item, *inits.conditionsSamplable)) {
            return false;
        }
        copyTo(storage, item, _copyLocationTo);
        return true;
    }
    ItemFilter _itemFilter;
    OIP _copyLocationTo = OIP::None;
};

// Supplies the method that its event interface asks for and leaves the decision to the shared
// filter check.
struct ItemAboutToBeDestroyed final
    : FilteredItemEvent<ITutorialConditionItemAboutToBeDestroyedEvent, ItemAboutToBeDestroyed> {
    bool CheckWithInGameLogicItemAboutToBeDestroyed(const InGameInits& inits, const InteractableObjectBaseInit& item,
                                                    LocationsStorage& storage) const override {
        return passes(inits, item, storage);
    }
};

// The event carries no object, so a plain comparison decides and nothing is stored.
struct SimpleEventCondition final : ITutorialConditionSimpleEvent {
    static void describe(TypeBuilder<SimpleEventCondition>& type) {
        type.base<ITutorialConditionSimpleEvent>();
        type.field("_event", &SimpleEventCondition::_event);
    }
    bool CheckWithSampling() const override { return false; }
    bool CheckWithInGameLogicSimpleEvent(SimpleGameEvent e) const override { return e == _event; }
    SimpleGameEvent _event = SimpleGameEvent::SeedWasPlanted;
};

// Covers an event with two objects, so it has two filters and two places to store to instead of
// using the shared single-item base.
struct ItemSnapped final : ITutorialConditionItemSnappedEvent {
    static void describe(TypeBuilder<ItemSnapped>& type) {
        type.base<ITutorialConditionItemSnappedEvent>();
        type.field("_snapperFilter", &ItemSnapped::_snapperFilter);
        type.field("_holderFilter", &ItemSnapped::_holderFilter);
        type.field("_copySnapperLocationTo", &ItemSnapped::_copySnapperLocationTo);
        type.field("_copyHolderLocationTo", &ItemSnapped::_copyHolderLocationTo);
    }
    bool CheckWithSampling() const override { return false; }
    bool CheckWithInGameLogicItemSnapped(const InGameInits& inits, const ICustomSnapper& snapper,
                                         const ICustomSnapperHolder& holder, LocationsStorage& storage) const override {
        const InteractableObjectBaseInit& snapperObject = snapper.GetInit();
        const InteractableObjectBaseInit& holderObject = holder.GetInit();
        // Both sides are tested before anything is stored. If the snapper passes and the holder
        // does not, neither location is written.
        if (!_snapperFilter.CheckOne(snapperObject, *inits.conditionsSamplable) ||
            !_holderFilter.CheckOne(holderObject, *inits.conditionsSamplable)) {
            return false;
        }
        copyTo(storage, snapperObject, _copySnapperLocationTo);
        copyTo(storage, holderObject, _copyHolderLocationTo);
        return true;
    }
    ItemFilter _snapperFilter;
    ItemFilter _holderFilter;
    OIP _copySnapperLocationTo = OIP::None;
    OIP _copyHolderLocationTo = OIP::None;
};

struct UiButtonClicked final : ITutorialConditionUiButtonClickEvent {
    static void describe(TypeBuilder<UiButtonClicked>& type) {
        type.base<ITutorialConditionUiButtonClickEvent>();
        type.field("_button", &UiButtonClicked::_button).notNull();
    }
    bool CheckWithSampling() const override { return false; }
    bool CheckWithUiButtonClick(const Handle<kit::UIButton>& button) const override {
        // The first test rejects an empty handle, which would otherwise equal a button field that
        // was left empty.
        return button && button == _button;
    }
    Handle<kit::UIButton> _button;
};

// Differs from the destruction condition just in the event it answers to; the filter and the
// storing are shared.
struct ClickedOnItem final : FilteredItemEvent<ITutorialConditionItemClickedEvent, ClickedOnItem> {
    bool CheckWithInGameLogicItemClicked(const InGameInits& inits, const InteractableObjectBaseInit& item,
                                         LocationsStorage& storage) const override {
        return passes(inits, item, storage);
    }
};

} // namespace

void CheckLocationCondition::describe(TypeBuilder<CheckLocationCondition>& type) {
    type.base<ITutorialConditionSample>();
    type.field("_location", &CheckLocationCondition::_location);
}

// Any in-game location will do; neither the game objects nor the storage are consulted.
bool CheckLocationCondition::CheckWithInGameLogic(const InGameInits&, LocationsStorage&) const {
    return _location.case_() == LocationSerializable::Case::InGame;
}

// Needs the configured location to yield a menu state, and that state to equal the given one. If
// it yields none, the result is false for every menu state.
bool CheckLocationCondition::CheckWithMenu(UIAnimationState menuState) const {
    const Option<UIAnimationState> state = _location.AsMenuState();
    return state && *state == menuState;
}

// Goes by the event interface rather than the concrete type, so a negated button condition counts
// as well as a plain one.
bool isUiButtonCondition(const ITutorialCondition& condition) {
    return dynamic_cast<const ITutorialConditionUiButtonClickEvent*>(&condition) != nullptr;
}

// Each condition is registered twice, once under the general interface and once under that of its
// family, so both kinds of field can hold it. A new condition needs both entries; with just the
// first, a negation of its family could not contain it.
void registerConditionTypes(TypeRegistry& types) {
    // A step's list holds every kind; a negation holds the kinds of its own family.
    types.addKind<ITutorialCondition, SampleNot>("Not");
    types.addKind<ITutorialConditionSample, SampleNot>("Not");
    types.addKind<ITutorialCondition, IsVisibleOnScreen>("IsVisibleOnScreen");
    types.addKind<ITutorialConditionSample, IsVisibleOnScreen>("IsVisibleOnScreen");
    types.addKind<ITutorialCondition, FloorIndex>("FloorIndex");
    types.addKind<ITutorialConditionSample, FloorIndex>("FloorIndex");
    types.addKind<ITutorialCondition, ItemStateExists>("ItemStateExists");
    types.addKind<ITutorialConditionSample, ItemStateExists>("ItemStateExists");
    types.addKind<ITutorialCondition, CheckLocationCondition>("CheckLocation");
    types.addKind<ITutorialConditionSample, CheckLocationCondition>("CheckLocation");
    types.addKind<ITutorialCondition, PickedUpItemInRangeCondition>("PickedUpItemInRangeCondition");
    types.addKind<ITutorialConditionSample, PickedUpItemInRangeCondition>("PickedUpItemInRangeCondition");
    types.addKind<ITutorialCondition, ItemsInRangeCondition>("ItemsInRangeCondition");
    types.addKind<ITutorialConditionSample, ItemsInRangeCondition>("ItemsInRangeCondition");
    types.addKind<ITutorialCondition, PickedUpItem>("PickedUpItem");
    types.addKind<ITutorialConditionSample, PickedUpItem>("PickedUpItem");
    types.addKind<ITutorialCondition, CharacterSelectionIsOpen>("CharacterSelectionIsOpen");
    types.addKind<ITutorialConditionSample, CharacterSelectionIsOpen>("CharacterSelectionIsOpen");

    types.addKind<ITutorialCondition, ItemAboutToBeDestroyed>("ItemAboutToBeDestroyed");
    types.addKind<ITutorialConditionItemAboutToBeDestroyedEvent, ItemAboutToBeDestroyed>("ItemAboutToBeDestroyed");
    // Within the general list the sampled negation already has the name "Not", so event negations
    // carry their event's name there. Inside its own family each is simply "Not", since there is
    // just one per family.
    types.addKind<ITutorialCondition, EventNot<ITutorialConditionItemAboutToBeDestroyedEvent>>(
        "NotItemAboutToBeDestroyed");
    types.addKind<ITutorialConditionItemAboutToBeDestroyedEvent,
                  EventNot<ITutorialConditionItemAboutToBeDestroyedEvent>>("Not");
    types.addKind<ITutorialCondition, SimpleEventCondition>("SimpleEvent");
    types.addKind<ITutorialConditionSimpleEvent, SimpleEventCondition>("SimpleEvent");
    types.addKind<ITutorialCondition, EventNot<ITutorialConditionSimpleEvent>>("NotSimpleEvent");
    types.addKind<ITutorialConditionSimpleEvent, EventNot<ITutorialConditionSimpleEvent>>("Not");
    types.addKind<ITutorialCondition, ItemSnapped>("ItemSnapped");
    types.addKind<ITutorialConditionItemSnappedEvent, ItemSnapped>("ItemSnapped");
    types.addKind<ITutorialCondition, EventNot<ITutorialConditionItemSnappedEvent>>("NotItemSnapped");
    types.addKind<ITutorialConditionItemSnappedEvent, EventNot<ITutorialConditionItemSnappedEvent>>("Not");
    types.addKind<ITutorialCondition, UiButtonClicked>("UiButtonClicked");
    types.addKind<ITutorialConditionUiButtonClickEvent, UiButtonClicked>("UiButtonClicked");
    types.addKind<ITutorialCondition, EventNot<ITutorialConditionUiButtonClickEvent>>("NotUiButtonClicked");
    types.addKind<ITutorialConditionUiButtonClickEvent, EventNot<ITutorialConditionUiButtonClickEvent>>("Not");
    types.addKind<ITutorialCondition, ClickedOnItem>("ClickedOnItem");
    types.addKind<ITutorialConditionItemClickedEvent, ClickedOnItem>("ClickedOnItem");
    types.addKind<ITutorialCondition, EventNot<ITutorialConditionItemClickedEvent>>("NotClickedOnItem");
    types.addKind<ITutorialConditionItemClickedEvent, EventNot<ITutorialConditionItemClickedEvent>>("Not");
}

} // namespace dv::game::tutorials
