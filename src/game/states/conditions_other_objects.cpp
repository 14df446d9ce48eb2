/*
 * Lets requirements be tested on objects other than the owner: those that a reference names, the
 * character that holds an item, and the first object snapped to a holder. Each answer is an entry
 * that pairs the other object with conditions to test it by. When watching, `Nesting` makes
 * separate `Conditions` for the other object that call the owner's `onChange`, and `Matches` or
 * `Nesting::follow` keeps the entries up to date as objects come and go. When looking,
 * `ConditionsSamplable` finds the object anew at each call and pairs it with one spare sampler,
 * which `holdFor` points at the object under test.
 */
#include "game/dragging/hand_held_interface.h"
#include "game/objects/custom_interactable.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/snapper_holder.h"
#include "game/states/condition_sources.h"

namespace dv::game {
namespace {

using InitHandle = IConditions::InitHandle;

/// The registered copies of a template, or the one scene object. Nested objects cannot be looked up.
std::vector<InitHandle> objectsNamedBy(const InteractableObjectHolderRef& ref, const ObjectResolver& resolver) {
    // A scene id names at most one object, while a template address can name many copies. An
    // address that is not registered gives an empty list, as does any other kind of id.
    if (ref.refAddressType() == ObjectIdType::StaticObjectId) {
        if (const InitHandle* init = resolver.sceneInits().find(SceneObjectId{ref.address()})) {
            return {*init};
        }
    } else if (ref.refAddressType() == ObjectIdType::SpawnableObjectId) {
        if (const auto* copies = resolver.spawnedInits().find(TemplateAddress{ref.address()})) {
            return {copies->begin(), copies->end()};
        }
    }
    return {};
}

// Only the first snapped object stands for the holder: with A, B and C snapped, the requirements
// are tested on A. An empty list gives an empty handle.
InitHandle firstOf(const SnappedList& snapped) {
    return snapped.begin() == snapped.end() ? InitHandle() : snapped.begin()->holderData.snapperObject;
}

// Not being held, and being held without a character, both give an empty handle, so callers have
// one case to check.
InitHandle holderOf(const Option<HandHeldSnapData>& hand) {
    return hand && hand->character ? InitHandle(hand->init()) : InitHandle();
}

} // namespace

/// Makes conditions of other objects, whose changes count as the owner's.
class Conditions::Nesting {
public:
    // The tracker is kept beside the entry so that the watching can be ended for this one object
    // while the others go on.
    struct Nested {
        OtherObjectEntry entry;
        Disposable tracker;
    };

    /// They stop watching when their object is about to be destroyed, or with `mainTracker`.
    Option<Nested> SetupOtherObjectInit(InteractableObjectBaseInit& init, const ITracker& mainTracker) const {
        // Only a `CustomInteractableInit` can be nested. Any other object is logged and gives
        // None, which callers treat as having no entry.
        if (!dynamic_cast<CustomInteractableInit*>(&init)) {
            Log::Error(format("`{}` Not supported, should be `CustomInteractable.Init`", shortTypeName(typeid(init))));
            return None;
        }
        const DisposableOneUseTracker tracker(DisposableOneUseTracker::LateUse::Expected);
        // The link runs both ways. The end of `mainTracker` ends this tracker, and when this
        // tracker ends first it removes itself from `mainTracker`, so a long-lived owner does not
        // collect the trackers of objects that are gone.
        mainTracker.Track(tracker);
        tracker.Track([mainTracker, tracker] { mainTracker.Untrack(tracker); });
        // The event tells of any object about to be destroyed, hence the comparison with this one.
        resolver->preObjectDestroy().Subscribe(tracker, [tracker, own = InitHandle(init)](const InitHandle& going) {
            if (going == own) {
                tracker.Dispose();
            }
        });
        // Entering or leaving a gravity chamber affects the other object's states too, so it
        // counts as a change of the owner. There is no emit now, since nothing has changed yet.
        isOutsideGravityChamberRx(init).SubscribeWithoutEmit(tracker, onChange);
        // The new conditions get the object's own tracker and not `mainTracker`, so all their
        // subscriptions end together with the object's watching.
        return Nested{{init, std::make_shared<Conditions>(init, onChange, tracker, resolver, hoverItems)}, tracker};
    }

