// Outlines of the catalogue's pictures and of placed objects in the room editor, and the colour that tells a dragged
// object's placement.

#include "core/reactive/zip.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/world_skeleton.h"
#include "engine/ui/ui_image.h"
#include "game/clothing/clothing_item.h"
#include "game/dragging/draggable_interface.h"
#include "game/house/room_editor_settings.h"
#include "game/motion/animation_collections.h"
#include "game/motion/fit_animations.h"
#include "game/motion/fit_with_cutouts_animation.h"
#include "game/motion/move_animations.h"
#include "game/objects/game_settings.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/room_editor/outline_helper.h"
#include "game/room_editor/paintable.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/holder_data.h"
#include "game/snapping/object_group.h"
#include "game/snapping/object_in_front.h"
#include "game/snapping/snap_types.h"
#include "game/snapping/snapper_holder.h"
#include "game/sorting/sorting_manager.h"
#include "game/touch/interactions.h"
#include "kit/scheduling/async.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {
namespace {

// Depth counts from 0 at the outlined object, so levels 0 to 25 are walked and a chain of groups
// that reaches level 26 is cut off with an error.
constexpr int MAX_DEPTH = 26;
// Skeleton echoes take the outline's colour through this property, and so do mesh materials whose
// shader declares it as a colour.
constexpr PropertyId COLOR_OVERLAY = "_ColorOverlay";
/// Interactions in which a dragged object is in a good place whatever lies below it.
constexpr int ALWAYS_LEGAL_INTERACTIONS = 295;

/// The settings of the location's room editor.
const RoomEditorSettings& settingsOf(const InteractableObjectBaseInit& init) {
    // Needs a location with a room editor, since the state is dereferenced unchecked.
    // SetupOutlineForInSceneObject returns before it gets here when there is none.
    return init.initParameters().roomEditorStateForThisLocation->settings().backing();
}

/// What the outline copies: the pictures, and the figures that `skeletons` takes when it is given.
void walkTransforms(Transform& tr, bool isRoot, std::vector<OutlineRenderer>& renderers,
                    std::vector<Handle<WorldSkeleton>>* skeletons = nullptr) {
    SceneObject& object = tr.sceneObject();
    // A nested interactable object ends the walk of its branch: visitObject reaches it by itself
    // if it is a group member or stands in front, and walking it here as well would copy its
    // pictures twice. The root is walked even when it is inactive, while an inactive plain object
    // is left out with all that lies below it.
    if (object.component<InteractableObjectHolder>()) {
        if (!isRoot) {
            return;
        }
    } else if (!object.isActiveSelf()) {
        return;
    }
    // A sprite with no picture, or with an alpha of 0.95 or less, gets no copy: at 0.9 it is
    // passed over, at 1 it is taken. Its children are walked either way.
    if (auto* sprite = object.component<SpriteRenderer>(); sprite && sprite->sprite() && sprite->color().a > 0.95f) {
        renderers.push_back(OutlineRenderer::FromA(Handle(*sprite)));
    }
    if (auto* mesh = object.component<MeshRenderer>()) {
        renderers.push_back(OutlineRenderer::FromB(Handle(*mesh)));
    }
    // `skeletons` is null when the validator walks a template, and figures are then passed over.
    if (auto* skeleton = object.component<WorldSkeleton>(); skeleton && skeletons && skeleton->isEnabled()) {
        skeletons->emplace_back(*skeleton);
    }
    for (int i = 0; i < object.childCount(); ++i) {
        walkTransforms(object.child(i).transform(), false, renderers, skeletons);
    }
}

// Goes depth first: the object's own pictures, then each group member with its own members in
// turn, then what stands in front. All of them end up in the same two lists, so one bake covers
// the whole arrangement.
void visitObject(InteractableObjectBaseInit& init, int depth, std::vector<OutlineRenderer>& renderers,
                 std::vector<Handle<WorldSkeleton>>& skeletons) {
    // Groups that contain each other would recurse without end. The limit stops that, and what was
    // collected up to there is still outlined.
    if (depth >= MAX_DEPTH) {
        Log::Error("Recursion depth exceeded for " + init.sceneObject().name() + ", probably circular reference",
                   &init);
        return;
    }
    walkTransforms(init.sceneObject().transform(), true, renderers, &skeletons);
    // The group's members, and what stands in front of it, are drawn as part of it.
    std::vector<Handle<InteractableObjectBaseInit>> members;
    // `members` outlives this block because the check on the object in front needs it. It stays
    // empty for an object without an ObjectGroup.
    if (const Handle<ObjectGroup> group = init.GetProperty<ObjectGroup>()) {
        members = group->GetAllObjects(false);
        for (const Handle<InteractableObjectBaseInit>& member : members) {
            if (member) {
                visitObject(*member, depth + 1, renderers, skeletons);
            }
        }
    }
    // A holder's object in front, when that is an object of its own, is drawn with it too. A group already counts its
    // own among its members.
    const Handle<IObjectGroup> drawnWith = init.GetProperty<IObjectGroup>();
    const Option<ObjectInFront> front = drawnWith ? drawnWith->objectInFront() : None;
    // The object in front is looked up through the resolver, which comes with the common
    // arguments. Before those exist, the outline is made without it.
    const Handle<ObjectResolver> resolver = front && init.maybeCommonArgs() ? init.maybeObjectResolver() : nullptr;
    // An object that was already visited as a member is skipped here, or its pictures would be
    // baked a second time.
    if (const Handle<InteractableObjectBaseInit> inFront = resolver ? front->GetObject(resolver) : nullptr;
        inFront && std::ranges::find(members, inFront) == members.end()) {
        visitObject(*inFront, depth + 1, renderers, skeletons);
    }
}

/// The echoes of a figure take the colour as the copies of a mesh do.
void applyColor(const std::vector<Handle<SkeletonEcho>>& echoes, Color c) {
    // The list holds handles to echoes that may be gone by the time a colour arrives, so each is
    // checked first.
    for (const Handle<SkeletonEcho>& echo : echoes) {
        if (echo) {
            echo->properties().setColor(COLOR_OVERLAY, c.withAlpha(1));
        }
    }
}

// Sprites take the colour multiplied by the helper's, channel by channel: (1, 0.5, 0) with a
// helper of (0.5, 1, 1) gives (0.5, 0.5, 0). Meshes take the colour without the helper's tint and
// keep the alpha that their overlay already had. UI images are left as they are.
void applyColor(const std::vector<OutlineRenderer>& created, Color c, Color helperColor) {
    for (const OutlineRenderer& renderer : created) {
        if (const Handle<SpriteRenderer>* sprite = renderer.ifA(); sprite && *sprite) {
            (*sprite)->setColor(
                Color(c.r * helperColor.r, c.g * helperColor.g, c.b * helperColor.b, c.a * helperColor.a));
        } else if (const Handle<MeshRenderer>* mesh = renderer.ifB(); mesh && *mesh) {
            for (const Handle<Material>& material : (*mesh)->sharedMaterials()) {
                // A mesh may use a shader that lacks the overlay or declares it as another type,
                // so the property is looked up before it is read and written.
                const Shader::Property* property = material->shader().findProperty(COLOR_OVERLAY);
                if (property && property->type() == PropertyType::Color) {
                    material->setColor(COLOR_OVERLAY, c.withAlpha(material->color(COLOR_OVERLAY).a));
                }
            }
        }
    }
}

/// Gives the copies back to their pools, or destroys them.
void release(const std::vector<OutlineRenderer>& created, const Option<kit::ObjectPool<RawImage>>& imagesPool,
             const Option<kit::ObjectPool<SpriteRenderer>>& spriteRenderersPool, bool meshesAndSprites) {
    // Images are released on every call, sprites and meshes just when `meshesAndSprites` is true.
    // A copy whose handle is empty is passed over. Images and sprites go back to a pool where one
    // is given, while meshes have none and are destroyed.
    for (const OutlineRenderer& renderer : created) {
        if (const Handle<RawImage>* image = renderer.ifC()) {
            if (!*image) {
                continue;
            }
            if (imagesPool) {
                imagesPool->release(*image);
            } else {
                (*image)->sceneObject().destroy();
            }
        } else if (!meshesAndSprites) {
            continue;
        } else if (const Handle<SpriteRenderer>* sprite = renderer.ifA()) {
            if (!*sprite) {
                continue;
            }
            if (spriteRenderersPool) {
                spriteRenderersPool->release(*sprite);
            } else {
                (*sprite)->sceneObject().destroy();
            }
        } else if (const Handle<MeshRenderer>* mesh = renderer.ifB(); mesh && *mesh) {
            (*mesh)->sceneObject().destroy();
        }
    }
}

// Depth is dropped before measuring, so a difference in z alone does not count. A distance of
// exactly the threshold is still near enough.
bool farFrom(Vector3 found, Vector2 expected) {
    return glm::distance(Vector2(found), expected) > RoomEditorSettings::SNAP_HOLDER_POSITION_THRESHOLD;
}

// Three outcomes: a failed result is illegal, a result that names no position is accepted, and one
// with a position is illegal when that lies too far from `expected`.
bool isIllegalResult(const GetFinalPositionResult& result, Vector2 expected) {
    if (result.isFailure()) {
        return true;
    }
    if (!result.position()) {
        return false;
    }
    return farFrom(*result.position(), expected);
}

/// Whether the holder's animation would put the object farther than the threshold from where it is.
bool isAnimPlacementIllegal(const IAnimation* animation, ICustomSnapperHolder& holder, ICustomSnapper& snapper,
                            InteractableObjectBaseInit& init, const IResolvedSnapTypePair& pair, Vector2 expected) {
    // This type is tested before the general case below because its GetFinalPosition takes other
    // arguments: the target data and the object's transform, with no snap parent or offset.
    if (const auto* fit = dynamic_cast<const MoveToFitColliderWithCutoutsAnimation*>(animation)) {
        const HolderData data = HolderData::CreateAndSetState(holder, snapper, init, pair, false);
        return isIllegalResult(fit->GetFinalPosition(data.targetData(), init.getTransform(), None, false), expected);
    }
    if (const auto* collection = dynamic_cast<const AnimationCollection*>(animation)) {
        // One illegal animation makes the whole collection illegal. Collections inside collections
        // are followed by the recursion, and an empty one counts as legal.
        return std::ranges::any_of(collection->animations(), [&](const Handle<IAnimation>& inner) {
            return isAnimPlacementIllegal(inner.get(), holder, snapper, init, pair, expected);
        });
    }
    // These animations are accepted without working out where they end.
    if (dynamic_cast<const MoveAnimation*>(animation) || dynamic_cast<const MoveAnimationV2*>(animation) ||
        dynamic_cast<const MoveToFitColliderAnimation*>(animation)) {
        return false;
    }
    // With no animation there is no final position to compare, so the placement is legal. A null
    // pointer gets this far because each dynamic_cast above yields null for it.
    if (!animation) {
        return false;
    }
    const HolderData data = HolderData::CreateAndSetState(holder, snapper, init, pair, false);
    // The offset and the final position below are both worked out from the snap parent. Where none
    // was resolved there is nothing to measure, and the placement is accepted.
    if (!data.resolvedSnapParent) {
        return false;
    }
    const Vector2 offset = SnapperHolder::GetSnapOffset(data, init.currentSortingData());
    return isIllegalResult(animation->GetFinalPosition(SnapParentPlace::Of(*data.resolvedSnapParent),
                                                       Vector3(offset, 0), init.getTransform(), data.targetData()),
                           expected);
}

/// What a dragged object's outline follows while its outline lives.
struct Placement {
    // The colour that outlineColor hands out. The periodic check of a dragged object writes it,
    // and each change of the drag sets it back to the selection colour.
    RxRef<Color> colorRx;
    RxRef<bool> placementIsLegalRx{true};
    // The holder that the object would snap into if it were let go now. It is filled just when
    // that snap is legal, and is empty for a fall, for other interactions and once the drag ends.
    RxRef<Handle<ICustomSnapperHolder>> willSnapToRx;
};

bool regularFallIllegal(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& args, Placement& placement,
                        Vector2 expected) {
    // An object that would fall goes into no holder. Clearing this first covers each of the
    // returns below.
    placement.willSnapToRx.setValue({});
    // Reached when no interaction settles the matter, so an object that cannot fall has nowhere to
    // go and its placement is illegal.
    if (!init.isDraggableAbleToFall()) {
        return true;
    }
    Vector2 offset = init.startOffsetForFalling();
    // A mirrored object has its offset mirrored too: with a negative x scale, (0.3, 1) becomes
    // (-0.3, 1), so the search starts from the same point of the picture.
    if (init.sceneObject().transform().localScale().x < 0) {
        offset.x = -offset.x;
    }
    const Vector2 start = Vector2(init.sceneObject().transform().position()) + offset;
    const Option<ColliderPositionPair> landing =
        args.sortingManager->TryGetFallPosition(init, {.pos = start,
                                                       .allowToRaycastForwards = false,
                                                       .ignoreCharacterSelection = false,
                                                       .includeDeactivatedSurfaces = false,
                                                       .includeDisabledSurfaceSceneObjects = true,
                                                       .goesFartherAlong = true});
    // Where the search finds no landing there is nothing to compare, and the placement is taken as
    // legal.
    if (!landing) {
        return false;
    }
    // Legal means that the object, let go here, would come to rest within the threshold of where
    // it is now. The landing's transform position is compared, not the start point with its
    // offset.
    return glm::distance(landing->fallResult.resultTransformWorldPos, expected) >
           RoomEditorSettings::SNAP_HOLDER_POSITION_THRESHOLD;
}

bool snappingIllegal(InteractableObjectBaseInit& init, const InteractionData& interaction, Placement& placement,
                     Vector2 expected) {
    const Handle<ICustomSnapper> snapper = init.GetProperty<ICustomSnapper>();
    Handle<ICustomSnapperHolder> holder;
    // Either object of the trigger may be the holder. The first one that exists, does not contain
    // the dragged object and has a holder property is taken; if neither fits, `holder` stays
    // empty.
    for (const TriggerObject* side : {&interaction.trigger.object1Init(), &interaction.trigger.object2Init()}) {
        // A thing that is a holder itself (a loaf that takes food) meets others with its own trigger: its own holder,
        // or one of what it carries, is never where it goes, and sorting it with that one would make a circle.
        if (side->init && !IsParentOf(side->init->transform(), init.transform()) &&
            (holder = side->init->GetProperty<ICustomSnapperHolder>())) {
            break;
        }
    }
    if (snapper && holder) {
        // The snap types of the two must agree on a pair. Without one, the code falls through to
        // the end, where the placement is legal and no holder is named.
        if (const Option<IResolvedSnapTypePair> pair = SnapTypes::TryInteractSnapTypes(*holder, *snapper)) {
            const Handle<IAnimation> custom = pair->customSnapAnimation();
            const auto plainHolder = holder.as<SnapperHolder>();
            // The pair's own animation comes before the holder's. A holder that is not a
            // SnapperHolder, and whose pair brings no animation, leaves this null, which counts as
            // legal.
            const IAnimation* animation =
                custom ? custom.get() : (plainHolder ? plainHolder->snapAnimation().get() : nullptr);
            const bool illegal = isAnimPlacementIllegal(animation, *holder, *snapper, init, *pair, expected);
            // An illegal snap publishes an empty handle, so the object is not sorted with a holder
            // that would move it away.
            placement.willSnapToRx.setValue(illegal ? Handle<ICustomSnapperHolder>() : holder);
            return illegal;
        }
    }
    placement.willSnapToRx.setValue({});
    return false;
}

bool placementIllegal(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& args, Placement& placement,
                      Vector2 expected) {
    const Handle<Interactions>& interactions = args.interactedObjects;
    // Without the interactions, or without an active one for this object, the fall below decides.
    if (const Option<InteractionData> interaction =
            interactions ? interactions->GetActiveInteraction(Handle(init)) : None) {
        const int type = static_cast<int>(interaction->resolvedInteractions.type);
        // The type is a set of bits. Snapping is tested first, so a type that also has one of the
        // always legal bits is still judged by where the snap would put the object.
        if ((type & static_cast<int>(InteractionType::Snapping)) != 0) {
            return snappingIllegal(init, *interaction, placement, expected);
        }
        // Drops the holder that an earlier check may have left, which would otherwise keep the
        // object sorted with it.
        placement.willSnapToRx.setValue({});
        if ((type & ALWAYS_LEGAL_INTERACTIONS) != 0) {
            return false;
        }
    }
    // An interaction with none of the bits tested above is judged like no interaction at all, by
    // where the object would fall.
    return regularFallIllegal(init, args, placement, expected);
}

/// The colour of a placed object's outline: for a dragged object, whether it may stay where it is.
RxVal<Color> outlineColor(InteractableObjectBaseInit& init, const ITracker& tracker) {
    const RoomEditorSettings& settings = settingsOf(init);
    const Handle<IDraggable> draggable = init.GetProperty<IDraggable>();
    const CommonArgs args = init.maybeCommonArgs();
    // An object that cannot be dragged, or that has no common arguments yet, keeps the selection
    // colour and needs none of the checks below.
    if (!draggable || !args) {
        return RxValStatic(settings.colorOfSelectedItemInScene().Sample());
    }
    // Shared because the callbacks below and the returned colour outlive this call.
    auto placement = std::make_shared<Placement>();
    placement->colorRx.setValue(settings.colorOfSelectedItemInScene().Sample());
    const Handle<InteractableObjectBaseInit> object(init);
    const Handle<RoomEditorSettings> settingsHandle(const_cast<RoomEditorSettings&>(settings));
    // A regular item whose collision size the settings count as small is not sorted with its
    // future holder during the drag. Its colour is still worked out as for the others.
    const bool small = init.backing().surfaceCutoutsBehavior() == SurfaceCutoutsBehavior::RegularItem &&
                       args->gameSettings().globalDraggableSettings().placementOnSurfaceCutoutsSettings().IsSmallObject(
                           init.currentSortingData().collisionSize2D());
    if (!small) {
        // While it would legally snap into a holder, it is sorted with that holder.
        Zip(placement->willSnapToRx, placement->placementIsLegalRx,
            [](const Handle<ICustomSnapperHolder>& holder, bool legal) { return std::pair(holder, legal); })
            .SubscribeWithSubTracker(
                tracker,
                [object, draggable](const std::pair<Handle<ICustomSnapperHolder>, bool>& now, const ITracker& whileSo) {
                    // The list of objects to sort additionally belongs to SnapperHolder, so a
                    // holder of another kind gives an empty handle here and nothing is registered.
                    const auto holder = now.first ? now.first.as<SnapperHolder>() : Handle<SnapperHolder>();
                    if (!holder || !now.second || !object) {
                        return;
                    }
                    // Looking first keeps the object from standing in the holder's list twice, and
                    // from raising the snapping flag for an entry that is already there.
                    if (std::ranges::find(holder->objectsToSortAdditionally(), object) ==
                        holder->objectsToSortAdditionally().end()) {
                        holder->AddObjectToSortAdditionally(*object);
                        draggable->maybeIsBeingSnappedToSnapperHolder().setValue(true);
                    }
                    whileSo.Track([object, holder, draggable] {
                        // By the time this runs, the object or the holder may be gone, or the
                        // entry may have been taken out elsewhere. The flag is lowered together
                        // with the entry's removal, as it was raised with its addition.
                        if (object && holder &&
                            std::ranges::find(holder->objectsToSortAdditionally(), object) !=
                                holder->objectsToSortAdditionally().end()) {
                            holder->RemoveObjectToSortAdditionally(*object);
                            if (draggable) {
                                draggable->maybeIsBeingSnappedToSnapperHolder().setValue(false);
                            }
                        }
                    });
                });
    }
    const CommonArgs commonArgs = args;
    draggable->draggedCondition().SubscribeWithSubTracker(tracker, [placement, object, settingsHandle,
                                                                    commonArgs](const DraggedCondition& condition,
                                                                                const ITracker& whileSo) {
        if (!settingsHandle || !object) {
            return;
        }
        placement->colorRx.setValue(settingsHandle->colorOfSelectedItemInScene().Sample());
        if (!condition.isDragged) {
            // Emptying the holder at the end of the drag also ends the sorting with it, through
            // the subscription above.
            placement->willSnapToRx.setValue({});
            return;
        }
        // Checks ten times a second, and for as long as this state of the drag lasts. Each tick
        // looks again whether the object and the settings still exist.
        kit::ASync::EveryXSeconds(0.1f, whileSo).Subscribe(whileSo, [placement, object, settingsHandle, commonArgs] {
            if (!object || !settingsHandle || !commonArgs) {
                return;
            }
            // The test is whether letting go now would leave the object where it is, so its
            // present position is what the snap or the fall is measured against.
            const Vector2 expected = object->getTransform().position2D();
            // Has to be read before the next line overwrites it. If the object becomes illegal at
            // the tick at 0.3 s, the colour is still the normal one then and changes at 0.4 s.
            const bool wasLegal = placement->placementIsLegalRx.value();
            placement->placementIsLegalRx.setValue(!placementIllegal(*object, *commonArgs, *placement, expected));
            // The colour shows what the tick before found, so it changes on the second tick.
            if (wasLegal) {
                // While a holder is waiting for the object, the scene is sorted again on each such
                // tick, as the drag keeps moving the object relative to it.
                if (placement->willSnapToRx.value()) {
                    commonArgs->ScheduleSceneSort();
                }
                placement->colorRx.setValue(settingsHandle->colorOfSelectedItemInScene().Sample());
            } else {
                placement->colorRx.setValue(settingsHandle->colorOfOfIllegalPlacementOfItemInScene().Sample());
            }
        });
    });
    // Does nothing when it runs: it holds `placement`, and with it the returned colour, for as
    // long as the tracker lives.
    tracker.Track([placement] {});
    return placement->colorRx;
}

// Collects the pictures and figures, bakes copies of them, then lets the colour drive the copies
// until the tracker ends. Baking comes before the subscription because the colour callback works
// on the finished copies.
void setUp(InteractableObjectBaseInit& init, const ITracker& tracker, float zOffset, const std::string& nameSuffix,
           const Option<kit::ObjectPool<RawImage>>& imagesPool,
           const Option<kit::ObjectPool<SpriteRenderer>>& spriteRenderersPool) {
    const RoomEditorSettings& settings = settingsOf(init);
    OutlineMonoHelper* helper = settings.objectOutlineHelperTemplate().get();
    // Settings without a helper template mean no outline, and nothing is collected or tracked.
    if (!helper) {
        return;
    }
    std::vector<OutlineRenderer> renderers;
    std::vector<Handle<WorldSkeleton>> skeletons;
    visitObject(init, 0, renderers, skeletons);
    // With pooling switched off, both pools become None here. Baking and release below are given
    // the same two values, so a copy is returned to a pool just when the helper was offered that
    // pool.
    const Option<kit::ObjectPool<RawImage>> images = settings.usePooling() ? imagesPool : None;
    const Option<kit::ObjectPool<SpriteRenderer>> sprites = settings.usePooling() ? spriteRenderersPool : None;
    const std::vector<OutlineRenderer> created = helper->BakeWithRenderers(
        renderers, init.sceneObject().transform(), zOffset, nameSuffix, images, sprites, tracker);
    // Read from the template once and captured, so each later change of colour is tinted by the
    // same value.
    const Color helperColor = helper->color();
    const std::vector<Handle<SkeletonEcho>> echoes =
        helper->BakeSkeletons(skeletons, init.sceneObject().transform(), zOffset, helperColor, tracker);
    outlineColor(init, tracker).Subscribe(tracker, [created, echoes, helperColor](const Color& color) {
        applyColor(created, color, helperColor);
        applyColor(echoes, color);
    });
    tracker.Track([created, images, sprites, echoes] {
        // Passes true because the copies of an object in the scene can be sprites and meshes as
        // well as images. The echoes are not in `created` and have no pool, so they are destroyed
        // separately.
        release(created, images, sprites, true);
        for (const Handle<SkeletonEcho>& echo : echoes) {
            if (echo) {
                echo->sceneObject().destroy();
            }
        }
    });
}

} // namespace

