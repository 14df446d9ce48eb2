/*
 * Carries an object's snapped state through snapping, moving to another pair and unsnapping, and
 * publishes it as reactive values. A holder starts a snap, which stores the snap data, updates the
 * two conditions and then runs the actions of both descriptors; TryUnsnap tells the holder, resets
 * the conditions, runs the unsnap actions and clears the data last. Listeners may call back in at
 * each of these steps, so a shared change counter lets an outer call notice that it has been
 * overtaken. The snap types are kept in lookup tables that are built on first use and edited
 * afterwards.
 */
#include "game/snapping/snapper.h"

#include "game/objects/tutorial_hooks.h"

#include "core/types/type_builder.h"
#include "game/objects/init_parameters.h"
#include "game/snapping/character_snap_types.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/default_snap_types.h"
#include "game/snapping/object_group.h"
#include "game/snapping/snap_hooks.h"
#include "game/snapping/stacking_rules.h"
#include "game/snapping/visit.h"
#include "game/surfaces/surface_interface.h"
#include "game/touch/interactions_manager.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {
namespace {

/// Says whether its snap type was new to the tables.
bool enter(SnapperTypeTables& tables, ISnapperSnapType& type) {
    // The key is looked up before the write, because set replaces an existing entry. Of two
    // descriptors with one key the later stays in the table, and the caller decides whether that
    // is an error.
    const auto set = [](auto& table, const auto& key, auto& descriptor) {
        const bool isNew = !table.contains(key);
        table.set(key, descriptor);
        return isNew;
    };
    if (auto* plain = dynamic_cast<DefaultSnapperType*>(&type)) {
        return set(tables.defaultTypes, plain->snapType(), *plain);
    }
    // The reference cast throws std::bad_cast for a descriptor that belongs to neither family.
    auto& character = dynamic_cast<CharacterSnapperType&>(type);
    return set(tables.characterTypes, character.specificType(), character);
}

// Both key types are converted to the common asset handle, which is what the duplicate error
// takes.
Handle<Asset> keyOf(const ISnapperSnapType& type) {
    const auto* character = dynamic_cast<const CharacterSnapperType*>(&type);
    return character ? Handle<Asset>(character->specificType()) : Handle<Asset>(type.defaultSnapType());
}

/// An erased entry would leave a gap for the next one to fill, and new types belong at the end.
template <class Table, class Key>
void removeKeepingOrder(Table& table, const Key& removed) {
    // Copies everything but the removed key, so the cost grows with the table, and an absent key
    // leaves the contents as they were.
    Table rest;
    for (const auto& [key, descriptor] : table) {
        if (key != removed) {
            rest.set(key, descriptor);
        }
    }
    table = std::move(rest);
}

void initializeActions(ISnapperSnapType& type, const InteractableObjectBaseInit& init) {
    // A descriptor may come by here more than once, through Initialize and again through
    // AddSnapType. Both action lists are initialized together, so the state of the first speaks
    // for both. Character descriptors are passed over.
    if (auto* plain = dynamic_cast<DefaultSnapperType*>(&type); plain && !plain->onSnapActions.isInitialized()) {
        plain->onSnapActions.Initialize(init);
        plain->onUnsnapActions.Initialize(init);
    }
}

} // namespace

SnapperTypeTables tablesOf(std::span<const Owned<ISnapperSnapType>> snapTypes) {
    SnapperTypeTables tables;
    for (const auto& type : snapTypes) {
        // Entries are dereferenced unchecked, so the list must hold no null. The first repeated
        // type ends the build with an exception.
        if (!enter(tables, *type)) {
            throw std::invalid_argument(duplicatedSnapTypeError(keyOf(*type)).error);
        }
    }
    return tables;
}

void Snapper::describe(TypeBuilder<Snapper>& type) {
    type.field("_snapTypes", &Snapper::_snapTypes).notNull();
    type.field("_specificTriggerForwarder", &Snapper::_specificTriggerForwarder);
    type.field("_snapTransform", &Snapper::_snapTransform);
}

Snapper::Snapper(ICustomSnapper& backing, std::vector<Owned<ISnapperSnapType>> snapTypes, Transform& snapTransform,
                 Handle<TriggerForwarder> maybeSpecificTriggerForwarder)
    : _snapTypes(std::move(snapTypes)),
      _specificTriggerForwarder(maybeSpecificTriggerForwarder),
      _snapTransform(snapTransform),
      _maybeBacking(backing) {}

void Snapper::Initialize(InteractableObjectBaseInit& init) {
    for (const auto& type : _snapTypes) {
        initializeActions(*type, init);
    }
}

