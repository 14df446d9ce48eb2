// A holder's snap types, its rules for what it holds, and the walks over that.

#include "game/snapping/snapper_holder_base.h"

#include "core/collections/sequences.h"
#include "core/types/type_builder.h"
#include "engine/particles/particle_system.h"
#include "game/audio/audio_container.h"
#include "game/objects/interactable_object.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/character_snap_types.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/default_snap_types.h"
#include "game/snapping/snapper_holder_save_data.h"
#include "game/snapping/stacking_rules.h"
#include "game/sorting/sorting_helpers.h"

namespace dv::game {
namespace {

// The flag of the snap actions answers for all the sets of a type, so they must be initialized
// together. It also lets a type be passed again without being initialized twice.
void initializeActions(IHolderSnapType& type, const InteractableObjectBaseInit& init) {
    if (auto* plain = dynamic_cast<DefaultHolderType*>(&type); plain && !plain->onSnapActions.isInitialized()) {
        plain->onSnapActions.Initialize(init);
        plain->onUnsnapActions.Initialize(init);
        plain->onHoverActions.Initialize(init);
        plain->onUnHoverActions.Initialize(init);
    } else if (auto* seat = dynamic_cast<CharacterHolderType*>(&type); seat && !seat->onSnapActions().isInitialized()) {
        seat->onSnapActions().Initialize(init);
        seat->onUnsnapActions().Initialize(init);
    }
}

// The cast to a reference throws for a type that is neither plain nor a character's. A third kind
// would need its case here, and in `initializeActions` and `rebuildTables`, which pass over it
// silently.
Handle<Asset> keyOf(const IHolderSnapType& type) {
    const auto* plain = dynamic_cast<const DefaultHolderType*>(&type);
    return plain ? Handle<Asset>(plain->snapType())
                 : Handle<Asset>(dynamic_cast<const CharacterHolderType&>(type).type());
}

} // namespace

// Only what is authored is registered. The present types, the blockers, the list of what is
// snapped and the conditions are runtime state and stay out.
void SnapperHolderBase::describe(TypeBuilder<SnapperHolderBase>& type) {
    type.field("_snapTypes", &SnapperHolderBase::_snapTypes).notNull().shortForm();
    type.field("_snapTypesBlacklist", &SnapperHolderBase::_snapTypesBlacklist).notNull();
    type.field("_snapSound", &SnapperHolderBase::_snapSound);
    type.field("_unsnapSound", &SnapperHolderBase::_unsnapSound);
    type.field("_allowStackingOnChildren", &SnapperHolderBase::_allowStackingOnChildren);
    type.field("_allowSnappingOnItsChildren", &SnapperHolderBase::_allowSnappingOnItsChildren);
    type.field("_onSnappingDifferentSnapTypeAction", &SnapperHolderBase::_onSnappingDifferentSnapTypeAction);
    type.field("_snapParticle", &SnapperHolderBase::_snapParticle);
    type.field("_unsnapParticle", &SnapperHolderBase::_unsnapParticle);
}

// Covers the types that were added before there was an owner too, since `AddSnapType` can only
// list those.
void SnapperHolderBase::Initialize(InteractableObjectBaseInit& init) {
    for (const auto& type : presentSnapTypes()) {
        initializeActions(*type, init);
    }
    init.sceneObjectTracker().Track([self = Handle(this)] {
        if (SnapperHolderBase* holder = self.remains()) {
            // This leaves an empty list rather than none: with none, the next call of
            // `presentSnapTypes` would fill it from the authored types again. The tables are
            // emptied by hand, as they are rebuilt only when the list is made or changed.
            holder->_presentSnapTypes.emplace();
            holder->_snapTypesBlacklist.clear();
            holder->_tables = {};
        }
    });
}

void SnapperHolderBase::PostLoadInit(const PostLoadInitCommonArgs&) {
    if (!hasOwner()) {
        Log::Error(debugName() + " SnapperHolderBase was not initialized!");
        return;
    }
    // While a save is loading, `list` leaves out the restrictions on the children of what it
    // enters, so they are applied here for everything that is held by now.
    for (const auto& object : TryGetSnappedInits()) {
        TryChangeChildrenInteractionState(*object, true, GetBlockingTag());
    }
}

PropertySaveDataPtr SnapperHolderBase::CreateSaveData() const {
    return makeShared<SnapperHolderSaveData>(CreateSaveData2());
}

SnapperHolderSaveData SnapperHolderBase::CreateSaveData2() const {
    // Every save asks each holder, so the ids are taken straight from the list.
    const SnappedList snapped = currentlySnapped().value();
    std::vector<IObjectId> ids;
    ids.reserve(snapped.size());
    // The ids keep the order of the list, which is also the order of sorting, and the order in
    // which a load snaps the objects again. Destroyed objects are left out: of A, a destroyed B
    // and C, the record names A and C.
    for (const SnappedState& state : snapped) {
        if (state.isAlive()) {
            ids.push_back(state.holderData.snapperObject->objectId());
        }
    }
    return SnapperHolderSaveData(std::move(ids));
}

ValidationErrors SnapperHolderBase::Validate() const {
    ValidationErrors errors;
    for (auto type = _snapTypes.begin(); type != _snapTypes.end(); ++type) {
        const auto isSame = [&](const auto& other) { return *type && other && (*type)->hasSameKeyAs(*other); };
        // Reports a repeated key once, at its first place. With the keys A, B, A, A the first A
        // has none before it and one after it, and is reported; the later ones find an A before
        // them. An empty entry equals nothing, so `keyOf` never gets one.
        if (std::none_of(_snapTypes.begin(), type, isSame) && std::any_of(type + 1, _snapTypes.end(), isSame)) {
            errors.push_back(duplicatedSnapTypeError(keyOf(**type)));
        }
    }
    return errors;
}

// Const callers may be the first to ask, hence the mutable fields. Whoever changes the returned
// list must call `rebuildTables` afterwards, or the lookups by type go on answering from the old
// one.
std::vector<Handle<IHolderSnapType>>& SnapperHolderBase::presentSnapTypes() const {
    if (!_presentSnapTypes) {
        _presentSnapTypes = ToVector(_snapTypes, [](const auto& type) { return Handle(*type); });
        rebuildTables();
    }
    return *_presentSnapTypes;
}

void SnapperHolderBase::rebuildTables() const {
    // Starting from empty tables is what makes a removed type disappear from them.
    _tables = {};
    for (const Handle<IHolderSnapType>& type : *_presentSnapTypes) {
        if (const auto plain = type.as<DefaultHolderType>()) {
            _tables.defaultTypes.set(plain->snapType(), plain);
        } else if (const auto character = type.as<CharacterHolderType>()) {
            _tables.characterTypes.set(character->type(), character);
        }
    }
}

const HolderTypeTables& SnapperHolderBase::snapTypeTables() const {
    // Called for its effect alone: on first use it makes the list, and the tables with it.
    presentSnapTypes();
    return _tables;
}

void SnapperHolderBase::AddSnapType(IHolderSnapType& type) {
    // Compares the type object itself and not its key, so another object with an equal key is
    // still added.
    if (Contains(presentSnapTypes(), Handle(type))) {
        return;
    }
    presentSnapTypes().emplace_back(type);
    rebuildTables();
    // Without an owner the type is only listed, and `Initialize` sees to its actions later. With
    // one, the owner is told last, when the tables and the actions are ready to be used.
    if (hasOwner()) {
        initializeActions(type, owner());
        owner().snapTypesChanged();
    }
}

void SnapperHolderBase::RemoveSnapType(const IHolderSnapType& type) {
    // A type that is not present changes nothing, and the owner is not told.
    if (std::erase_if(presentSnapTypes(), [&](const auto& present) { return present == &type; }) > 0) {
        rebuildTables();
        if (hasOwner()) {
            owner().snapTypesChanged();
        }
    }
}

// The restrictions are applied and lifted under this tag, so it must stay the same for as long as
// something is held. The serial number of the transform tells holders apart even where their names
// are equal.
std::string SnapperHolderBase::GetBlockingTag() const {
    return std::to_string(getTransform().unsafeGetTransform().serial());
}

void SnapperHolderBase::TryChangeChildrenInteractionState(InteractableObjectBaseInit& snappedItem,
                                                          bool applyRestrictions, const std::string& blockingTag) {
    TryChangeChildrenInteractionStateStatic(owner(), snappedItem, applyRestrictions,
                                            {_allowStackingOnChildren, _allowSnappingOnItsChildren}, blockingTag);
}

float SnapperHolderBase::sortOwnObject(int recursionDepth, float zSoFar) {
    if (recursionDepth >= MAX_SORT_DEPTH) {
        Log::Error(format("Recursion depth is too high ({}) for SnapperHolder. This might be caused by circular "
                          "references in the hierarchy. Unsnapping objects just in case.",
                          recursionDepth));
        // Letting go of everything cuts the circle at this holder. The sort then goes on with its
        // own object instead of stopping.
        for (const auto& snapper : TryGetSnappedObjects()) {
            snapper->TryUnsnap(true);
        }
    }
    if (!getTransform()) {
        Log::Error("transform is null! Maybe you destroyed object but it still is referenced somewhere? name=" +
                   owner().name());
    }
    // Must come before a derived sort walks the list, which would otherwise meet objects that are
    // gone.
    dropDestroyedEntries();
    return owner().SortItselfWithoutCheckingForObjGroup(zSoFar);
}

float SnapperHolderBase::SortItself(int recursionDepth, float zSoFar) {
    const float z = sortOwnObject(recursionDepth, zSoFar);
    const auto objectOf = [](const SnappedState& state) { return state.holderData.snapperObject.get(); };
    // The held objects start from the z that the holder's own object left free. The list is read
    // only now, because `sortOwnObject` may have shortened it.
    return SortingHelpers::SortObjectsV2(_currentlySnapped.value(), objectOf, z, SortingType::Index, nullptr,
                                         recursionDepth, owner().maybeObjectResolver().get());
}

void SnapperHolderBase::RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit, int recursionDepth) {
    // Unlike the sort, this walk only logs and stops when it gets too deep, and leaves the snaps
    // as they are. The limit itself is still visited.
    if (recursionDepth > MAX_VISIT_DEPTH) {
        Log::Error(format("Recursion depth exceeded for {} at {}.", owner().name(), getTransform().DebugPath()));
        return;
    }
    for (const SnappedState& state : _currentlySnapped.value()) {
        if (state.isAlive()) {
            RunActionOnThisAndAllSnappedObjectsRecursive(*state.holderData.snapperObject, actionOnVisit,
                                                         recursionDepth + 1);
        }
    }
}

void SnapperHolderBase::GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) {
    if (recursionDepth > MAX_RELATED_DEPTH) {
        Log::Error(format("Recursion depth exceeded for {} at {}", owner().name(), getTransform().DebugPath()));
        return;
    }
    for (const SnappedState& state : _currentlySnapped.value()) {
        if (state.isAlive()) {
            state.holderData.snapper->GetAllRelatedObjects(recursionDepth + 1, dictToPopulate);
            // Set after the walk through the object's own relations, so that the link to this
            // holder is the last one written for it. A cup on a tray gives cup to tray, and the
            // line below the loop gives tray to itself.
            dictToPopulate.set(state.holderData.snapperObject, maybeOwner());
        }
    }
    dictToPopulate.set(maybeOwner(), maybeOwner());
}

} // namespace dv::game