// A catalogue picture gets copies with no offset in depth and no colour subscription, so they keep
// the look that the helper bakes.
void RoomEditorSettings::SetupOutlineForUiObject(RawImage& img, const ITracker& tracker, const std::string& suffix,
                                                 const Option<kit::ObjectPool<RawImage>>& imagesPool) {
    const Handle<RawImage> image(img);
    const std::vector<OutlineRenderer> renderers{OutlineRenderer::FromC(image)};
    // The settings that the game has built, whichever location shows the picture.
    const RoomEditorSettings* settings = RoomEditorSettingsInit::Current();
    if (!settings || !settings->objectOutlineHelperTemplate()) {
        return;
    }
    const Option<kit::ObjectPool<RawImage>> images = settings->usePooling() ? imagesPool : None;
    const std::vector<OutlineRenderer> created = settings->objectOutlineHelperTemplate()->BakeWithRenderers(
        renderers, img.transform(), 0, suffix, images, None, tracker);
    // A UI picture's outline is made of images, so false leaves sprites and meshes out of the
    // release.
    tracker.Track([created, images] { release(created, images, None, false); });
}

void RoomEditorSettings::SetupOutlineForInSceneObject(
    InteractableObjectBaseInit& init, const ITracker& tracker, float zOffset, const std::string& nameSuffix,
    const Option<kit::ObjectPool<RawImage>>& imagesPool,
    const Option<kit::ObjectPool<SpriteRenderer>>& spriteRenderersPool) {
    // The room editor is checked first because setUp reads its settings through it unchecked.
    // Objects with a paint transmitter get no outline.
    if (!init.initParameters().roomEditorStateForThisLocation || init.HasProperty<RoomEditorPaintTransmitter>()) {
        return;
    }
    const Handle<IDraggable> draggable = init.GetProperty<IDraggable>();
    // Clothing that cannot be dragged takes the ordinary way at the end and is baked at once.
    if (draggable && init.HasProperty<SpineCharacterClothingItem>()) {
        // Clothing settles two frames after each change of its drag: its outline is baked anew then.
        const Handle<InteractableObjectBaseInit> object(init);
        draggable->draggedCondition().SubscribeWithSubTracker(tracker, [object, zOffset, nameSuffix, imagesPool,
                                                                        spriteRenderersPool](const DraggedCondition&,
                                                                                             const ITracker& whileSo) {
            // Both the wait and the outline belong to `whileSo`, the tracker of this one drag
            // state. The outline baked for one state is thus released with it, before the next
            // state's copies take its place.
            whileSo.Track(
                kit::ASync::AfterXFrames(2, [object, whileSo, zOffset, nameSuffix, imagesPool, spriteRenderersPool] {
                    // The object may have been destroyed during the two frames of waiting.
                    if (object) {
                        setUp(*object, whileSo, zOffset, nameSuffix, imagesPool, spriteRenderersPool);
                    }
                }));
        });
        // The subscription does all the baking for clothing. Going on to the call below would add
        // a second outline that lasts as long as the outer tracker.
        return;
    }
    setUp(init, tracker, zOffset, nameSuffix, imagesPool, spriteRenderersPool);
}