// Having no owner means that Initialize was not reached through an object. This is only logged,
// and the path comes from the authored transform if there is one, as there is no owner to ask.
void Snapper::PostLoadInit(const PostLoadInitCommonArgs&) {
    if (!hasOwner()) {
        Log::Error((_snapTransform ? DebugPath(*_snapTransform) : debugName()) + " Snapper was not initialized!");
    }
}

ValidationErrors Snapper::Validate() const {
    ValidationErrors errors;
    // A local table is used, so validation neither builds nor changes the cached one. Null entries
    // are skipped, and each repetition is reported: a type listed three times gives two errors.
    SnapperTypeTables tables;
    for (const auto& type : _snapTypes) {
        if (type && !enter(tables, *type)) {
            errors.push_back(duplicatedSnapTypeError(keyOf(*type)));
        }
    }
    return errors;
}

// Without an authored transform this needs an owner, so it must not be called before
// initialization in that case.
Transform& Snapper::GetSnappingTransform() const {
    return _snapTransform ? *_snapTransform : owner().transform();
}

const SnapperTypeTables& Snapper::snapTypeTables() const {
    if (!_tables) {
        // A list with a repeated type makes this throw, and as nothing is stored then, the next
        // call tries again.
        _tables = tablesOf(_snapTypes);
    }
    return *_tables;
}

void Snapper::AddSnapType(ISnapperSnapType& type) {
    // Called only to make sure that `_tables` is filled before it is dereferenced; RemoveSnapType
    // does the same.
    snapTypeTables();
    // A type whose key is already present replaces the earlier descriptor without complaint.
    enter(*_tables, type);
    if (hasOwner()) {
        initializeActions(type, owner());
    }
}

// Removes by snap type and not by identity, so another descriptor of the same type is removed just
// as well.
void Snapper::RemoveSnapType(const ISnapperSnapType& type) {
    snapTypeTables();
    if (const auto* character = dynamic_cast<const CharacterSnapperType*>(&type)) {
        removeKeepingOrder(_tables->characterTypes, character->specificType());
    } else {
        removeKeepingOrder(_tables->defaultTypes, type.defaultSnapType());
    }
}

// The chain is followed from the owner on first request, so an owner is required. Later callers
// share the same reactive value.
RxVal<Handle<InteractableObjectBaseInit>> Snapper::maybeLastItemInASnapperOrObjectGroupChainInit() {
    if (!_maybeLastItemInASnapperOrObjectGroupChainInit) {
        _maybeLastItemInASnapperOrObjectGroupChainInit = followSnapperChain(owner(), this);
    }
    return *_maybeLastItemInASnapperOrObjectGroupChainInit;
}

void Snapper::GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) {
    // The limit itself is still processed; only a depth beyond it stops the descent, which also
    // ends a cycle of objects.
    if (recursionDepth > IObjectGroup::MAX_RELATED_DEPTH) {
        Log::Error("Recursion depth exceeded for " + owner().getTransform().DebugPath());
        return;
    }
    // What sits in it and what lies on it alike; the members of its group follow.
    for (const Handle<IObjectGroup>& part : HoldingPartsOf(owner())) {
        // Other kinds of holding parts are left out. Those that pass go one level deeper.
        if (dynamic_cast<ICustomSnapperHolder*>(part.get()) || dynamic_cast<ISurface*>(part.get())) {
            part->GetAllRelatedObjects(recursionDepth + 1, dictToPopulate);
        }
    }
    // The members of the group are entered directly under this owner, without a further descent
    // from here.
    if (const auto group = owner().GetProperty<ObjectGroup>()) {
        for (const auto& object : group->GetAllObjects(true)) {
            dictToPopulate.set(object, maybeOwner());
        }
    }
}

// A resnap plus what belongs only to a fresh snap: the snap actions and the tutorial notice.
// Moving an already snapped object to another pair through ResnapTo_FromHolderOnly replays
// neither.
void Snapper::SnapTo_FromHolderOnly(const HolderData& data, const CanSnap& proof, bool isImmediately) {
    ResnapTo_FromHolderOnly(data, proof, isImmediately);
    runPairActions(data.resolvedPair, true, isImmediately);
    if (const Handle<ITutorialManager> tutorials = owner().initParameters().tutorialManager;
        tutorials && data.snapperHolder) {
        tutorials->OnItemSnapped(*this, *data.snapperHolder);
    }
}

void Snapper::ResnapTo_FromHolderOnly(const HolderData& data, const CanSnap&, bool isImmediately) {
    const std::uint32_t change = ++_changeCount;
    // Set before the data is published, because a listener may unsnap the object right there, and
    // that unsnap has to find its actions due.
    _unsnapActionsAreDue = true;
    _snapData.setValue(SnapperData{data.snapperHolder, data.snapperObject, data.resolvedPair});
    // If the count went from 4 to 5 above and a listener then unsnapped, it is 6 now. The
    // conditions already describe the free state, and writing those of this pair would undo that.
    if (change == _changeCount) {
        setConditions(&data.resolvedPair, isImmediately);
    }
}

