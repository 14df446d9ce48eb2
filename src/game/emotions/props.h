#pragma once

// Props: things that show on a character, or on the object that its emotion is about, while an animation plays.

#include "core/values/either.h"
#include "game/emotions/hold_placement.h"
#include "game/emotions/interactions_controller.h"

namespace dv::game {

/// A copy comes at each such event, and lasts until the stop event or, without one, for the duration.
struct SpawnForEventTemporarilyData {
    static void describe(TypeBuilder<SpawnForEventTemporarilyData>& type);

    TovoSpineEventName eventName;
    Duration duration;
    Option<TovoSpineEventName> stopEventName;

    bool isDuration() const { return !stopEventName; }
};

/// A copy comes `delay` after the start of the animation, and of each loop.
struct SpawnForAnimStartOrLoopTemporarilyData {
    static void describe(TypeBuilder<SpawnForAnimStartOrLoopTemporarilyData>& type);

    Duration duration;
    Duration delay;
};

/// A place on a character: one of its holding bones, or one of its figure's `overriddenTransforms`.
using PropBone = Either<BoneOverrideData, TovoSpineAnimationSkeletonUtilityBone>;

/// Where a prop goes.
struct PropPlace {
    /// Empty when it was not found. A prop is then left at the top of the scene.
    Handle<Transform> snapTransform;
    float scaleMultiplier = 1;
};

/// How large the character makes what it holds.
float propScaleOf(const SpineCharacter& character);
/// One of the figure's `overriddenTransforms`; empty if it has none of that name.
Handle<Transform> namedTransform(const TovoSpineAnimation& figure, const TovoSpineAnimationSkeletonUtilityBone& name);
/// A tracker that ends with `parent`, and that leaves nothing behind in it when it is disposed earlier.
DisposableTracker shorterLifeWithin(const ITracker& parent);

/// What `SpawnLogic` works with.
struct PropSpawn {
    /// Ends all that is started.
    ITracker tracker;
    PropPlace place;
    /// Lists the copies in the controller's `spawnedAdditionalItems`, for the character to sort.
    bool isRegistered = false;
    int trackIdx = 0;
    Handle<CommonInit> controller;
    /// Gives a transform to use as it is, or a template to copy. The tracker is that of the one copy.
    std::function<Either<Handle<Transform>, Handle<SceneObject>>(const ITracker&)> existingTransformOrTemplate;
    /// What the colour comes from. It may be empty.
    Handle<InteractableObjectBaseInit> maybeRelatedObject;
};

class AdditionalTemporaryItemBase : public Object {
public:
    static void describe(TypeBuilder<AdditionalTemporaryItemBase>& type);

    /// Shows it at once, or at the moments that it names. Without `existingTransformOrTemplate`, its own template is
    /// copied.
    void SpawnLogic(PropSpawn spawn) const;

    /// The name of a transform of the held item, or a template.
    virtual Either<std::string, Handle<SceneObject>> itemTemplateOrTransformId() const = 0;
    /// While this transform of the figure stands still, so does the prop. It may be empty.
    virtual Handle<Transform> lockTransform(const TovoSpineAnimation& figure) const { return {}; }
    bool isTemporary() const { return spawnForEventTemporarily || spawnAtAnimStartOrLoopTemporarily; }

    Vector2 offset{0, 0};
    float scale = 1;
    float rotation = 0;
    /// Its particles take the colour of the related object's drink, or else of its food.
    bool useColorFromProperties = false;
    bool keepXLossyScalePositive = false;
    bool keepWorldRotationAsIdentity = false;
    bool keepLossyScale1 = false;
    /// It changes nothing that shows: every copy ends with its entry at the latest.
    bool keepAliveEvenIfTrackerGetsDisposed = false;
    Option<SpawnForEventTemporarilyData> spawnForEventTemporarily;
    Option<SpawnForAnimStartOrLoopTemporarilyData> spawnAtAnimStartOrLoopTemporarily;
};

class AdditionalTemporaryItemOnCharacterBase : public AdditionalTemporaryItemBase {
public:
    static void describe(TypeBuilder<AdditionalTemporaryItemOnCharacterBase>& type);

    PropPlace FindSnapTransform(const SpineCharacter& spineCharacter) const;
    /// None leaves it in the character's last segment.
    Option<TovoSpineSlotSeparatorTag> GetCustomSortingTag(const TovoSpineConditions::Data& data,
                                                          const SpineCharacter& spineCharacter) const;
    bool enableUseBoneDrawOrderToDetermineSorting() const { return _bone.ifLeft() != nullptr; }
    std::string ToString() const;

protected:
    Option<TovoSpineAnimationSkeletonUtilityBone> _lockPositionIfThisBoneDoesNotMove;

private:
    Option<TovoSpineSlotSeparatorTag> tagOfBone(const SpineCharacter& spineCharacter) const;

    PropBone _bone;
    std::vector<SortingEntry> _customSorting;
    bool _useBoneDrawOrderToDetermineSorting = false;
};

class AdditionalTemporaryItemOnCharacter final : public AdditionalTemporaryItemOnCharacterBase {
public:
    static void describe(TypeBuilder<AdditionalTemporaryItemOnCharacter>& type);

    /// As `FindSnapTransform`, with an error in the log when there is no such place.
    PropPlace findPlaceOrLog(const SpineCharacter& spineCharacter) const;

    Either<std::string, Handle<SceneObject>> itemTemplateOrTransformId() const override { return _itemTemplate; }
    Handle<Transform> lockTransform(const TovoSpineAnimation& figure) const override;

private:
    Handle<SceneObject> _itemTemplate;
};

/// Its template comes from the caller, as a sweet does from its bag.
class AdditionalTemporaryItemOnCharacterExternalTemplate final : public AdditionalTemporaryItemOnCharacterBase {
public:
    /// Throws.
    Either<std::string, Handle<SceneObject>> itemTemplateOrTransformId() const override;
};

/// Sits on a named transform of the held item, the seat or the surface.
class AdditionalTemporaryItemOnOtherItem final : public AdditionalTemporaryItemBase {
public:
    static void describe(TypeBuilder<AdditionalTemporaryItemOnOtherItem>& type);

    /// An error for each transform that the emotions' props name and the item lacks.
    static ValidationErrors ValidateItemTransforms(std::span<const Handle<TovoSpineCharacterEmotion>> emotions,
                                                   const std::function<bool(const std::string&)>& hasItemTransform);

    const std::string& transformId() const { return _transformId; }
    Either<std::string, Handle<SceneObject>> itemTemplateOrTransformId() const override { return _itemTemplate; }

private:
    Handle<SceneObject> _itemTemplate;
    std::string _transformId;
};

/// Lends the character a part of the held item, such as the lid of a box.
class MoveExistingTransformFromItemData final : public AdditionalTemporaryItemBase {
public:
    static void describe(TypeBuilder<MoveExistingTransformFromItemData>& type);

    /// The tracker's end puts it back as it was.
    static Handle<Transform> Reparent(const ITracker& tracker, Transform& movableTransform, Transform& snapTransform);

    PropPlace FindSnapTransform(const SpineCharacter& spineCharacter) const;
    const std::string& transformId() const { return _transformId; }
    Either<std::string, Handle<SceneObject>> itemTemplateOrTransformId() const override { return _transformId; }
    std::string ToString() const;

private:
    PropBone _bone;
    std::string _transformId;
};

} // namespace dv::game