// Reports transforms with a z scale of zero above anything that would be outlined. It covers the
// template and the direct members of its group; figures, members of members and an object in front
// are not walked.
ValidationErrors RoomEditorSettings::ValidateRenderersForOutlines(InteractableObjectBaseInit& mockInit, Transform& tr) {
    // The validator walks the template's transforms by the rules of the outline itself.
    std::vector<OutlineRenderer> renderers;
    walkTransforms(tr, true, renderers);
    if (const Handle<ObjectGroup> group = mockInit.GetProperty<ObjectGroup>()) {
        for (const Handle<InteractableObjectBaseInit>& member : group->GetAllObjects(false)) {
            if (member) {
                walkTransforms(member->sceneObject().transform(), true, renderers);
            }
        }
    }
    ValidationErrors errors;
    for (const OutlineRenderer& renderer : renderers) {
        // The three kinds of renderer share Component as their base, which is all that the climb
        // below needs. An empty handle gives null, and the loop then does not run.
        const Component* component = renderer.Fold([](const auto& handle) -> const Component* { return handle.get(); },
                                                   [](const auto& handle) -> const Component* { return handle.get(); },
                                                   [](const auto& handle) -> const Component* { return handle.get(); });
        // Climbs from the renderer's own transform up to `tr`, which is itself not tested. A
        // member that does not lie below `tr` is followed to the top of its hierarchy.
        for (Transform* at = component ? &component->transform() : nullptr; at && at != &tr; at = at->parent()) {
            const float z = at->localScale().z;
            // Holds just for zero or next to it. With z = 0 the right side is 8 times the smallest
            // normal float, about 9.4e-38, so 0 passes; with z = 0.001 it is 1e-9, so a thin but
            // real scale is not reported.
            if (std::abs(z) < std::max(0.000001f * std::abs(z), 8 * std::numeric_limits<float>::min())) {
                // Adds one error for each pair of renderer and flattened transform, so two
                // pictures under the same flat parent give two errors.
                errors.push_back(CustomErrorWithRef(
                    format("Renderer {} has parent {} with zero z scale, which will cause outline to render at wrong "
                           "position. ",
                           component->sceneObject().path(), at->sceneObject().path()) +
                        "Consider not using zero z scale.",
                    SceneObjectErrorRef{Handle(at->sceneObject()), ""},
                    ErrorCategory::TodoForRelease_MightCauseVisualBugs));
            }
        }
    }
    return errors;
}

} // namespace dv::game