    /// The entry of whichever object the value names, for as long as `mainTracker` lasts.
    RxVal<Option<OtherObjectEntry>> follow(const RxVal<InitHandle>& other, const ITracker& mainTracker) const {
        const RxRef<Option<OtherObjectEntry>> entry;
        // `*this` is copied because callers use a temporary `Nesting`, which is gone by the time
        // the next value arrives. Each object is watched under `meanwhile`, so that its watching
        // ends when the value moves on to another object.
        other.SubscribeWithSubTracker(
            mainTracker, [self = *this, entry](const InitHandle& init, const ITracker& meanwhile) {
                // An empty handle and an unsupported object both clear the entry.
                const Option<Nested> nested = init ? self.SetupOtherObjectInit(*init, meanwhile) : None;
                entry.setValue(nested ? Some(nested->entry) : None);
            });
        return entry;
    }

    std::function<void()> onChange;
    Handle<ObjectResolver> resolver;
    HoverItems hoverItems = {};
};

/// The objects that one reference names, oldest first, kept in step with the registry.
class Conditions::Matches {
public:
    static std::shared_ptr<Matches> follow(const InteractableObjectHolderRef& ref, const Nesting& nesting,
                                           const ITracker& tracker) {
        const auto matches = std::make_shared<Matches>();
        // Captures copies, since it is also called from the subscription below, long after this
        // function has returned.
        const auto add = [matches, nesting, tracker](const InitHandle& init) {
            if (const auto nested = nesting.SetupOtherObjectInit(*init, tracker)) {
                matches->all.push_back(*nested);
            }
        };
        // Objects that are already registered are added without calling `onChange`, because the
        // caller is about to read the list anyway.
        std::ranges::for_each(objectsNamedBy(ref, *nesting.resolver), add);

        const auto isNamed = [ref](const InitHandle& init) { return ref.names(*init); };
        nesting.resolver->objectWasAdded().Filter(isNamed).Subscribe(tracker, [=](const InitHandle& init) {
            // The check keeps an object from being listed twice. `onChange` is called for each
            // matching object, even one that was already listed or could not be nested.
            if (matches->find(init) == matches->all.end()) {
                add(init);
            }
            nesting.onChange();
        });
        nesting.resolver->objectWasRemoved().Subscribe(tracker, [=](const InitHandle& init) {
            if (const auto found = matches->find(init); found != matches->all.end()) {
                // The order matters. The tracker is copied out because erasing destroys the
                // element that `found` points to, and `onChange` comes last so that whoever tests
                // again already sees the list without the object.
                const Disposable watching = found->tracker;
                matches->all.erase(found);
                watching.Dispose();
                nesting.onChange();
            }
        });
        return matches;
    }

