/*
 * Works out where props go on a character, how large they are and in which layer they are drawn,
 * and registers their settings with TypeBuilder. A bone setting is either a holding bone or a
 * named transform of the figure, and both kinds resolve to a PropPlace, which a caller hands on in
 * a PropSpawn. Failed lookups mostly come back as empty handles or None, so callers must test for
 * them. Reparent is the one step that changes the scene for a while, and it ties the undoing to a
 * tracker.
 */
#include "game/emotions/props.h"

#include "core/types/type_builder.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_player.h"
#include "game/characters/character.h"
#include "game/emotions/animation_entries.h"
#include "game/emotions/emotion.h"
#include "game/figures/figure.h"
#include "kit/transforms/placement.h"

namespace dv::game {
namespace {

// The scale is filled in even when no transform is found, so an empty `snapTransform` is the only
// sign of failure.
PropPlace placeOn(const SpineCharacter& character, const PropBone& bone) {
    const BoneOverrideData* holdingBone = bone.ifLeft();
    return {holdingBone ? FindSnapTransformAndSetBoneScaleSetting(character, *holdingBone)
                        : namedTransform(character.characterAnimation(), *bone.ifRight()),
            propScaleOf(character)};
}

std::string nameOf(const PropBone& bone) {
    return bone.ifLeft() ? enumName(bone.ifLeft()->boneOverride) : bone.ifRight()->name();
}

} // namespace

// Only x is read, so the source is taken to be scaled evenly: a local scale of (0.8, 0.8, 0.8)
// gives 0.8. Without a source, props keep their own size.
float propScaleOf(const SpineCharacter& character) {
    const Handle<Transform>& source = character.pickHandHeldsLocalScaleFromThisTr();
    return source ? source->localScale().x : 1;
}

// A name that is missing and a name whose entry is an empty handle look the same to the caller.
Handle<Transform> namedTransform(const TovoSpineAnimation& figure, const TovoSpineAnimationSkeletonUtilityBone& name) {
    const Handle<Transform>* found = figure.overriddenTransforms().find(name.name());
    return found ? *found : nullptr;
}

// The registered names are written out apart from the members, as `_eventName` is for `eventName`,
// so renaming a member does not change the registered name. The other describe functions work the
// same way.
void SpawnForEventTemporarilyData::describe(TypeBuilder<SpawnForEventTemporarilyData>& type) {
    type.field("_eventName", &SpawnForEventTemporarilyData::eventName);
    type.field("_duration", &SpawnForEventTemporarilyData::duration);
    type.field("_stopEventName", &SpawnForEventTemporarilyData::stopEventName);
}

void SpawnForAnimStartOrLoopTemporarilyData::describe(TypeBuilder<SpawnForAnimStartOrLoopTemporarilyData>& type) {
    type.field("_duration", &SpawnForAnimStartOrLoopTemporarilyData::duration);
    type.field("_delay", &SpawnForAnimStartOrLoopTemporarilyData::delay);
}

void AdditionalTemporaryItemBase::describe(TypeBuilder<AdditionalTemporaryItemBase>& type) {
    using Self = AdditionalTemporaryItemBase;
    type.field("_offset", &Self::offset);
    type.field("_scale", &Self::scale);
    type.field("_rotation", &Self::rotation);
    type.field("_useColorFromProperties", &Self::useColorFromProperties);
    type.field("_keepXLossyScalePositive", &Self::keepXLossyScalePositive);
    type.field("_keepWorldRotationAsIdentity", &Self::keepWorldRotationAsIdentity);
    type.field("_keepLossyScale1", &Self::keepLossyScale1);
    type.field("_keepAliveEvenIfTrackerGetsDisposed", &Self::keepAliveEvenIfTrackerGetsDisposed);
    type.field("_spawnForEventTemporarily", &Self::spawnForEventTemporarily);
    type.field("_spawnAtAnimStartOrLoopTemporarily", &Self::spawnAtAnimStartOrLoopTemporarily);
}

// The base type is registered first, so the fields shared by all props need not be repeated here.
void AdditionalTemporaryItemOnCharacterBase::describe(TypeBuilder<AdditionalTemporaryItemOnCharacterBase>& type) {
    using Self = AdditionalTemporaryItemOnCharacterBase;
    type.base<AdditionalTemporaryItemBase>();
    type.field("_bone", &Self::_bone);
    type.field("_lockPositionIfThisBoneDoesNotMove", &Self::_lockPositionIfThisBoneDoesNotMove);
    type.field("_customSorting", &Self::_customSorting);
    type.field("_useBoneDrawOrderToDetermineSorting", &Self::_useBoneDrawOrderToDetermineSorting);
}

PropPlace AdditionalTemporaryItemOnCharacterBase::FindSnapTransform(const SpineCharacter& spineCharacter) const {
    return placeOn(spineCharacter, _bone);
}

Option<TovoSpineSlotSeparatorTag>
AdditionalTemporaryItemOnCharacterBase::GetCustomSortingTag(const TovoSpineConditions::Data& data,
                                                            const SpineCharacter& spineCharacter) const {
    // The bone's draw order wins when it yields a tag. When it is switched off or yields None, the
    // conditions in `_customSorting` decide.
    const auto byBone = _useBoneDrawOrderToDetermineSorting ? tagOfBone(spineCharacter) : None;
    return byBone ? byBone : firstSortingTag(_customSorting, data);
}

Option<TovoSpineSlotSeparatorTag>
AdditionalTemporaryItemOnCharacterBase::tagOfBone(const SpineCharacter& spineCharacter) const {
    // Only a holding bone has a record with a slot for sorting. With a utility bone the setting
    // cannot work, so it is logged and the caller falls back to the custom sorting.
    if (!_bone.ifLeft()) {
        Log::Error(format("Cannot use bone draw order to determine sorting, because bone is a skeleton utility bone. "
                          "transform: {}",
                          nameOf(_bone)));
        return None;
    }
    const SkeletonUtilityBoneHandHeldData* record = _bone.ifLeft()->boneOf(spineCharacter);
    if (!record) {
        return None;
    }

    const TovoSpineAnimation& figure = spineCharacter.characterAnimation();
    const ISeparatorSlotData* segment = nullptr;
    // Walks the slots in draw order and remembers the segment reached so far, until the bone's own
    // slot turns up. Take slots A, B, C, D and a separator that starts at C: B gets the first
    // segment's tag, while C and D get the separator's.
    for (const Rig::Slot& slot : figure.skeletonAnimation().skeleton().drawOrder()) {
        // Checked before the slot is compared, because a separator's starting slot already belongs
        // to the new segment. If several separators name the same slot, the last one counts.
        for (const SeparatorSlotData& separator : figure.subsequentSeparatorSlotDatas()) {
            if (separator.startNextSegmentFromSlotName() == slot.name) {
                segment = &separator;
            }
        }
        if (slot.name == record->slotForSorting.name()) {
            // `segment` is still null only if the bone's slot is the very first one drawn and no
            // separator starts there. In the example above that is A, which gets the tag built
            // from `true`.
            return segment ? TovoSpineSlotSeparatorTag(segment->asset()) : TovoSpineSlotSeparatorTag(true);
        }
        // Set after the first slot has been passed, so that later slots fall in the first segment
        // until a separator starts another.
        if (!segment) {
            segment = &figure.firstSeparatorSegment();
        }
    }
    // The slot is not in the current draw order, so the custom sorting decides instead.
    return None;
}

std::string AdditionalTemporaryItemOnCharacterBase::ToString() const {
    return "AdditionalTemporaryItemOnCharacter(" + nameOf(_bone) + ")";
}

void AdditionalTemporaryItemOnCharacter::describe(TypeBuilder<AdditionalTemporaryItemOnCharacter>& type) {
    type.base<AdditionalTemporaryItemOnCharacterBase>();
    type.field("_itemTemplate", &AdditionalTemporaryItemOnCharacter::_itemTemplate).notNull();
}

// The place is returned even after the error, with an empty transform and a valid scale, so the
// caller still has to handle that case.
PropPlace AdditionalTemporaryItemOnCharacter::findPlaceOrLog(const SpineCharacter& spineCharacter) const {
    const PropPlace place = FindSnapTransform(spineCharacter);
    if (!place.snapTransform) {
        Log::Error(format("Cannot find snap transform for {} in {}. "
                          "Make sure that the item has a valid bone override or snap transform set.",
                          ToString(), spineCharacter.debugName()));
    }
    return place;
}

// Empty both when no bone is set and when the figure has no transform of that name; either way the
// prop is not locked.
Handle<Transform> AdditionalTemporaryItemOnCharacter::lockTransform(const TovoSpineAnimation& figure) const {
    return _lockPositionIfThisBoneDoesNotMove ? namedTransform(figure, *_lockPositionIfThisBoneDoesNotMove) : nullptr;
}

Either<std::string, Handle<SceneObject>>
AdditionalTemporaryItemOnCharacterExternalTemplate::itemTemplateOrTransformId() const {
    // SpawnLogic asks for a prop's own template only when the PropSpawn has no
    // `existingTransformOrTemplate`, so whoever spawns this kind must set that, as takeFromBag
    // does.
    throw std::logic_error("Not implemented: this prop's template comes from its caller.");
}

void AdditionalTemporaryItemOnOtherItem::describe(TypeBuilder<AdditionalTemporaryItemOnOtherItem>& type) {
    type.base<AdditionalTemporaryItemBase>();
    type.field("_itemTemplate", &AdditionalTemporaryItemOnOtherItem::_itemTemplate).notNull();
    type.field("_transformId", &AdditionalTemporaryItemOnOtherItem::_transformId).nonEmpty();
}

// Checks the main interactions of each emotion; empty handles and emotions without such
// interactions are skipped. Errors are not merged: an id that is missing in two entries is
// reported twice.
ValidationErrors AdditionalTemporaryItemOnOtherItem::ValidateItemTransforms(
    std::span<const Handle<TovoSpineCharacterEmotion>> emotions,
    const std::function<bool(const std::string&)>& hasItemTransform) {
    ValidationErrors errors;
    for (const Handle<TovoSpineCharacterEmotion>& emotion : emotions) {
        const Entries* entries = emotion ? emotion->mainInteractionsOpt() : nullptr;
        if (!entries) {
            continue;
        }
        // Generic because the two lists hold different prop types that share only `transformId`.
        const auto check = [&](const auto& props) {
            for (const auto& prop : props) {
                if (prop && !hasItemTransform(prop->transformId())) {
                    errors.emplace_back(format("This item should have a transform with id '{}' in the `{}` emotion "
                                               "settings, but it is not present.",
                                               prop->transformId(), emotion->name()),
                                        ErrorCategory::TodoForRelease_BadSetupMightNotFullyWork);
                }
            }
        };
        for (const auto& entry : entries->animationEntries()) {
            check(entry->additionalTemporaryItemsOnItems());
            check(entry->moveExistingTransformFromItem());
        }
    }
    return errors;
}

void MoveExistingTransformFromItemData::describe(TypeBuilder<MoveExistingTransformFromItemData>& type) {
    type.base<AdditionalTemporaryItemBase>();
    type.field("_bone", &MoveExistingTransformFromItemData::_bone);
    type.field("_transformId", &MoveExistingTransformFromItemData::_transformId).nonEmpty();
}

Handle<Transform> MoveExistingTransformFromItemData::Reparent(const ITracker& tracker, Transform& movableTransform,
                                                              Transform& snapTransform) {
    TransformCopy placement;
    // Taken before the move, since this is the placement that the tracker's end restores.
    placement.TakeCopy(movableTransform);
    // Registered before `setParent` below, because the old parent has to be read while it is still
    // the parent. Handles are kept, as the part or its parent may be destroyed in the meantime.
    tracker.Track([part = Handle(movableTransform), parent = Handle(movableTransform.parent()), placement] {
        // An expired handle is not the same as an empty one. If the parent existed and is now
        // gone, the part has nowhere to return to. If there was no parent to begin with, the
        // handle is empty and the next branch puts the part back at the top of the scene.
        if (part && !parent && !parent.isEmpty()) {
            // Its item was destroyed while it was away.
            part->sceneObject().destroy();
        } else if (part) {
            // The parent comes first and the placement second, so that the change of parent cannot
            // disturb the restored values.
            part->setParent(parent.get());
            placement.GiveCopy(*part);
        }
    });
    movableTransform.setParent(&snapTransform);
    return movableTransform;
}

PropPlace MoveExistingTransformFromItemData::FindSnapTransform(const SpineCharacter& spineCharacter) const {
    return placeOn(spineCharacter, _bone);
}

std::string MoveExistingTransformFromItemData::ToString() const {
    return format("MoveExistingTransformFromItemData({}, {})", _transformId, nameOf(_bone));
}

} // namespace dv::game
