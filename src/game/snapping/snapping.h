#pragma once

#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"

namespace dv::game {
struct FallOptions;
} // namespace dv::game

/// Snapping and unsnapping, as the rest of the game asks for it.
namespace dv::game::SnappingExts {

struct CanSnapOptions {
    /// Skips the holder's decision. The snap types must still match.
    bool force = false;
    bool ignoreHandheldAlreadySnappedCondition = false;
    bool logErrors = true;
};

struct CanSnapAnswer {
    bool canSnap = false;
    CanSnapSomethingOnItResult snapCondition = CanSnapCase::Disabled;
    /// None when no snap types match.
    Option<IResolvedSnapTypePair> resolvedPair;

    bool shouldDrop() const { return !resolvedPair; }
    explicit operator bool() const { return canSnap; }
};

CanSnapAnswer CanSnapSomethingOnIt(ICustomSnapperHolder& holder, ICustomSnapper& newObjectsSnapper,
                                   const CanSnapOptions& options = {});

struct SnapOptions {
    bool isUserAction = false;
    bool isImmediate = false;
    /// Logs how it went, as an error.
    bool debugLog = false;
    bool force = false;
    bool logErrors = true;
};

struct SnapAnswer {
    /// The holder said yes, whether the object then snapped, went into a recipe or is to be dropped.
    bool accepted = false;
    bool shouldDrop = false;

    explicit operator bool() const { return accepted; }
};

SnapAnswer TrySnappingSomethingOnIt(ICustomSnapperHolder& holder, ICustomSnapper& newObjectsSnapper,
                                    const PostLoadInitCommonArgs& commonArgs, const SnapOptions& options = {});
SnapAnswer TrySnappingSomethingOnIt(ICustomSnapperHolder& holder, InteractableObjectBaseInit& objToSnap,
                                    const PostLoadInitCommonArgs& commonArgs, const SnapOptions& options = {});

/// Takes it out of its holder, a hand, a drag and its surface, and a character also lets go of all it has. With
/// `ignoreCharacterSelection` it leaves the drawer as well.
void UnsnapThisFromEverything(InteractableObjectBaseInit& obj, bool immediate = false,
                              bool ignoreCharacterSelection = true);
void UnsnapThisFromEverythingAndFall(InteractableObjectBaseInit& obj, bool immediate = false,
                                     bool ignoreCharacterSelection = true);
/// Takes it out of its holder, a hand, a drag and its surface, as `UnsnapThisFromEverything` does, but a character
/// keeps all that she wears and holds: for what is only moved elsewhere, which takes all of that along with it.
void UnsnapThisFromItsPlace(InteractableObjectBaseInit& obj, bool immediate = false,
                            bool ignoreCharacterSelection = true);
/// The same, then it falls as `UnsnapThisFromEverythingAndFall` lets it.
void UnsnapThisFromItsPlaceAndFall(InteractableObjectBaseInit& obj, bool immediate = false,
                                   bool ignoreCharacterSelection = true);

/// Lets an object that has just left its holder fall, unless leaving has already found it a place: a character that
/// gets up lands by itself, and a second landing would find it there already.
void FallUnlessPlaced(InteractableObjectBaseInit& obj, const FallOptions& options);

/// Takes off what lies or is snapped on it, and appends that. What a character drops from its hands is not appended.
void GetAllSnappedObjectsAndUnsnapThem(InteractableObjectBaseInit& obj,
                                       std::vector<Handle<InteractableObjectBaseInit>>& objects,
                                       bool immediate = false);

struct UnsnapEverythingOptions {
    bool immediate = false;
    /// Also clears the members of its group, which themselves stay.
    bool unsnapFromNestedObjects = false;
    bool ignoreCharacterSelection = false;
    bool fall = true;
};

/// Takes off what is on it. The object itself stays where it is.
void UnsnapEverythingAndFall(InteractableObjectBaseInit& obj, const UnsnapEverythingOptions& options = {});

} // namespace dv::game::SnappingExts