    std::vector<Nesting::Nested> all;

private:
    std::vector<Nesting::Nested>::iterator find(const InitHandle& init) {
        return std::ranges::find_if(all, [&](const auto& nested) { return nested.entry.init == init; });
    }
};

Conditions::Nesting Conditions::nestingFor(Requirements nested) const {
    Nesting nesting{_sources->onChange, _resolver};
    // The nested conditions have to be told which objects to check for hovering, so the hover
    // items of all nested requirements are gathered into one set. Empty requirements are skipped.
    for (const Owned<IRequirement>& requirement : nested) {
        if (requirement) {
            std::ranges::copy(requirement->hoverItems(), std::inserter(nesting.hoverItems, nesting.hoverItems.end()));
        }
    }
    return nesting;
}

Option<OtherObjectRequirementsCondition> Conditions::OtherObjectRequirements(const InteractableObjectHolderRef& other,
                                                                             Requirements nested) {
    // The first call for a reference creates the matches, and later calls reuse them. `nested`
    // therefore matters only on that first call.
    std::shared_ptr<Matches>& matches = _otherObjectRequirements[other];
    if (!matches) {
        matches = Matches::follow(other, nestingFor(nested), _sources->mainTracker);
    }
    using Holders = decltype(OtherObjectRequirementsCondition::holders);
    // The shape follows the present number of matches: none gives None, one gives a single entry
    // on the left, and three give a list of three on the right.
    if (matches->all.size() <= 1) {
        return matches->all.empty() ? None
                                    : Some(OtherObjectRequirementsCondition{Holders::Left(matches->all[0].entry)});
    }
    std::vector<OtherObjectEntry> entries;
    std::ranges::transform(matches->all, std::back_inserter(entries), &Nesting::Nested::entry);
    return OtherObjectRequirementsCondition{Holders::Right(std::move(entries))};
}

Option<OtherObjectRequirements2Condition>
Conditions::OtherObjectRequirements2(const Handle<InteractableObjectHolder>& other, Requirements nested) {
    // This comes before the check of `_item`, so that answers already found can still be read
    // after the owner is gone. A stored None is returned as well.
    if (const auto known = _otherObjectRequirements2.find(other); known != _otherObjectRequirements2.end()) {
        return known->second;
    }
    if (!_item) {
        return None;
    }
    // A named object that is gone before it is first asked about, as one that a child has used up, took its
    // configuration with it, and is not found either.
    InteractableObjectBase* const configuration =
        other && other->hasInteractableObject() ? &other->interactableObject() : nullptr;
    // An object can name itself. It then gets these very conditions, which works only while a
    // `shared_ptr` owns them; otherwise `shared_from_this` throws.
    if (configuration == &_item->backing()) {
        // Not kept, since these conditions would then own themselves.
        return OtherObjectRequirements2Condition{{_item, shared_from_this()}};
    }
    // The entry is made before the lookup, so a failure leaves None behind and the error is logged
    // once, not at every test. The reference stays valid if other keys are added, as insertion
    // into a `std::map` moves no elements.
    Option<OtherObjectRequirements2Condition>& result = _otherObjectRequirements2[other];
    if (const InitHandle init = configuration ? _resolver->TryGetObjectInit(*configuration, false) : nullptr; !init) {
        Log::Error(format("Object {} not found!", configuration ? configuration->debugName() : other.ToString()),
                   &_item->transform());
    } else if (const auto made = nestingFor(nested).SetupOtherObjectInit(*init, _sources->mainTracker)) {
        result = OtherObjectRequirements2Condition{made->entry};
    }
    return result;
}

Option<HandHeldParentRequirementsCondition> Conditions::HandHeldParentRequirements(Requirements nested) {
    // The result has two layers: the outer one is empty if the object has no `IHandHeld`, the
    // inner one if no character holds it.
    const auto entry = readProperty<IHandHeld>({"HandHeldParentRequirements", "HandHeld"}, [&](const IHandHeld& item) {
        return nestingFor(nested).follow(item.maybeSnappedToCharacter().Map(holderOf), _sources->mainTracker);
    });
    // Both layers are folded into one, so an item that cannot be held and one that is not held now
    // both give None.
    return entry && *entry ? Some(HandHeldParentRequirementsCondition{**entry}) : None;
}

Option<SnappedObjectRequirementsCondition> Conditions::SnappedObjectRequirements(Requirements nested) {
    const auto follow = [&](const ICustomSnapperHolder& holder) {
        return nestingFor(nested).follow(holder.currentlySnapped().Map(firstOf), _sources->mainTracker);
    };
    // Here the layers stay apart: an object without a holder gives None, while a holder with
    // nothing on it gives a record with an empty entry. The key names no provider, so a missing
    // holder is not logged.
    return readProperty<ICustomSnapperHolder>(
        {"SnappedObjectRequirements"}, follow,
        [](const Option<OtherObjectEntry>& entry) { return SnappedObjectRequirementsCondition{entry}; });
}

bool ConditionsSamplable::holdFor(const InitHandle& init, Requirements requirements, bool useOrLogic) {
    // If the sampler looks at A and is asked about B, the members read B during the comparison and
    // A again afterwards.
    const InitHandle previous = std::exchange(_item, init);
    try {
        const bool holds = IConditions::holdFor(init, requirements, useOrLogic);
        _item = previous;
        return holds;
    } catch (...) {
        // A requirement that throws must not leave the sampler pointing at the other object, so
        // the item is put back before the exception goes on.
        _item = previous;
        throw;
    }
}

OtherObjectEntry ConditionsSamplable::entryFor(const InitHandle& init) {
    // The second sampler keeps nested tests from moving this one's `_item` in the middle of a
    // comparison. It is made on demand, since a sampler that made its own in the constructor would
    // never stop making them. All entries share it, and the handle in each entry tells which
    // object is meant.
    if (!_forOtherObjectSampling) {
        _forOtherObjectSampling = Clone();
    }
    return {init, _forOtherObjectSampling};
}

Option<OtherObjectRequirementsCondition>
ConditionsSamplable::OtherObjectRequirements(const InteractableObjectHolderRef& other, Requirements) {
    // The call goes on after logging; the lookup then finds nothing for such an id and the result
    // is None.
    if (other.refAddressType() == ObjectIdType::NestedObjectId) {
        Log::Error("Nested ids are not implemented here yet.");
    }
    if (!_resolver) {
        return None;
    }
    std::vector<OtherObjectEntry> entries;
    for (const InitHandle& init : objectsNamedBy(other, *_resolver)) {
        entries.push_back(entryFor(init));
    }
    if (entries.empty()) {
        return None;
    }
    using Holders = decltype(OtherObjectRequirementsCondition::holders);
    // The side depends on the kind of reference and not on the number of objects, so a template
    // with a single copy gives a list of one. Taking the first entry relies on the check for an
    // empty list above.
    return OtherObjectRequirementsCondition{other.refAddressType() == ObjectIdType::StaticObjectId
                                                ? Holders::Left(entries[0])
                                                : Holders::Right(std::move(entries))};
}

Option<OtherObjectRequirements2Condition>
ConditionsSamplable::OtherObjectRequirements2(const Handle<InteractableObjectHolder>& other, Requirements) {
    // Without a resolver, without a named object, or if the lookup finds nothing, the answer is
    // None and nothing is logged here.
    const InitHandle init =
        _resolver && other ? _resolver->TryGetObjectInit(other->interactableObject(), false) : nullptr;
    return init ? Some(OtherObjectRequirements2Condition{entryFor(init)}) : None;
}

Option<HandHeldParentRequirementsCondition> ConditionsSamplable::HandHeldParentRequirements(Requirements) {
    const auto item = _item->GetProperty<IHandHeld>();
    // Reads who holds the item at this moment. An object that cannot be held and one that no
    // character holds both end in None.
    const InitHandle character = item ? holderOf(item->IsHandHeldSnapped()) : nullptr;
    return character ? Some(HandHeldParentRequirementsCondition{entryFor(character)}) : None;
}

Option<SnappedObjectRequirementsCondition> ConditionsSamplable::SnappedObjectRequirements(Requirements) {
    const auto holder = _item->GetProperty<SnapperHolder>();
    // An empty holder gives None, as a missing one does, so a look never returns a record without
    // an entry.
    const InitHandle first = holder ? firstOf(holder->currentlySnapped().value()) : nullptr;
    return first ? Some(SnappedObjectRequirementsCondition{entryFor(first)}) : None;
}

} // namespace dv::game