void Snapper::TryUnsnap(bool isImmediately) {
    const Option<SnapperData> previous = IsSnapped();
    if (!previous) {
        // A free snapper still has its conditions reset, but no holder is told, no action runs and
        // the count stays.
        setConditions(nullptr, isImmediately);
        return;
    }
    // Each step calls out, and whoever listens may unsnap the object too, or snap it anew. The holder is told once,
    // the actions run once, and a call that has been overtaken leaves the state as it finds it.
    const std::uint32_t change = _changeCount;
    InteractableObjectBaseInit& init = owner();
    // The holder is told only while it still lists the object. If it has already dropped it, this
    // part is skipped and the rest still runs.
    if (previous->snappedTo && previous->snappedTo->currentlySnapped().value().find(init)) {
        TryChangeChildrenInteractionRecursive(init);
        InteractionsManagerInit::SetInteractionsBlockedForDraggedItemStack(init, false);
        // Has to be called while the object is still on the holder; what it returns is run once
        // the holder has let go.
        const auto afterUnsnapping = init.BeforeUnsnappingFromRootObjectInsideCharSelection();
        // The holder knows a forwarding object by its backing, so it must be told of that one and
        // not of this inner snapper.
        previous->snappedTo->UnSnap_FromSnapperOnly(_maybeBacking ? *_maybeBacking : *this);
        afterUnsnapping();
    }
    if (change == _changeCount) {
        setConditions(nullptr, isImmediately);
    }
    // The count is tested first, so an overtaken call does not use up the flag. Clearing it before
    // the actions run means that an unsnap started by one of them does not run them again.
    if (change == _changeCount && std::exchange(_unsnapActionsAreDue, false)) {
        runPairActions(previous->pair, false, isImmediately);
    }
    // An unsnap nested in a step above has raised the count, say from 5 to 6, and finished the
    // work. Going on would wipe out a new snap made since.
    if (change != _changeCount) {
        return;
    }
    ++_changeCount;
    _snapData.setValue(None);
    if (const auto freezable = init.GetProperty<IFreezesWithSnapped>()) {
        // Gets the saved copy, since the snap data is already empty at this point.
        freezable->SnapperUnsnapped(*previous);
    }
}

void Snapper::setConditions(const IResolvedSnapTypePair* pair, bool isImmediately) {
    const std::uint32_t change = _changeCount;
    const ActionApplyType applyType = toApplyType(isImmediately);
    _snapToCharacterCondition.setValue({pair && pair->asCharacter(), applyType});
    // A listener of the first condition may have changed the state, and then the second has been
    // set by the newer call. A character pair sets the first to true and the second to an empty
    // type; a default pair does the reverse.
    if (change == _changeCount) {
        _snapToSomethingCondition.setValue({pair ? pair->maybeDefaultSnapType() : nullptr, applyType});
    }
}

void Snapper::runPairActions(const IResolvedSnapTypePair& pair, bool isSnap, bool isImmediately) {
    const auto types = pair.asDefault();
    // Only default descriptors are given actions here, so a character pair ends at this point.
    if (!types || !hasOwner()) {
        return;
    }
    const MovableAbstraction target = GetSnappingTransform();
    const CommonArgs commonArgs = owner().maybeCommonArgs();
    if (!commonArgs) {
        Log::Error("Cannot invoke snap actions for " + target.DebugPath() +
                   " because PostLoadInitCommonArgs is not available!");
        return;
    }
    // The snapper's actions are started before the holder's, both on the snapper's transform.
    for (TriggeredActionsWithTarget* actions :
         {isSnap ? &types->snapper.onSnapActions : &types->snapper.onUnsnapActions,
          isSnap ? &types->holder.onSnapActions : &types->holder.onUnsnapActions}) {
        if (actions->hasActions()) {
            // The result is let go, so neither the next list nor the rest of an unsnap waits for
            // the actions to finish.
            actions->InvokeAction(target, commonArgs, {.isImmediate = isImmediately}).forget();
        }
    }
}

void Stackable::describe(TypeBuilder<Stackable>& type) {
    type.field("_specificSnapType", &Stackable::_specificSnapType);
}

void Stackable::PostLoadInit(const PostLoadInitCommonArgs&) {
    if (!hasOwner()) {
        // Without its object it knows of no other property.
        Log::Error("Stackable was not initialized! Props=" + debugName());
    }
}

} // namespace dv::game
