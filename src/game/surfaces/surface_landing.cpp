// What may land on a surface, and where, between the furniture that stands on it.

#include "core/collections/pooled.h"
#include "core/geometry/boxes.h"
#include "core/values/unmatched_case.h"
#include "engine/collision/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/skeleton/bone_link.h"
#include "engine/skeleton/world_skeleton.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/camera/panel_in_sight.h"
#include "game/clickables/clickable_part.h"
#include "game/culling/object_culling_manager.h"
#include "game/dragging/draggable_interface.h"
#include "game/drawer/character_selection.h"
#include "game/floors/floor.h"
#include "game/floors/floor_manager.h"
#include "game/hud/emotions_menu_hooks.h"
#include "game/hud/ui_manager.h"
#include "game/objects/game_settings.h"
#include "game/objects/init_parameters.h"
#include "game/room_editor/room_editor_state.h"
#include "game/snapping/character_snap_types.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/default_snap_types.h"
#include "game/snapping/object_group.h"
#include "game/snapping/object_queries.h"
#include "game/snapping/snapping.h"
#include "game/snapping/visit.h"
#include "game/sorting/drawn_cover.h"
#include "game/sorting/sorting_manager.h"
#include "game/sorting/sorting_position.h"
#include "game/sorting/surface_outline.h"
#include "game/surfaces/brought_cutouts.h"
#include "game/surfaces/surface.h"
#include "game/transporter/transport_vehicle.h"
#include "game/transporter/transporter.h"
#include "kit/buttons/ui_button.h"
#include "kit/transforms/hierarchy.h"

#include <array>
#include <cmath>
#include <functional>
#include <set>

namespace dv::game {

namespace {

using Behavior = SurfaceCutoutsBehavior;

/// How far beyond a surface's ends things still make cut-outs on it.
constexpr float CUTOUT_WINDOW_MARGIN = 3;
/// A surface that is further to the side than this continues the one that is landed on.
constexpr float NEIGHBOUR_DISTANCE = 1;
/// How much of a thing must stay in sight beside or above what stands in front of it.
constexpr float VISIBLE_PART = 0.5f;
constexpr float WIDTH_TOLERANCE = 0.1f;
constexpr float THINNEST_CUTOUT = 0.01f;
/// Footprints that overlap by less than this stand side by side.
constexpr float OVERLAP_TOLERANCE = 0.001f;
/// A surface shallower than this, such as a shelf, holds its things in a row, where none stands behind another.
constexpr float ROW_DEPTH = 0.5f;
/// A thing that the cut-outs would move by less than this already stands clear of them.
constexpr float STILL_IN_PLACE = 0.01f;

bool isFurniture(Behavior behavior) {
    return behavior == Behavior::ItemsLikeBigFurniture || behavior == Behavior::ItemsLikeSmallAppliences;
}

/// The neighbours, built of sprites, are people too, though they are placed among other things as small things are.
bool isPerson(const InteractableObjectBaseInit& init) {
    return init.backing().surfaceCutoutsBehavior() == Behavior::ItemsLikeCharacter || init.isCharacter();
}

/// Whether a renderer of `object` or of what lies under it, as far as `inactive` looks, is one that `shows`. The walk
/// ends at the first such renderer: a person is made of many parts, and what lies near a landing is asked about
/// again for each surface that the fall meets.
template <class Shows>
bool anyRendererIn(const engine::SceneObject& object, engine::Inactive inactive, const Shows& shows) {
    const auto walk = [&](const auto& self, const engine::SceneObject& at) -> bool {
        for (const Owned<engine::Component>& component : at.allComponents()) {
            const auto* renderer = rememberedCast<engine::Renderer>(component.get());
            if (renderer && shows(*renderer)) {
                return true;
            }
        }
        for (int i = 0; i < at.childCount(); ++i) {
            const engine::SceneObject& child = at.child(i);
            // As the engine's own searches count a part: outside a scene by its own switch alone.
            const bool counts = inactive == engine::Inactive::Include ||
                                (object.scene() ? child.isActiveInHierarchy() : child.isActiveSelf());
            if (counts && self(self, child)) {
                return true;
            }
        }
        return false;
    };
    return walk(walk, object);
}

/// Whether anything of it is drawn: a spot that only the room editor shows lies on the floor unseen.
bool isDrawn(const InteractableObjectBaseInit& init) {
    return anyRendererIn(init.sceneObject(), engine::Inactive::Skip,
                         [](const engine::Renderer& renderer) { return renderer.isEnabled(); });
}

/// Whether anything of it would be drawn once it is switched on, as it is with its floor or as the view comes near.
bool isDrawnWhenOn(const InteractableObjectBaseInit& init) {
    const engine::SceneObject& object = init.sceneObject();
    if (object.isActiveInHierarchy()) {
        return isDrawn(init);
    }
    const auto isShownWithIt = [&object](const engine::Renderer& renderer) {
        for (const engine::SceneObject* part = &renderer.sceneObject(); part && part != &object;
             part = part->parent()) {
            if (!part->isActiveSelf()) {
                return false;
            }
        }
        return renderer.isEnabled();
    };
    return anyRendererIn(object, engine::Inactive::Include, isShownWithIt);
}

/// Whether `lying` is drawn whenever the place `at`, the surface where a thing lands, is shown: it is on, or it is in
/// the world though not drawn, as the culling tells, up to what holds both of them. A floor that is hidden, as while
/// the character editor is open, switches off all that it holds, and the view far along a floor what lies there; what
/// lies there is seen as it is once the floor shows there. A truck that drove in meanwhile saw nothing of itself or of
/// what lay there, left a lounger mostly behind its body, and put it out only as the location next opened, as if it
/// had moved across the restart.
bool isOnWhereItLies(const InteractableObjectBaseInit& lying, const engine::SceneObject& at) {
    const engine::SceneObject& object = lying.sceneObject();
    if (object.isActiveInHierarchy()) {
        return true;
    }
    const CommonArgs commonArgs = lying.maybeCommonArgs();
    const ObjectCullingManager* culling = commonArgs ? commonArgs->initParameters->objectCullingManager.get() : nullptr;
    if (!culling) {
        return false;
    }
    const auto holdsThePlace = [&at](const engine::SceneObject* holder) {
        for (const engine::SceneObject* up = &at; up; up = up->parent()) {
            if (up == holder) {
                return true;
            }
        }
        return false;
    };
    const engine::SceneObject* both = &object;
    while (both && !holdsThePlace(both)) {
        both = both->parent();
    }
    return culling->IsOffOnlyOutOfView(lying, both);
}

/// How far a thing that is listed there still has to go before its fall ends. Things let go at one moment, as the
/// slices that a loaf bursts into, are listed one after another within the frame, and each that comes after is placed
/// by those before it: seen where they still hung in the air, they left the places where they were to lie free, and
/// two slices came down on one spot beside the plate, one over the other.
Vector2 stillToFall(const InteractableObjectBaseInit& lying) {
    const auto draggable = lying.GetProperty<IDraggable>();
    const Option<Vector2> end = draggable ? draggable->fallEnd() : None;
    return end ? *end - XY(draggable->GetTransform().position()) : Vector2();
}

/// Where the pivot of a thing that is listed there stands once its fall is over.
Vector2 restingPlaceOf(const InteractableObjectBaseInit& lying) {
    return lying.position2D() + stillToFall(lying);
}

/// The stretch behind a bigger thing, furniture or a person, where a smaller thing of `size` would be hidden: up to
/// where it would show less than `VISIBLE_PART` above the other's top, and out to where it would show less than that
/// beside it. In the other's own frame, from its pivot. None when the smaller thing is too tall or too wide for that.
struct HiddenStretch {
    float middle;
    float width;
    float lower;
    float upper;
};

Option<HiddenStretch> hiddenBehind(const SortingData& footprint, Vector2 size) {
    const Vector2 box = footprint.collisionSize2D();
    const Vector2 center = footprint.localCollisionCenterOffset2D();
    if (box.y - footprint.bottomAreaYSize() <= size.y || box.x <= size.x - WIDTH_TOLERANCE) {
        return None;
    }
    return HiddenStretch{center.x, std::max(box.x - 2 * (size.x - VISIBLE_PART), 0.f),
                         footprint.localBottomAreaTopOffset2D().y,
                         center.y + box.y / 2 - std::max(size.y - VISIBLE_PART, 0.f)};
}

/// How far above a thing's foot the top of a box that it keeps clear in front of it may lie.
constexpr float KEPT_CLEAR_TOLERANCE = 0.01f;

/// Works out what one falling object must keep clear of.
struct CutoutCollector {
    Vector2 size;
    float depth;
    Behavior behavior;
    /// It is somebody.
    bool isSomebody;
    /// The width of its footprint.
    float ownWidth;
    bool isSmallItem;
    /// Where things count as small; none where the location's settings are not at hand yet.
    const PlacementOnSurfaceCutoutsSettings* smallness;
    /// It may not leave the location, and so does not ride in a vehicle.
    bool staysInTheLocation;
    /// Somebody lands where she and the things lying there stay in sight, on a surface with room for one to stand
    /// behind another. A thing let go there is kept in sight by the landing itself, of all that lies there together.
    bool keepsThingsInSight;
    MinMaxFloat window;
    std::vector<Cutout>& results;

    bool reachesIntoWindow(float centerX, float width) const {
        return centerX + width / 2 >= window.min && centerX - width / 2 <= window.max;
    }

    void addIfInWindow(const Cutout& cutout) const {
        const bool reaches = cutout.Fold(
            [&](const Handle<Collider>& collider) {
                return collider && reachesIntoWindow(collider->bounds().center.x, collider->bounds().size().x);
            },
            [&](const CutoutEntry& entry) { return reachesIntoWindow(entry.wp.x + entry.offset.x, entry.size.x); });
        if (reaches) {
            results.push_back(cutout);
        }
    }

    void addFor(const InteractableObjectBaseInit& lying) const {
        const SortingData& footprint = lying.currentSortingData();
        const float x =
            restingPlaceOf(lying).x + lying.transform().lossyScale().x * footprint.localCollisionCenterOffset().x;
        if (!reachesIntoWindow(x, footprint.collisionSize().x)) {
            return;
        }
        for (const Handle<Collider>& collider : lying.backing().additionalCutoutColliders()) {
            addKeptClear(lying, collider);
        }
        // A transporter spot cuts out its transporter's vehicle as well, and a truck spot its truck while it stands.
        if (const auto bringer = lying.GetProperty<IBringsCutouts>()) {
            for (const Handle<Collider>& collider : bringer->broughtCutoutColliders()) {
                results.emplace_back(collider);
            }
            for (const Handle<InteractableObjectBaseInit>& brought : bringer->broughtCutoutObjects()) {
                if (brought && brought.get() != &lying) {
                    addFor(*brought);
                }
            }
        }

        const Behavior theirs = lying.backing().surfaceCutoutsBehavior();
        // What is carried about must not vanish behind somebody's legs either, where a finger could hardly find it.
        if (isFurniture(theirs) || (behavior == Behavior::RegularItem && !isSomebody && isPerson(lying))) {
            keepFromBehind(lying);
        } else if (isFurniture(behavior) && theirs == Behavior::ItemsLikeCharacter) {
            keepFromInFrontOf(lying);
        } else if (isSomebody && isPerson(lying)) {
            keepFromBehindPerson(lying);
            keepFromBeforePerson(lying);
        } else if (keepsThingsInSight && theirs == Behavior::RegularItem && isDrawn(lying)) {
            keepThingInSight(lying);
        }
    }

    /// A box that a thing keeps clear of the floor just in front of its foot, as the hologram projector keeps clear in
    /// front of the buttons low on its front, reaches forward as far as what is carried about and falls is tall, where
    /// that is further: a plant that stood at its front edge reached up over the projector's power button and hid half
    /// of it. Standing clear of it, what falls reaches no higher than the thing's foot. Somebody, and furniture, may
    /// stand before a machine, as a child who uses it does.
    void addKeptClear(const InteractableObjectBaseInit& lying, const Handle<Collider>& collider) const {
        if (!collider) {
            return;
        }
        const Bounds box = collider->bounds();
        const float foot = lying.position2D().y;
        const float depth = box.size().y;
        if (box.max().y > foot + KEPT_CLEAR_TOLERANCE || size.y <= depth || isSomebody || isFurniture(behavior)) {
            results.emplace_back(collider);
            return;
        }
        const float flip = lying.transform().lossyScale().x < 0 ? -1.f : 1.f;
        const Vector2 patch(box.size().x, size.y);
        add(lying, patch, {(box.center.x - lying.position2D().x) * flip, box.max().y - foot - size.y / 2});
    }

    /// What is carried about and falls where a transporter's vehicle stands, which does not take it since it may not
    /// leave the location, as the workshop's wagon does not take the foosball table's ball, lands clear of the vehicle
    /// and so far in front of it that it reaches no higher than the vehicle's foot: at the foot it lay over a wheel as
    /// if it rode on it, and a finger that took the wagon there to pull it took the ball. What the vehicle takes is
    /// let go over it to ride in it, and lies before it only where it was let go below it. Somebody may stand before
    /// it.
    void keepClearOfTheVehicle(const InteractableObjectBaseInit& vehicle) const {
        if (!staysInTheLocation || isSomebody || isFurniture(behavior)) {
            return;
        }
        const SortingData& footprint = vehicle.currentSortingData();
        const Vector2 box = footprint.collisionSize2D();
        add(vehicle, box, footprint.localCollisionCenterOffset2D());
        addBand(vehicle, box.x + std::max(size.x - ownWidth, 0.f), -size.y, 0);
    }

    /// What a thing lying there covers, in its own frame: its box, the height of its top, and the front and the back
    /// of its footprint.
    struct Outline {
        Vector2 box;
        float top, front, back;
    };
    static Outline outlineOf(const InteractableObjectBaseInit& lying) {
        const SortingData& footprint = lying.currentSortingData();
        const Vector2 box = footprint.collisionSize2D();
        return {box, footprint.localCollisionCenterOffset2D().y + box.y / 2,
                footprint.localBottomAreaBottomOffset2D().y, footprint.localBottomAreaTopOffset2D().y};
    }

    /// Somebody and a thing that lies there must both stay in sight: she does not stand behind a small thing where it
    /// covers her feet, which would look as though she stood in it, nor before any thing where her body leaves less
    /// than `VISIBLE_PART` of it showing beside her, or half of it where it is narrower than that, or less than that
    /// above her. A bigger thing, such as the laundry basket, may stand before her legs, as furniture may: pushed back
    /// above its top, she would come to stand behind what stands further back, which hides her feet all the same.
    void keepThingInSight(const InteractableObjectBaseInit& thing) const {
        const auto [box, top, front, back] = outlineOf(thing);
        // Behind a small thing, her feet come to stand above its top or beside it.
        if (top > front && isSmall(box)) {
            addBand(thing, box.x, front, top);
        }
        // Before it, as far in front as her top would still cover all but too little of its height, and across where
        // her body, wider than her feet, would leave too little of it beside her.
        const Vector2 theirShown = glm::min(Vector2(VISIBLE_PART), box / 2.f);
        const float lowest = top - size.y - theirShown.y + depth;
        if (lowest < back && size.x > box.x - 2 * theirShown.x) {
            addBand(thing, std::max(size.x - box.x + 2 * theirShown.x - ownWidth, 0.f), lowest, back);
        }
    }

    /// Somebody let go before another person must leave at least half of her showing, above or beside her.
    void keepFromBeforePerson(const InteractableObjectBaseInit& person) const {
        const SortingData& footprint = person.currentSortingData();
        const float middle = footprint.localCollisionCenterOffset2D().y;
        const float front = footprint.localBottomAreaBottomOffset2D().y;
        // Her feet stand so far in front that her top is below the other's middle, or so far aside that her body
        // reaches no further in than the other's middle.
        const float lowest = middle - size.y + depth;
        if (lowest < front) {
            addBand(person, std::max(size.x - ownWidth, 0.f), lowest, front);
        }
    }

    /// A smaller thing must not vanish behind the furniture, or behind a person.
    void keepFromBehind(const InteractableObjectBaseInit& furniture) const {
        const SortingData& footprint = furniture.currentSortingData();
        if (isSmallItem) {
            add(furniture, footprint.collisionSize2D(), footprint.localCollisionCenterOffset2D());
        }
        if (const Option<HiddenStretch> hidden = hiddenBehind(footprint, size)) {
            addBand(furniture, hidden->width, hidden->lower, hidden->upper);
        }
        addBottomArea(furniture);
    }

    /// Somebody let go behind another person must show at least half of herself, above or beside her: what is let go
    /// must stay in sight, and her head, where a finger takes her, with it. Her feet keep clear of the other's.
    void keepFromBehindPerson(const InteractableObjectBaseInit& person) const {
        const SortingData& footprint = person.currentSortingData();
        const Vector2 box = footprint.collisionSize2D();
        const float highest = footprint.localCollisionCenterOffset2D().y + box.y / 2 - size.y / 2;
        const float front = footprint.localBottomAreaBottomOffset2D().y;
        // As wide as the other's body: a footprint clear of it leaves more than half of the body it carries beside her.
        if (highest > front) {
            addBand(person, box.x, front, highest);
        }
        addBottomArea(person);
    }

    /// Bigger furniture must not hide a character.
    void keepFromInFrontOf(const InteractableObjectBaseInit& character) const {
        const SortingData& footprint = character.currentSortingData();
        const Vector2 box = footprint.collisionSize2D();
        if (box.y - footprint.bottomAreaYSize() < size.y && box.x < size.x - WIDTH_TOLERANCE) {
            const float top = footprint.localBottomAreaTopOffset2D().y;
            const float height = std::max(size.y - depth - box.y + VISIBLE_PART, 0.f);
            const float width = size.x - 2 * std::max(size.x - box.x + VISIBLE_PART, 0.f);
            addBand(character, width, top - height, top);
        }
        addBottomArea(character);
    }

    /// Without the settings, every thing counts as small.
    bool isSmall(Vector2 box) const { return !smallness || smallness->IsSmallObject(box); }

    void addBand(const InteractableObjectBaseInit& lying, float width, float lower, float upper) const {
        if (width > 0 || upper > lower) {
            add(lying, glm::max(Vector2(width, upper - lower), THINNEST_CUTOUT),
                {lying.currentSortingData().localCollisionCenterOffset().x, (lower + upper) / 2});
        }
    }

    void addBottomArea(const InteractableObjectBaseInit& lying) const {
        add(lying, lying.currentSortingData().bottomArea2DSize(),
            lying.currentSortingData().localBottomAreaCenterOffset2D());
    }

    void add(const InteractableObjectBaseInit& lying, Vector2 patchSize, Vector2 offset) const {
        // Where it is to lie, though it may still be falling there.
        results.emplace_back(CutoutEntry{lying.getTransform(), restingPlaceOf(lying), patchSize, offset});
    }
};

/// A thing no larger than this either way is carried about as a child carries things, and leaves what it comes to
/// stand in front of in sight; a larger one, such as a lift, hides what stands behind it as furniture does.
constexpr float CARRIED_SIZE = 1.5f;

/// A small appliance that a child carries about in play, as the radio, is seen among things as a thing is: what is let
/// go in front of it leaves it in sight, and it lands where it leaves in sight what it comes to stand in front of and
/// is seen itself. One that only the room editor moves stands among them as furniture does. From the bookcase that the
/// empty layout took away, the radio fell onto the floor behind the seven books that fell with it, and only its handle
/// showed over them.
bool isCarriedAppliance(const InteractableObjectBaseInit& object) {
    if (object.backing().surfaceCutoutsBehavior() != Behavior::ItemsLikeSmallAppliences) {
        return false;
    }
    const Handle<IDraggable> draggable = object.GetProperty<IDraggable>();
    if (!draggable) {
        return false;
    }
    const Option<ObjectEnableDragFlags> where = draggable->roomEditorEnableDragOverride();
    return (!where || hasFlag(*where, ObjectEnableDragFlags::NonRoomEditor)) &&
           glm::all(glm::lessThanEqual(object.currentSortingData().collisionSize2D(), Vector2(CARRIED_SIZE)));
}

/// Seen among the things that lie about as one of them: a thing, or an appliance that is carried as one.
bool isSeenAsAThing(const InteractableObjectBaseInit& object) {
    return !isPerson(object) &&
           (object.backing().surfaceCutoutsBehavior() == Behavior::RegularItem || isCarriedAppliance(object));
}
/// Of what is drawn in front of a thing together, at least this share of it must show.
constexpr float SHOWN_SHARE = 0.5f;
/// A patch of about a fingertip that must show of a thing, where its middle does not, for a finger to take it.
constexpr float FINGERTIP = 0.5f;
/// The patch about a thing's middle that must show where no whole fingertip does: a finger aims there.
constexpr float MIDDLE_PATCH = 0.1f;
/// The square of somebody's head that must show: a little less than a fingertip, as the cut-outs behind furniture and
/// people leave her showing just that much beside it or above it.
constexpr float HEAD_SHOWN = 0.45f;
/// What reaches less than this far into somebody's face, at its outline, leaves it in sight: the boxes that things are
/// placed by are drawn only about as exactly.
constexpr float FACE_GRAZE = 0.05f;
/// How many things high a stack on a piece of furniture counts as the piece.
constexpr int STANDING_ON_DEPTH = 3;

/// Whether a thing with the box `box`, behind `covers`, shows enough to be seen and to be taken by a finger: at least
/// `SHOWN_SHARE` of it shows, and its middle or a fingertip's patch of it.
bool showsBehind(const MinMaxVector2& box, std::span<const MinMaxVector2> covers) {
    const Vector2 middle = (box.min + box.max) / 2.f;
    return UncoveredShare(box, covers) >= SHOWN_SHARE &&
           (IsUncovered({middle - MIDDLE_PATCH / 2, middle + MIDDLE_PATCH / 2}, covers) ||
            HasUncoveredSquare(box, covers, FINGERTIP));
}

/// Whether a finger still finds a thing with the box `box` behind `covers`: its middle shows, or a fingertip's patch,
/// or of a thing thinner than a fingertip, such as a book lying flat, a patch as high or as wide as it.
bool isTakeableBehind(const MinMaxVector2& box, std::span<const MinMaxVector2> covers) {
    const Vector2 middle = (box.min + box.max) / 2.f;
    const Vector2 size = box.max - box.min;
    return IsUncovered({middle - MIDDLE_PATCH / 2, middle + MIDDLE_PATCH / 2}, covers) ||
           HasUncoveredSquare(box, covers, std::min({FINGERTIP, size.x, size.y}));
}

/// Whether a thing with the box `box` is seen behind `covers` along a row: at least `SHOWN_SHARE` of it shows, and a
/// finger still finds it.
bool showsAlongTheRow(const MinMaxVector2& box, std::span<const MinMaxVector2> covers) {
    return UncoveredShare(box, covers) >= SHOWN_SHARE && isTakeableBehind(box, covers);
}

/// A thing of which less than this share shows is as good as wholly hidden: a rim or a corner that a child does not
/// tell for the thing.
constexpr float WHOLLY_HIDDEN_SHARE = 0.1f;

/// How much a place along a row must leave in sight.
enum class RowSight {
    /// Half of the thing and half of each thing that it stands over or behind, where a finger takes it.
    Half,
    /// Something of the thing itself, which must not vanish wholly behind what lies there.
    NotWhollyHidden,
};

MinMaxVector2 boxOf(const InteractableObjectBaseInit& init) {
    const Bounds bounds = init.currentSortingData().ToBounds(init.transform());
    return {XY(bounds.min()), XY(bounds.max())};
}

/// The box of a thing that is listed there, where it stands once its fall is over.
MinMaxVector2 restingBoxOf(const InteractableObjectBaseInit& lying) {
    const MinMaxVector2 box = boxOf(lying);
    const Vector2 by = stillToFall(lying);
    return {box.min + by, box.max + by};
}

/// Where a thing touches the ground, by which it is drawn in front of what touches it further back.
float groundOf(const InteractableObjectBaseInit& init) {
    const SortingPosition sorting = init.sortingPosition();
    return sorting.isSet ? sorting.worldPos().y : restingPlaceOf(init).y + init.localOffsetForSorting().y;
}

/// Where somebody's eyes are drawn, with the glasses that she wears over them, and the height of her mouth, in the
/// world, as she will stand once she is let go.
struct StandingFace {
    MinMaxVector2 eyes;
    float mouth;
};

/// Her face as she will stand where she lands. A finger that carries her sways her figure, turning and stretching
/// all of it about the bone of "Figure/Sway", and she blinks now and then: her face is taken as it is with the sway
/// undone and her eyes open as her figure is made, so that where she lands does not depend on how she swings or
/// whether she blinks as she is let go. None for a figure without a skeleton, eyes and a mouth.
Option<StandingFace> standingFaceOf(engine::SceneObject& object) {
    engine::SceneObject* figure = object.find("Figure");
    engine::WorldSkeleton* drawn = figure ? figure->component<engine::WorldSkeleton>() : nullptr;
    engine::SceneObject* mouthLinked = object.find("Figure/Mouth");
    engine::BoneLink* mouthLink = mouthLinked ? mouthLinked->component<engine::BoneLink>() : nullptr;
    if (!drawn || !drawn->rig() || !mouthLink) {
        return None;
    }
    const engine::Rig& rig = *drawn->rig();
    const engine::Skeleton& skeleton = drawn->skeleton();
    const Option<int> mouthBone = mouthLink->boneIndex();
    const Option<int> eyesSlot = rig.findSlot("eyes");
    if (!mouthBone || !eyesSlot) {
        return None;
    }
    std::vector<engine::BoneFrame> frames(skeleton.frames().begin(), skeleton.frames().end());
    engine::SceneObject* swaying = object.find("Figure/Sway");
    engine::BoneLink* swayLink = swaying ? swaying->component<engine::BoneLink>() : nullptr;
    if (const Option<int> sway = swayLink ? swayLink->boneIndex() : None) {
        const int parent = rig.bones()[*sway].parent;
        const engine::BonePose& now = skeleton.pose().bones[*sway];
        const engine::BonePose& made = rig.setupPose().bones[*sway];
        const engine::BoneFrame still = (parent == engine::Rig::NO_PARENT ? engine::BoneFrame() : frames[parent]) *
                                        engine::BoneFrame::of({now.position, made.rotation, made.scale});
        const engine::BoneFrame undo = still * frames[*sway].inverse();
        // A bone's parent comes before it in the rig.
        std::vector<bool> under(frames.size(), false);
        for (std::size_t bone = 0; bone < frames.size(); ++bone) {
            const int above = rig.bones()[bone].parent;
            under[bone] = static_cast<int>(bone) == *sway || (above != engine::Rig::NO_PARENT && under[above]);
            if (under[bone]) {
                frames[bone] = undo * frames[bone];
            }
        }
    }
    const Matrix4& toWorld = drawn->transform().localToWorld();
    const auto inWorld = [&](Vector2 at) { return Vector2(toWorld * Vector4(at, 0, 1)); };
    Vector2 low(INFINITY);
    Vector2 high(-INFINITY);
    const auto cover = [&](const engine::AttachmentRef& shown, int slot) {
        const engine::Rig::Slot& of = rig.slots()[slot];
        if (!shown || of.color.a == 0) {
            return;
        }
        for (const Vector2& corner : engine::SkeletonMesh::cornersOf(*shown, of.bone, frames).GetOrElse({})) {
            low = glm::min(low, inWorld(corner));
            high = glm::max(high, inWorld(corner));
        }
    };
    // The eyes as her figure is made, open, and whatever she wears over them as she wears it now.
    const int open = rig.setupPose().attachments[*eyesSlot];
    if (open != engine::Pose::NO_ATTACHMENT) {
        cover(skeleton.findAttachment(*eyesSlot, rig.slots()[*eyesSlot].attachmentNames.at(open)), *eyesSlot);
    }
    if (const Option<int> glasses = rig.findSlot("glasses")) {
        cover(skeleton.attachment(*glasses), *glasses);
    }
    if (low.x > high.x || low.y > high.y) {
        return None;
    }
    return StandingFace{{low, high}, inWorld(frames[*mouthBone].origin).y};
}

/// What lies where a thing is let go, as far as seeing goes. At a place it is seen when what would be drawn in front
/// of it there leaves it in sight all together, and, for a thing that is carried about, when it leaves each thing that
/// shows behind it in sight with all else that is drawn in front of that: things that lie apart in front of it may
/// together hide what each alone leaves.
class SightAmongLying {
public:
    /// A thing that `mindsOthers` must also leave in sight each thing that shows behind it. With `only`, that alone is
    /// minded of all that lies there. What lies there is seen as it is whenever `place`, the surface where it lands,
    /// shows.
    SightAmongLying(std::span<const Handle<Surface>> surfaces, const engine::SceneObject& place,
                    const InteractableObjectBaseInit& falling, Vector2 pivotShift, MinMaxFloat window, bool mindsOthers,
                    const InteractableObjectBaseInit* only = nullptr)
        : _shift(pivotShift), _mindsOthers(mindsOthers) {
        const SortingData& footprint = falling.currentSortingData();
        _size = footprint.collisionSize2D();
        _middle = footprint.localCollisionCenterOffset2D() * XY(falling.getTransform().GetWorldScaleForXFlipping());
        _ground = falling.localOffsetForSorting().y;
        // What stands elsewhere and is drawn among what lies there, as the wagon on its road or what the floor's
        // areas hold among what stands on the storey's ground, is in front of a thing or behind it as what lies there.
        Pooled<LyingObjects> all;
        if (only) {
            // Only looked at, never changed.
            all->push_back(Handle(const_cast<InteractableObjectBaseInit*>(only)));
        }
        for (const Handle<Surface>& surface : only ? std::span<const Handle<Surface>>() : surfaces) {
            if (surface) {
                const LyingObjects lying = surface->snappedObjects();
                all->insert(all->end(), lying.begin(), lying.end());
                surface->collectHidingElsewhere(*all);
            }
        }
        // What stands on a piece of furniture, as the television on its stand or the cactus on the chest of drawers,
        // is drawn in front of whoever stands behind the piece, as the piece itself is: it counts as the piece, at
        // the piece's ground, and so does what stands on that in turn.
        struct Found {
            Handle<InteractableObjectBaseInit> lying;
            Option<float> ground;
            int depth;
        };
        Pooled<std::vector<Found>> found;
        for (const Handle<InteractableObjectBaseInit>& lying : *all) {
            found->push_back({lying, None, 0});
        }
        std::set<Handle<InteractableObjectBaseInit>> seen;
        Pooled<std::vector<const InteractableObjectBaseInit*>> compared;
        for (std::size_t i = 0; i < found->size(); ++i) {
            const Handle<InteractableObjectBaseInit> lying = (*found)[i].lying;
            const int depth = (*found)[i].depth;
            if (!lying || !seen.insert(lying).second || lying.get() == &falling || lying->wasDestroyed() ||
                IsParentOf(&lying->transform(), &falling.transform()) ||
                IsParentOf(&falling.transform(), &lying->transform()) ||
                lying->backing().surfaceCutoutsBehavior() == Behavior::ItemsLikeCarpet ||
                !isOnWhereItLies(*lying, place) || !isDrawnWhenOn(*lying)) {
                continue;
            }
            const MinMaxVector2 box = restingBoxOf(*lying);
            if (box.max.x < window.min || box.min.x > window.max) {
                continue;
            }
            const float ground = (*found)[i].ground.GetOrElse(groundOf(*lying));
            // A heap, as clothes fallen on each other, is drawn as high as its top: what is piled on a thing that lies
            // there reaches up with it.
            MinMaxVector2 heap = box;
            if (depth == 0 && !isPerson(*lying) && !isFurniture(lying->backing().surfaceCutoutsBehavior())) {
                // What is piled on it falls with it.
                const Vector2 by = stillToFall(*lying);
                RunActionOnThisAndAllSnappedObjectsRecursive(*lying, [&](InteractableObjectBaseInit& piled) {
                    if (&piled != lying.get() && !piled.wasDestroyed() && isOnWhereItLies(piled, place) &&
                        isDrawnWhenOn(piled)) {
                        const MinMaxVector2 on = boxOf(piled);
                        heap = {glm::min(heap.min, on.min + by), glm::max(heap.max, on.max + by)};
                    }
                    return VisitResult::Continue;
                });
            }
            // A thing on a piece of furniture is minded as one lying here: the book in the television stand's niche
            // came to lie mostly behind the cactus let go before the stand, where a finger no longer took it.
            compared->push_back(lying.get());
            _lying.push_back({box,
                              ground,
                              lying->transform().position().z,
                              isSeenAsAThing(*lying),
                              depth > 0,
                              depth == 0 && isPerson(*lying),
                              heap,
                              {},
                              {}});
            _widest = std::max(_widest, heap.max.x - heap.min.x);
            if ((depth > 0 || isFurniture(lying->backing().surfaceCutoutsBehavior())) && depth < STANDING_ON_DEPTH) {
                for (const SurfaceForwarder* forwarder :
                     lying->sceneObject().componentsInChildren<SurfaceForwarder>()) {
                    const Handle<Surface> surface = forwarder->GetProperty();
                    for (const Handle<InteractableObjectBaseInit>& on :
                         surface ? surface->snappedObjects() : LyingObjects()) {
                        found->push_back({on, ground, depth + 1});
                    }
                }
            }
        }
        // Which of them is drawn in front of which is told by the order as it is once all that has come down before
        // in the frame is drawn where it lies.
        if (const CommonArgs commonArgs = falling.maybeCommonArgs();
            commonArgs && commonArgs->sortingManager && commonArgs->sortingManager->SortBeforeComparing(*compared)) {
            for (std::size_t i = 0; i < _lying.size(); ++i) {
                _lying[i].z = (*compared)[i]->transform().position().z;
            }
        }
        std::ranges::sort(_lying, {}, [](const Lying& lying) { return lying.box.min.x; });
    }

    /// What the interface lays over the world where the thing would lie, as boxes of the world: it is hidden there as
    /// by what lies in front of it.
    void coverWith(std::vector<MinMaxVector2> overlays) { _overlays = std::move(overlays); }
    /// What the buttons fixed to the screen hide for good, as boxes of the world: a thing is seen only wholly clear of
    /// them, and somebody where her head shows past them.
    void keepClearOf(std::vector<MinMaxVector2> fixed) { _fixed = std::move(fixed); }

    /// Somebody is seen where her head is: a fingertip's patch of its top shows, where a finger takes her, and her
    /// face, across her eyes as they are drawn and the glasses that she wears over them, and from there down to her
    /// mouth, where a figure has them. What stands in front of her legs may hide them, as it hides her behind the
    /// furniture up to her head, but what stands on the furniture must not cover her face: the toilet roll on the shut
    /// toilet cubicle stood over the nose and the mouth of a grandma let go high behind it, with only her hair and her
    /// eyes above it, and, where only the middles of her eyes were minded, over the rim of her glasses and an eye.
    void lookForTheHead(const InteractableObjectBaseInit& falling) {
        _byTheHead = true;
        const MinMaxVector2 box = boxOf(falling);
        const Vector2 size = box.max - box.min;
        const Option<StandingFace> standing = standingFaceOf(falling.sceneObject());
        if (!standing || size.x <= 0 || size.y <= 0) {
            return;
        }
        // As shares of her box, from its middle across and from its top down, out to the outer side of her eyes or
        // glasses on either side of her middle, as she may turn the other way once she stands.
        const float middle = (box.min.x + box.max.x) / 2;
        const float across =
            std::max(std::abs(standing->eyes.min.x - middle), std::abs(standing->eyes.max.x - middle)) / size.x;
        const MinMaxVector2 face{{-across, (box.max.y - standing->eyes.max.y) / size.y},
                                 {across, (box.max.y - standing->mouth) / size.y}};
        if (face.max.y <= 1 && face.min.y < face.max.y) {
            _face = face;
        }
    }

    /// Somebody is seen whole: as she is by the head, and besides nothing drawn in front of her covers her face nor her
    /// chest, where a figure has them, and at least half of her shows. Where a piece of furniture has come to stand
    /// over her, she steps out from behind it to such a place.
    void lookForAllOfHer(const InteractableObjectBaseInit& falling) {
        lookForTheHead(falling);
        _wholly = true;
        const engine::SceneObject* chest = falling.sceneObject().find("Figure/Body/Top");
        const MinMaxVector2 box = boxOf(falling);
        const Vector2 size = box.max - box.min;
        if (chest && size.x > 0 && size.y > 0) {
            const Vector2 at = XY(chest->transform().position());
            const Vector2 share((at.x - (box.min.x + box.max.x) / 2) / size.x, (box.max.y - at.y) / size.y);
            if (share.y >= 0 && share.y <= 1) {
                _chest = share;
            }
        }
    }

    /// Somebody who steps out by herself goes where she hides none of the toys that lie there either, nor anybody
    /// who stands there.
    void leaveTheOthersInSight() { _mindsTheOthers = true; }

    /// With its pivot at `pivot`, as it is fitted before it takes its own size again.
    bool isInSight(Vector2 pivot) const {
        const Vector2 at = pivot + _shift;
        const Vector2 middle = at + _middle;
        const MinMaxVector2 box{middle - _size / 2.f, middle + _size / 2.f};
        const float ground = at.y + _ground;
        const std::span<const Lying> near = nearTo(box);
        Pooled<std::vector<MinMaxVector2>> inFront;
        Pooled<std::vector<MinMaxVector2>> onFurnitureInFront;
        Pooled<std::vector<MinMaxVector2>> hidingHer;
        for (const Lying& other : near) {
            // What is piled on a thing is drawn in front with it: the radio that the empty layout let down behind the
            // bookcase's lowest books, with a third book lying on them, was taken for seen over the two below.
            if (overlap(other.heap, box) && other.ground <= ground) {
                inFront->push_back(other.heap);
                // Level with her, as on a bed whose foot she stands at, it is drawn behind her.
                if (other.isOnFurniture && other.ground < ground - OVERLAP_TOLERANCE) {
                    onFurnitureInFront->push_back(other.box);
                }
            }
            if (overlap(other.heap, box) && other.ground < ground - OVERLAP_TOLERANCE) {
                hidingHer->push_back(other.heap);
            }
        }
        for (const MinMaxVector2& overlay : _overlays) {
            if (overlap(overlay, box)) {
                inFront->push_back(overlay);
            }
        }
        for (const MinMaxVector2& fixed : _fixed) {
            if (overlap(fixed, box)) {
                if (!_byTheHead) {
                    return false;
                }
                inFront->push_back(fixed);
            }
        }
        if (_byTheHead) {
            const MinMaxVector2 head{{box.min.x, std::max(box.min.y, box.max.y - FINGERTIP)}, box.max};
            if (!HasUncoveredSquare(head, *inFront, HEAD_SHOWN)) {
                return false;
            }
            if (_wholly && !showsHerBody(box, middle, *hidingHer)) {
                return false;
            }
            if (_face) {
                const MinMaxVector2 face{
                    Vector2(middle.x + _face->min.x * _size.x, box.max.y - _face->max.y * _size.y) + FACE_GRAZE,
                    Vector2(middle.x + _face->max.x * _size.x, box.max.y - _face->min.y * _size.y) - FACE_GRAZE};
                if (!IsUncovered(face, *onFurnitureInFront) || (_wholly && !IsUncovered(face, *hidingHer))) {
                    return false;
                }
            }
            return !_mindsTheOthers || leavesInSight(near, box, ground, true);
        }
        if (!showsBehind(box, *inFront)) {
            return false;
        }
        return !_mindsOthers || leavesInSight(near, box, ground, false);
    }

private:
    struct Lying {
        MinMaxVector2 box;
        float ground;
        /// The depth that it is drawn at: what lies there is drawn in front of what has a greater one.
        float z;
        /// A thing, which what is let go in front of it must leave in sight; furniture and people are left to their
        /// cut-outs.
        bool mindsSight;
        /// It stands on a piece of furniture, and is drawn as exactly as its box: somebody's face must show beside it
        /// or above it.
        bool isOnFurniture;
        /// Somebody standing there.
        bool isPerson;
        /// Its box with all that is piled on it.
        MinMaxVector2 heap;
        /// What lies in front of it, and whether it is seen behind that, once asked.
        mutable std::vector<MinMaxVector2> covers;
        mutable Option<bool> isSeen;
    };

    /// Those that may overlap `box`, from the left: all that begin no further left than the widest of them would reach.
    std::span<const Lying> nearTo(const MinMaxVector2& box) const {
        const auto first = std::ranges::lower_bound(_lying, box.min.x - _widest, {},
                                                    [](const Lying& lying) { return lying.box.min.x; });
        const auto last = std::ranges::upper_bound(first, _lying.end(), box.max.x, {},
                                                   [](const Lying& lying) { return lying.box.min.x; });
        return {first, last};
    }

    /// Whether a thing with the box `box`, touching the ground at `ground`, leaves each thing that shows behind it in
    /// sight with all else that is drawn in front of that, and with `andPeople` each person too.
    bool leavesInSight(std::span<const Lying> near, const MinMaxVector2& box, float ground, bool andPeople) const {
        return std::ranges::none_of(near, [&](const Lying& behind) {
            if (!(behind.mindsSight || (andPeople && behind.isPerson)) || !overlap(behind.box, box) ||
                ground > behind.ground || !isSeenNow(behind)) {
                return false;
            }
            // Somebody behind is hidden wherever one stands in front of her: her head is wider than her box.
            if (behind.isPerson) {
                return true;
            }
            Pooled<std::vector<MinMaxVector2>> covers;
            covers->assign(behind.covers.begin(), behind.covers.end());
            covers->push_back(box);
            return !showsBehind(behind.box, *covers);
        });
    }

    bool isSeenNow(const Lying& thing) const {
        if (!thing.isSeen) {
            for (const Lying& other : nearTo(thing.box)) {
                if (&other != &thing && other.z < thing.z && overlap(other.heap, thing.box)) {
                    thing.covers.push_back(other.heap);
                }
            }
            thing.isSeen = showsBehind(thing.box, thing.covers);
        }
        return *thing.isSeen;
    }

    /// Whether at least half of her shows behind `covers`, and her chest, where her figure has one, else her middle or
    /// a fingertip's patch of her.
    bool showsHerBody(const MinMaxVector2& box, Vector2 middle, std::span<const MinMaxVector2> covers) const {
        if (!_chest) {
            return showsBehind(box, covers);
        }
        const Vector2 chest(middle.x + _chest->x * _size.x, box.max.y - _chest->y * _size.y);
        return UncoveredShare(box, covers) >= SHOWN_SHARE &&
               IsUncovered({chest - MIDDLE_PATCH / 2, chest + MIDDLE_PATCH / 2}, covers);
    }

    static bool overlap(const MinMaxVector2& a, const MinMaxVector2& b) {
        return a.min.x < b.max.x && a.max.x > b.min.x && a.min.y < b.max.y && a.max.y > b.min.y;
    }

    Vector2 _shift;
    bool _mindsOthers;
    bool _byTheHead = false;
    bool _wholly = false;
    bool _mindsTheOthers = false;
    /// Her chest, as a share of her box: across from its middle, down from its top.
    Option<Vector2> _chest;
    /// Her face, across her eyes and glasses and from their top to her mouth, as shares of her box: across from its
    /// middle, down from its top.
    Option<MinMaxVector2> _face;
    Vector2 _size;
    Vector2 _middle;
    float _ground = 0;
    /// In the order of their left sides.
    std::vector<Lying> _lying;
    float _widest = 0;
    std::vector<MinMaxVector2> _overlays;
    std::vector<MinMaxVector2> _fixed;
};

/// Where the emotions menu lies over the world now, as boxes of the world: its main button and, while it is open, its
/// strip along the bottom of the screen. What lands under them lies out of sight, where a finger only presses the
/// menu's icons, until the strip folds.
std::vector<MinMaxVector2> coveredByTheMenu(const CommonArgs& commonArgs) {
    std::vector<MinMaxVector2> boxes;
    const HudEmotionsMenu* menu =
        commonArgs && commonArgs->uiManager ? commonArgs->uiManager->maybeEmotionsMenu() : nullptr;
    if (!menu) {
        return boxes;
    }
    const Camera& camera = commonArgs->cameraController().MainCamera();
    for (const Rect& part : menu->partsOnScreen()) {
        if (part.width <= 0 || part.height <= 0) {
            continue;
        }
        const Vector2 a = XY(camera.screenToWorld(part.min()));
        const Vector2 b = XY(camera.screenToWorld(part.max()));
        boxes.push_back({glm::min(a, b), glm::max(a, b)});
    }
    return boxes;
}

} // namespace

/// What the round buttons fixed to the screen's sides hide of the world for good, as boxes of the world: each where it
/// lies with the view at the floor's end on its side, beyond which the view cannot pan to bring out what lies under
/// it, as the drawer's button at the bottom left with the view at the kitchen's end. A pot let go in the kitchen's
/// far corner came to lie mostly under the drawer's button, and a ball flung onto the bookcase's top shelf at the
/// floor's right end half under the button that goes a floor down. A button in the top middle is left out, as the
/// view brings out what lies under it by panning either way; where the view cannot pan along the floor at all, every
/// button counts where it lies. One that draws nothing, as the timers' while none runs, hides nothing. While the room
/// editor is open, which hides the HUD, the buttons count that show again in play, where they stand there: the
/// editor's view pans on past the floor's ends, to bring out what lies under the editor's parts and the buttons beside
/// them, and what was let go there came to rest under the drawer's button, or on the bookcase's top shelf under the
/// button that goes a floor down, where a finger in play found the button.
std::vector<MinMaxVector2> hiddenUnderTheFixedButtons(const CommonArgs& commonArgs) {
    std::vector<MinMaxVector2> boxes;
    if (!commonArgs || !commonArgs->uiManager || !commonArgs->floorManager) {
        return boxes;
    }
    const std::vector<Rect> buttons = commonArgs->uiManager->fixedButtonsInPlay();
    if (buttons.empty()) {
        return boxes;
    }
    CameraControllerInit& view = commonArgs->cameraController();
    const Camera& camera = view.MainCamera();
    const float viewWidth = view.ViewportTopRightWorldSpacePosition().x - view.ViewportBottomLeftWorldSpacePosition().x;
    const float now = view.transform().position().x;
    const FloorBorders& borders = commonArgs->floorManager->currentFloor().floorBorders();
    // How far the view's middle can go along the floor.
    Option<MinMaxFloat> pans;
    if (borders.leftBorder && borders.rightBorder) {
        const MinMaxFloat along{borders.leftBorder->position().x + viewWidth / 2,
                                borders.rightBorder->position().x - viewWidth / 2};
        if (along.Range() > OVERLAP_TOLERANCE) {
            pans = along;
        }
    }
    const float screenWidth = static_cast<float>(engine::screen().size().x);
    for (const Rect& rect : buttons) {
        if (rect.width <= 0 || rect.height <= 0) {
            continue;
        }
        float shift = 0;
        if (pans) {
            if (rect.center().x < screenWidth * HUD_SIDE_SHARE) {
                shift = pans->min - now;
            } else if (rect.center().x > screenWidth * (1 - HUD_SIDE_SHARE)) {
                shift = pans->max - now;
            } else {
                continue;
            }
        }
        const Vector2 a = XY(camera.screenToWorld(rect.min())) + Vector2(shift, 0);
        const Vector2 b = XY(camera.screenToWorld(rect.max())) + Vector2(shift, 0);
        boxes.push_back({glm::min(a, b), glm::max(a, b)});
    }
    return boxes;
}

namespace {

/// On a shelf or a counter, whose things stand in a row and whose cut-outs keep a thing clear only of furniture,
/// appliances and people, where a thing let go there is seen: with its pivot at a place, half of it shows past the
/// small things lying there that it would stand over, where a finger takes it, and it leaves as much of each of them
/// beside it or above it, whichever of the two is drawn in front; and it lies clear of `fixed`, what the buttons fixed
/// to the screen hide for good. A snow globe let go on the ball on the bookcase's top shelf came to lie wholly behind
/// it, and a toy let go on the full kitchen counter over what stood there. `sight` tells how much must show. Empty
/// where nothing there could hide it.
std::function<bool(Vector2)> sightAlongTheRow(const ISurface& surface, const InteractableObjectBaseInit& falling,
                                              Vector2 pivotShift, std::vector<MinMaxVector2> fixed, RowSight sight) {
    std::vector<MinMaxVector2> lying;
    std::set<const InteractableObjectBaseInit*> seen;
    const auto gather = [&](const ISurface& on) {
        for (const Handle<InteractableObjectBaseInit>& other : on.snappedObjects()) {
            if (!other || !seen.insert(other.get()).second || other.get() == &falling || other->wasDestroyed() ||
                IsParentOf(&other->transform(), &falling.transform()) ||
                IsParentOf(&falling.transform(), &other->transform()) ||
                other->backing().surfaceCutoutsBehavior() != Behavior::RegularItem || isPerson(*other) ||
                !other->sceneObject().isActiveInHierarchy() || !isDrawn(*other)) {
                continue;
            }
            lying.push_back(restingBoxOf(*other));
        }
    };
    gather(surface);
    for (const Handle<Surface>& near : surface.surfacesToConsiderForCutouts()) {
        if (near) {
            gather(*near);
        }
    }
    if (lying.empty() && fixed.empty()) {
        return {};
    }
    const SortingData& footprint = falling.currentSortingData();
    const Vector2 size = footprint.collisionSize2D();
    const Vector2 middle =
        pivotShift + footprint.localCollisionCenterOffset2D() * XY(falling.getTransform().GetWorldScaleForXFlipping());
    return [lying = std::move(lying), fixed = std::move(fixed), size, middle, sight](Vector2 pivot) {
        const Vector2 centre = pivot + middle;
        const MinMaxVector2 box{centre - size / 2.f, centre + size / 2.f};
        if (!IsUncovered(box, fixed)) {
            return false;
        }
        const std::array own{box};
        Pooled<std::vector<MinMaxVector2>> over;
        for (const MinMaxVector2& other : lying) {
            if (!IsUncovered(box, std::span(&other, 1))) {
                if (sight == RowSight::Half && !showsAlongTheRow(other, own)) {
                    return false;
                }
                over->push_back(other);
            }
        }
        return sight == RowSight::Half ? showsAlongTheRow(box, *over)
                                       : UncoveredShare(box, *over) >= WHOLLY_HIDDEN_SHARE;
    };
}

/// What gathers the cut-outs on `surface` for what is let go.
CutoutCollector collectorOn(const Surface& surface, const Droppable& droppable, std::vector<Cutout>& results) {
    const Vector2 size = droppable.size;
    const Behavior behavior = droppable.behavior;
    const CommonArgs commonArgs = surface.owner().maybeCommonArgs();
    const PlacementOnSurfaceCutoutsSettings* smallness =
        commonArgs ? &commonArgs->gameSettings().globalDraggableSettings().placementOnSurfaceCutoutsSettings()
                   : nullptr;
    const bool isSmallItem =
        behavior == Behavior::RegularItem && !droppable.isPerson && smallness && smallness->IsSmallObject(size);
    const Bounds area = surface.cachedCollider().bounds();
    return {size,
            droppable.depth,
            behavior,
            droppable.isPerson,
            droppable.footprintWidth.GetOrElse(size.x),
            isSmallItem,
            smallness,
            droppable.staysInTheLocation,
            droppable.isPerson && area.size().y >= ROW_DEPTH,
            {area.min().x - CUTOUT_WINDOW_MARGIN, area.max().x + CUTOUT_WINDOW_MARGIN},
            results};
}

bool avoidsLyingObjects(Behavior behavior) {
    switch (behavior) {
    case Behavior::RegularItem:
    case Behavior::ItemsLikeCharacter:
    case Behavior::ItemsLikeBigFurniture:
    case Behavior::ItemsLikeSmallAppliences:
        return true;
    case Behavior::ItemsLikeCarpet:
        return false;
    }
    throw UnmatchedCase(behavior);
}

/// `side` is -1 for the left and 1 for the right.
bool continuesTo(const ISurface& surface, float side) {
    return std::ranges::any_of(surface.surfacesToConsiderForCutouts(), [&](const Handle<Surface>& other) {
        return other && other->hasOwner() &&
               (other->owner().position2D().x - surface.GetInit().position2D().x) * side > NEIGHBOUR_DISTANCE &&
               !other->owner().shouldBlockInteractions();
    });
}

/// How far the object's pivot stands from the point where its fall meets a surface.
Vector2 fallOffsetOf(const InteractableObjectBaseInit& objInit) {
    return objInit.startOffsetForFalling() * XY(objInit.getTransform().GetWorldScaleForXFlipping());
}

/// The footprint by which a thing that lands is fitted at `factor`, the share of its size that it has in the finger.
/// Where it is smaller in the finger than it will lie, as one taken out of the drawer and let go before it has grown
/// back, the footprint is widened so that at the finger's size it covers what the thing will cover once it has grown,
/// hanging from the same top edge, where the landing keeps it: fitted at its size in the finger alone, it grew back
/// over what it must keep clear of, as a parked taxi's body, which put it out along the floor at the next load.
SortingData fittedAsItWillLie(const InteractableObjectBaseInit& objInit, Vector2 factor) {
    const SortingData& own = objInit.currentSortingData();
    const Vector3 lossy = objInit.transform().lossyScale();
    Vector2 grow(1);
    for (int axis = 0; axis < 2; ++axis) {
        if (factor[axis] > 0 && factor[axis] < 1) {
            grow[axis] = 1 / factor[axis];
        }
    }
    // What is scaled in depth as well is fitted at its authored size, whatever the finger does to it.
    if (grow == Vector2(1) || Approximately(lossy.y, lossy.z)) {
        return own;
    }
    const Vector2 top = own.localBottomAreaTopOffset2D();
    const auto asItWillLie = [&](Vector2 offset) { return offset * grow + top * (1.f - grow); };
    SortingData fitted = own;
    const Vector2 bottomSize = own.bottomArea2DSize() * grow;
    const Vector2 bottomCenter = asItWillLie(own.localBottomAreaCenterOffset2D());
    fitted.setCollisionSize2D(own.collisionSize2D() * grow);
    fitted.setLocalCollisionCenterOffset2D(asItWillLie(own.localCollisionCenterOffset2D()));
    fitted.setBottomAreaXSize(bottomSize.x);
    fitted.setBottomAreaYSize(bottomSize.y);
    // The bottom area is placed from the bottom edge of the box.
    const Vector2 boxBottom = fitted.localCollisionCenterOffset2D() - Vector2(0, fitted.collisionSize2D().y / 2);
    fitted.setBottomAreaOffset(bottomCenter - boxBottom - Vector2(0, bottomSize.y / 2));
    return fitted;
}

/// The stretch of the surface that a thing's footprint takes when its pivot stands at `x`, at its own size.
MinMaxFloat footprintAt(const InteractableObjectBaseInit& init, float x) {
    const float middle = x + fallOffsetOf(init).x;
    const float half = init.currentSortingData().bottomArea2DSize().x / 2;
    return {middle - half, middle + half};
}

/// The x nearest to `x` at which the pivot of `falling` puts its footprint on the surface and on no footprint of what
/// lies there, none where it finds no room. The ends are kept as the landing's own outline check keeps them.
Option<float> freePlaceBeside(const ISurface& surface, const InteractableObjectBaseInit& falling, float x) {
    std::vector<MinMaxFloat> taken;
    for (const Handle<InteractableObjectBaseInit>& lying : surface.snappedObjects()) {
        if (lying && lying.get() != &falling && !IsParentOf(&lying->transform(), &falling.transform()) &&
            lying->backing().surfaceCutoutsBehavior() != Behavior::ItemsLikeCarpet) {
            taken.push_back(footprintAt(*lying, restingPlaceOf(*lying).x));
        }
    }
    if (taken.empty()) {
        return x;
    }
    const MinMaxFloat own = footprintAt(falling, x);
    const float half = own.Range() / 2;
    const CommonArgs commonArgs = falling.maybeCommonArgs();
    const float margin = commonArgs ? commonArgs->gameSettings().globalSurfaceOffsetFromEdges() : 0;
    const Bounds area = surface.cachedCollider().bounds();
    const float lowest = area.min().x + margin + half;
    const float highest = area.max().x - margin - half;
    if (lowest > highest) {
        return None;
    }
    // The footprint's middle may stand at either end of the shelf, or beside any of the others.
    const auto isFree = [&](float middle) {
        return middle >= lowest - OVERLAP_TOLERANCE && middle <= highest + OVERLAP_TOLERANCE &&
               std::ranges::none_of(taken, [&](const MinMaxFloat& other) {
                   return middle + half > other.min + OVERLAP_TOLERANCE &&
                          middle - half < other.max - OVERLAP_TOLERANCE;
               });
    };
    const float wanted = (own.min + own.max) / 2;
    Option<float> best;
    const auto consider = [&](float middle) {
        if (isFree(middle) && (!best || std::abs(middle - wanted) < std::abs(*best - wanted))) {
            best = middle;
        }
    };
    consider(Clamp(wanted, lowest, highest));
    for (const MinMaxFloat& other : taken) {
        consider(other.min - half);
        consider(other.max + half);
    }
    return best.Map([&](float middle) { return x + middle - wanted; });
}

/// The places along a row at which a thing may be brought to its front lie this far apart.
constexpr float ROW_STEP = 0.05f;

/// Whether `person` may hide what is let go: somebody else, there and drawn, who does not carry it.
bool mayHide(const InteractableObjectBaseInit& person, const InteractableObjectBaseInit& falling) {
    return &person != &falling && !person.wasDestroyed() && isPerson(person) &&
           !IsParentOf(&person.transform(), &falling.transform()) && person.sceneObject().isActiveInHierarchy();
}

/// Of `mayHide`, also while the view has left her: she is drawn whenever the place `at` is shown (`isOnWhereItLies`).
bool mayHideWhereShown(const InteractableObjectBaseInit& person, const InteractableObjectBaseInit& falling,
                       const engine::SceneObject& at) {
    return &person != &falling && !person.wasDestroyed() && isPerson(person) &&
           !IsParentOf(&person.transform(), &falling.transform()) && isOnWhereItLies(person, at);
}

/// The piece of furniture that holds `surface`: a part of a piece, as the blanket of a bed, stands where the piece
/// stands.
const InteractableObjectBaseInit& pieceHolding(const ISurface& surface) {
    const InteractableObjectBaseInit& part = surface.GetInit();
    if (const Handle<IObjectGroup>& group = part.objectGroupData(); group && !part.IsSnappedToSurface()) {
        return group->GetInit();
    }
    return part;
}

/// The pictures of those who stand in front of the piece of furniture that holds `surface`, on what the piece stands
/// on, as boxes of the world: each of them is drawn in front of the piece and of all that lies on it, as a child
/// standing at the dining table's end is drawn in front of what lies on its top there. Her head and her hair reach
/// wider than the box that she is placed by.
std::vector<MinMaxVector2> peopleBefore(const ISurface& surface, const InteractableObjectBaseInit& falling) {
    std::vector<MinMaxVector2> boxes;
    const InteractableObjectBaseInit* piece = &pieceHolding(surface);
    const Handle<ISurface> under = piece->IsSnappedToSurface();
    if (!under) {
        return boxes;
    }
    const float ground = groundOf(*piece);
    for (const Handle<InteractableObjectBaseInit>& lying : under->snappedObjects()) {
        if (lying && lying.get() != piece && mayHide(*lying, falling) &&
            groundOf(*lying) < ground - OVERLAP_TOLERANCE) {
            AddPictureBoxesOf(lying->sceneObject(), boxes);
        }
    }
    return boxes;
}

/// The pictures of those who lie or sit in a seat of the piece of furniture that `surface` is a part of, where they
/// are drawn in front of what lies on `surface`, as boxes of the world: a child asleep in the bed is drawn in front of
/// what lies on its pillow, which her head hides, and behind what lies on its blanket.
std::vector<MinMaxVector2> peopleOnThePiece(const ISurface& surface, const InteractableObjectBaseInit& falling) {
    std::vector<MinMaxVector2> boxes;
    const InteractableObjectBaseInit& part = surface.GetInit();
    const Handle<IObjectGroup>& group = part.objectGroupData();
    ObjectGroup* const parts = group ? group->asObjectGroup() : nullptr;
    if (!parts) {
        return boxes;
    }
    std::vector<const InteractableObjectBaseInit*> seated{&part};
    for (const Handle<InteractableObjectBaseInit>& seat : parts->GetAllObjects()) {
        if (!seat || seat.get() == &part) {
            continue;
        }
        for (const Handle<ICustomSnapperHolder>& holder : seat->HasProperties<ICustomSnapperHolder>()) {
            for (const Handle<InteractableObjectBaseInit>& person : holder->TryGetSnappedInits()) {
                if (person && mayHide(*person, falling)) {
                    seated.push_back(person.get());
                }
            }
        }
    }
    if (const CommonArgs commonArgs = falling.maybeCommonArgs(); commonArgs && commonArgs->sortingManager) {
        commonArgs->sortingManager->SortBeforeComparing(seated);
    }
    // What is sorted after the part is drawn in front of it and of all that lies on it.
    const float depth = part.transform().position().z;
    for (const InteractableObjectBaseInit* person : std::span(seated).subspan(1)) {
        if (person->transform().position().z < depth) {
            AddPictureBoxesOf(person->sceneObject(), boxes);
        }
    }
    return boxes;
}

/// Where the piece of furniture that holds `surface` touches what it stands on, the furthest back that what falls past
/// the piece can come to stand, if the piece stands on anything.
Option<float> groundBeforeThePiece(const ISurface& surface) {
    const InteractableObjectBaseInit* piece = &pieceHolding(surface);
    if (!piece->IsSnappedToSurface()) {
        return None;
    }
    return groundOf(*piece);
}

/// The boxes of the parts that answer taps by themselves, as a washing machine's door, open and shut, of the furniture
/// and appliances that stand behind the piece of furniture that holds `surface`, on what the piece stands on: each is
/// drawn behind the piece and all that lies on it, so that what lies there over such a part takes the taps meant for
/// it.
std::vector<MinMaxVector2> partsBehind(const ISurface& surface, const InteractableObjectBaseInit& falling) {
    std::vector<MinMaxVector2> boxes;
    const InteractableObjectBaseInit* piece = &pieceHolding(surface);
    const Handle<ISurface> under = piece->IsSnappedToSurface();
    if (!under) {
        return boxes;
    }
    const float ground = groundOf(*piece);
    for (const Handle<InteractableObjectBaseInit>& standing : under->snappedObjects()) {
        if (!standing || standing.get() == piece || standing.get() == &falling || standing->wasDestroyed() ||
            !isFurniture(standing->backing().surfaceCutoutsBehavior()) ||
            !standing->sceneObject().isActiveInHierarchy() || groundOf(*standing) <= ground + OVERLAP_TOLERANCE) {
            continue;
        }
        for (const ClickablePart* part : standing->sceneObject().componentsInChildren<ClickablePart>()) {
            if (!part->isActiveAndEnabled()) {
                continue;
            }
            // Each of its states, open or shut, has its own colliders, and a finger must find the part in either.
            for (const Collider* collider : part->sceneObject().components<Collider>()) {
                const Bounds bounds = collider->bounds();
                boxes.push_back({XY(bounds.min()), XY(bounds.max())});
            }
        }
    }
    return boxes;
}

/// How much of a line the stretches cover together.
float coveredLength(std::vector<MinMaxFloat> stretches) {
    std::ranges::sort(stretches, {}, &MinMaxFloat::min);
    float length = 0;
    float reached = std::numeric_limits<float>::lowest();
    for (const MinMaxFloat& stretch : stretches) {
        const float from = std::max(stretch.min, reached);
        if (stretch.max > from) {
            length += stretch.max - from;
            reached = stretch.max;
        }
    }
    return length;
}

/// Whether a finger that comes down on the middle of a thing with the box `box` finds it there, clear of the edge of
/// `covers`, whose outlines reach a little past their boxes: a fingertip's patch about its middle, as far as the thing
/// reaches, lies clear of them.
bool showsItsMiddle(const MinMaxVector2& box, std::span<const MinMaxVector2> covers) {
    const Vector2 middle = (box.min + box.max) / 2.f;
    return IsUncovered({glm::max(box.min, middle - FINGERTIP / 2), glm::min(box.max, middle + FINGERTIP / 2)}, covers);
}

/// Whether a finger lets `falling` go over somebody who stands before the piece, whose pictures are `before`, and who
/// hides it where it comes down with its pivot at `pivot`: the middle of it, as it is held, lies over one of them. Such
/// a thing is not moved along the piece out from behind her: left where she hides it, the fall passes the piece and
/// brings it forward in front of her feet on what she stands on, as for anybody else it is let go over. A mitten let go
/// over the chest of a neighbour who stood before the garden's stage came down on the stage beside him instead.
bool isLetGoOverThem(const InteractableObjectBaseInit& falling, Vector2 pivot, std::span<const MinMaxVector2> before) {
    if (before.empty()) {
        return false;
    }
    const SortingData& footprint = falling.currentSortingData();
    const Vector2 centre =
        pivot + footprint.localCollisionCenterOffset2D() * XY(falling.getTransform().GetWorldScaleForXFlipping());
    const Vector2 size = footprint.collisionSize2D();
    if (showsBehind({centre - size / 2.f, centre + size / 2.f}, before)) {
        return false;
    }
    const MinMaxVector2 held = boxOf(falling);
    const Vector2 middle = (held.min + held.max) / 2.f;
    return std::ranges::any_of(before, [&](const MinMaxVector2& picture) {
        return glm::all(glm::greaterThanEqual(middle, picture.min)) &&
               glm::all(glm::lessThanEqual(middle, picture.max));
    });
}

/// How far apart the places lie, either way, at which a thing is tried on a deep surface.
constexpr float DEEP_STEP = 0.05f;

/// On a surface deep enough for things to lie behind one another, as the blanket of a bed, where a thing that a finger
/// lets go lands: where it fell, when it is seen and taken there, past what lies there and whoever stands in front of
/// the piece, and leaves what it lies in front of as much in sight, with the middle of each clear; else the place
/// nearest to that, along the surface or nearer its front, that does so. What is let go high over the blanket lands on
/// its back edge: a heart starter let go just over the germ that lay there came down wholly behind it, and a teddy
/// let go over both hid them. Where no place does that, as while somebody stands before the bed, it lands at the
/// nearest place where it is seen itself, and where none is, it stays where it fell.
void placeInSightOnDeepSurface(const ISurface& surface, const InteractableObjectBaseInit& falling, Vector2& pivot) {
    struct Lying {
        MinMaxVector2 box;
        float ground;
    };
    std::vector<Lying> lying;
    for (const Handle<InteractableObjectBaseInit>& each : surface.snappedObjects()) {
        if (!each || each.get() == &falling || IsParentOf(&each->transform(), &falling.transform()) ||
            IsParentOf(&falling.transform(), &each->transform()) ||
            each->backing().surfaceCutoutsBehavior() == Behavior::ItemsLikeCarpet || !isDrawn(*each)) {
            continue;
        }
        lying.push_back({restingBoxOf(*each), restingPlaceOf(*each).y});
    }
    if (lying.empty()) {
        return;
    }
    std::vector<MinMaxVector2> people = peopleBefore(surface, falling);
    const SortingData& footprint = falling.currentSortingData();
    const Vector2 size = footprint.collisionSize2D();
    const Vector2 offset =
        footprint.localCollisionCenterOffset2D() * XY(falling.getTransform().GetWorldScaleForXFlipping());
    const auto boxAt = [&](Vector2 at) {
        const Vector2 centre = at + offset;
        return MinMaxVector2{centre - size / 2.f, centre + size / 2.f};
    };
    if (isLetGoOverThem(falling, pivot, people)) {
        return;
    }
    const std::vector<MinMaxVector2> on = peopleOnThePiece(surface, falling);
    people.insert(people.end(), on.begin(), on.end());
    const std::vector<MinMaxVector2> fixed = hiddenUnderTheFixedButtons(falling.maybeCommonArgs());
    // What is drawn in front of a thing whose ground is at `ground`: the people, and what lies as far forward or
    // further, where a thing that lies level with it may be drawn either way.
    const auto coversAt = [&](float ground, const Lying* besides) {
        std::vector<MinMaxVector2> covers = people;
        for (const Lying& other : lying) {
            if (other.ground <= ground + OVERLAP_TOLERANCE && &other != besides) {
                covers.push_back(other.box);
            }
        }
        return covers;
    };
    const auto showsItselfAt = [&](Vector2 at) {
        const MinMaxVector2 own = boxAt(at);
        return showsBehind(own, coversAt(at.y, nullptr)) && IsUncovered(own, fixed);
    };
    const auto isSeenAt = [&](Vector2 at) {
        if (!showsItselfAt(at)) {
            return false;
        }
        const MinMaxVector2 own = boxAt(at);
        return std::ranges::all_of(lying, [&](const Lying& other) {
            if (other.ground <= at.y + OVERLAP_TOLERANCE) {
                return true;
            }
            std::vector<MinMaxVector2> covers = coversAt(other.ground - OVERLAP_TOLERANCE, &other);
            const float before = UncoveredShare(other.box, covers);
            const bool showed = showsBehind(other.box, covers);
            covers.push_back(own);
            if (!showed) {
                return UncoveredShare(other.box, covers) >= before - OVERLAP_TOLERANCE;
            }
            return showsBehind(other.box, covers) && showsItsMiddle(other.box, std::span(&own, 1));
        });
    };
    if (isSeenAt(pivot)) {
        return;
    }
    const Bounds area = surface.cachedCollider().bounds();
    const CommonArgs commonArgs = falling.maybeCommonArgs();
    const float margin = commonArgs ? commonArgs->gameSettings().globalSurfaceOffsetFromEdges() : 0;
    // The pivot's reach along the surface, with its footprint on it, and down to where it stands at the front edge.
    const MinMaxFloat own = footprintAt(falling, pivot.x);
    const float left = area.min().x + margin + (pivot.x - own.min);
    const float right = area.max().x - margin - (own.max - pivot.x);
    const float front = area.min().y - fallOffsetOf(falling).y;
    if (left > right || front > pivot.y) {
        return;
    }
    Option<Vector2> best;
    // Where none leaves all in sight, what was let go is seen first, as along a row.
    Option<Vector2> shown;
    if (showsItselfAt(pivot)) {
        shown = pivot;
    }
    const int across = static_cast<int>(std::ceil((right - left) / DEEP_STEP));
    const int forward = static_cast<int>(std::ceil((pivot.y - front) / DEEP_STEP));
    for (int row = 0; row <= forward; ++row) {
        const float y = std::max(pivot.y - static_cast<float>(row) * DEEP_STEP, front);
        for (int column = 0; column <= across; ++column) {
            const Vector2 at(std::min(left + static_cast<float>(column) * DEEP_STEP, right), y);
            const bool nearer = !shown || glm::distance(at, pivot) < glm::distance(*shown, pivot);
            if (nearer && showsItselfAt(at)) {
                shown = at;
            }
            if ((!best || glm::distance(at, pivot) < glm::distance(*best, pivot)) && isSeenAt(at)) {
                best = at;
            }
        }
    }
    if (const Option<Vector2> place = best ? best : shown) {
        pivot = *place;
    }
}

/// On a shelf or a table top whose things stand in a row and may stand over each other, the place nearest to `pivot`
/// at which a thing that is carried about leaves at least half of the width of each thing lying there in sight beside
/// it, and half of its own beside that: whichever of the two is drawn in front, the other shows, and a finger still
/// finds it, as it finds the bell on a desk. Where the row has no such place, as on a counter with a glass and a
/// blender that leave no room for a toy car between them, the thing comes to the row's front, where it is drawn in
/// front of what lies there, at the place nearest to `pivot` where that still shows enough of each to be seen and
/// taken, above it or beside it: left where the fall met the row, it could be drawn behind them, nearly wholly hidden.
/// Where no place does that either, it stands at the front where it was let go: what was let go is seen first. But
/// where somebody who lies or sits on the piece itself hides it there, as a child asleep in the bed hides its pillow,
/// the row does not take it, and it falls past: on the pillow it would lie under her head. False then.
/// `pivot` itself where nothing lies there. What a finger lets go, `isLetGo`, also lies clear of what the buttons fixed
/// to the screen hide for good, or falls past, and it leaves the things there half in sight by their boxes where it
/// can.
bool placeLeavingLyingInSight(const ISurface& surface, const InteractableObjectBaseInit& falling, Vector2& pivot,
                              bool isLetGo = false) {
    const Bounds area = surface.cachedCollider().bounds();
    if (falling.backing().surfaceCutoutsBehavior() != Behavior::RegularItem || isPerson(falling)) {
        return true;
    }
    if (area.size().y >= ROW_DEPTH) {
        if (isLetGo) {
            placeInSightOnDeepSurface(surface, falling, pivot);
        }
        return true;
    }
    const float x = pivot.x;
    const MinMaxFloat own = footprintAt(falling, x);
    const float half = own.Range() / 2;
    // The stretches where the middle of its footprint would hide more than half of a thing lying there, or be hidden
    // so by it.
    std::vector<MinMaxFloat> hiding;
    std::vector<MinMaxFloat> footprints;
    std::vector<MinMaxVector2> boxes;
    // Of each drawn thing, the boxes of those lying there that are drawn in front of it, as the surface orders them.
    std::vector<std::vector<MinMaxVector2>> drawnBefore;
    std::vector<std::pair<InteractableObjectBaseInit*, std::size_t>> drawn;
    const LyingObjects lyingThere = surface.snappedObjects();
    for (std::size_t index = 0; index < lyingThere.size(); ++index) {
        const Handle<InteractableObjectBaseInit>& lying = lyingThere[index];
        if (!lying || lying.get() == &falling || IsParentOf(&lying->transform(), &falling.transform()) ||
            IsParentOf(&falling.transform(), &lying->transform()) ||
            lying->backing().surfaceCutoutsBehavior() == Behavior::ItemsLikeCarpet) {
            continue;
        }
        const MinMaxFloat other = footprintAt(*lying, restingPlaceOf(*lying).x);
        const float reach = half + other.Range() / 2 - VISIBLE_PART * std::min(own.Range(), other.Range());
        const float middle = (other.min + other.max) / 2;
        hiding.push_back({middle - reach, middle + reach});
        footprints.push_back(other);
        if (isDrawn(*lying)) {
            boxes.push_back(restingBoxOf(*lying));
            drawn.emplace_back(lying.get(), index);
        }
    }
    const auto* ordered = dynamic_cast<const Surface*>(&surface);
    const SortingType order = ordered ? ordered->sortingType() : SortingType::YPosition;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        std::vector<MinMaxVector2>& covers = drawnBefore.emplace_back();
        for (std::size_t j = 0; j < drawn.size(); ++j) {
            if (j != i && !IsUncovered(boxes[i], std::span(&boxes[j], 1)) &&
                SortingHelpers::IsLaidOutBefore(*drawn[i].first, drawn[i].second, *drawn[j].first, drawn[j].second,
                                                order)) {
                covers.push_back(boxes[j]);
            }
        }
    }
    const std::vector<MinMaxVector2> fixed =
        isLetGo ? hiddenUnderTheFixedButtons(falling.maybeCommonArgs()) : std::vector<MinMaxVector2>();
    std::vector<MinMaxVector2> before = peopleBefore(surface, falling);
    if (isLetGo && isLetGoOverThem(falling, pivot, before)) {
        return true;
    }
    const std::vector<MinMaxVector2> on = peopleOnThePiece(surface, falling);
    before.insert(before.end(), on.begin(), on.end());
    const CommonArgs commonArgs = falling.maybeCommonArgs();
    const float margin = commonArgs ? commonArgs->gameSettings().globalSurfaceOffsetFromEdges() : 0;
    const float lowest = area.min().x + margin + half;
    const float highest = area.max().x - margin - half;
    const float wanted = (own.min + own.max) / 2;
    const SortingData& footprint = falling.currentSortingData();
    const Vector2 flip = XY(falling.getTransform().GetWorldScaleForXFlipping());
    const Vector2 size = footprint.collisionSize2D();
    const Vector2 offset = footprint.localCollisionCenterOffset2D() * flip;
    // Its box with the middle of its footprint at `middle`, its pivot at the height `y`.
    const auto boxAt = [&](float middle, float y) {
        const Vector2 centre = Vector2(x + middle - wanted, y) + offset;
        return MinMaxVector2{centre - size / 2.f, centre + size / 2.f};
    };
    // A row narrower than the thing has but one place for it, its middle, where the outline puts it whatever the
    // finger did, and where anything narrow that lies there stands too: an apple let go on the strip of counter beside
    // the sink stood exactly over the sponge there and hid it wholly. What a finger lets go there falls past where it
    // or what lies there would be all but wholly hidden, or out of a finger's reach.
    // Falling past is no remedy where it would hide them as wholly there: the lift's opening, as tall as a room, let go
    // on a shelf of toys would stand on the floor before the shelf, over the shelf and its toys alike. The row takes it
    // then, as it takes anything narrower than itself, on what it was let go over.
    if (lowest > highest) {
        const auto isSeenPast = [](const MinMaxVector2& box, std::span<const MinMaxVector2> covers) {
            return UncoveredShare(box, covers) >= WHOLLY_HIDDEN_SHARE && isTakeableBehind(box, covers);
        };
        const auto leavesThemInSight = [&](const MinMaxVector2& own) {
            return std::ranges::all_of(boxes, [&](const MinMaxVector2& box) {
                return isSeenPast(box, std::span(&own, 1)) && isSeenPast(own, std::span(&box, 1));
            });
        };
        if (!isLetGo || leavesThemInSight(boxAt(area.center.x, pivot.y))) {
            return true;
        }
        const Option<float> ground = groundBeforeThePiece(surface);
        return ground && !leavesThemInSight(boxAt(wanted, *ground - fallOffsetOf(falling).y));
    }
    // What a finger lets go leaves a part behind the piece that answers taps to a finger, as the open washing machine's
    // door behind the shoe rack, where a teddy let go over the machine sat on the rack over the door and took its taps.
    const std::vector<MinMaxVector2> parts = isLetGo ? partsBehind(surface, falling) : std::vector<MinMaxVector2>();
    const auto leavesThePartsBehind = [&](const MinMaxVector2& box) {
        const std::array own{box};
        return std::ranges::all_of(parts, [&](const MinMaxVector2& part) { return showsAlongTheRow(part, own); });
    };
    // With nothing there for it to hide or to be hidden by, it stays where it was let go, unless a button hides it
    // there for good.
    if (hiding.empty() && before.empty() && parts.empty() && IsUncovered(boxAt(wanted, pivot.y), fixed)) {
        return true;
    }
    // Whoever stands in front of the piece leaves it in sight there, with a fingertip's patch of it where a finger
    // takes it: a juice pop let go over the kitchen chair, behind the table's end where a child stood, came down on
    // the table's top wholly behind her head.
    const auto isSeenPast = [&](float middle, float y) {
        const MinMaxVector2 box = boxAt(middle, y);
        return showsBehind(box, before) && IsUncovered(box, fixed) && leavesThePartsBehind(box);
    };
    // What a finger lets go also leaves half of each thing there in sight, where a finger takes it, by the boxes that
    // they are drawn in, and shows as much of itself past them, as footprints narrower than the pictures above them may
    // stand side by side with one picture over the other: a toy dinosaur let go on the kitchen counter stood beside
    // the glass by their footprints, with the glass wholly behind it.
    const auto showsBesideEach = [&](float middle) {
        const std::array own{boxAt(middle, pivot.y)};
        return !isLetGo || std::ranges::all_of(boxes, [&](const MinMaxVector2& box) {
            return showsAlongTheRow(box, own) && showsAlongTheRow(own[0], std::span(&box, 1));
        });
    };
    // Nor does it take, together with those beside it, more than half of what lies between them: slices that came down
    // on both sides of another, each leaving it half in sight, hid all but a quarter of it between them. What already
    // shows less than half keeps what shows.
    const auto leavesEachHalfShowing = [&](float middle) {
        const MinMaxFloat placed{middle - half, middle + half};
        for (std::size_t i = 0; i < footprints.size(); ++i) {
            const MinMaxFloat& lying = footprints[i];
            const MinMaxFloat taken{std::max(placed.min, lying.min), std::min(placed.max, lying.max)};
            if (taken.Range() <= OVERLAP_TOLERANCE) {
                continue;
            }
            std::vector<MinMaxFloat> covers;
            for (std::size_t j = 0; j < footprints.size(); ++j) {
                const MinMaxFloat cover{std::max(footprints[j].min, lying.min), std::min(footprints[j].max, lying.max)};
                if (j != i && cover.Range() > 0) {
                    covers.push_back(cover);
                }
            }
            const float before = coveredLength(covers);
            covers.push_back(taken);
            if (coveredLength(covers) > std::max(VISIBLE_PART * lying.Range(), before) + OVERLAP_TOLERANCE) {
                return false;
            }
        }
        return true;
    };
    const auto isInSight = [&](float middle) {
        return middle >= lowest - OVERLAP_TOLERANCE && middle <= highest + OVERLAP_TOLERANCE &&
               leavesEachHalfShowing(middle) &&
               std::ranges::none_of(hiding,
                                    [&](const MinMaxFloat& stretch) {
                                        return middle > stretch.min + OVERLAP_TOLERANCE &&
                                               middle < stretch.max - OVERLAP_TOLERANCE;
                                    }) &&
               isSeenPast(middle, pivot.y) && showsBesideEach(middle);
    };
    Option<float> best;
    const auto consider = [&](float middle) {
        if (isInSight(middle) && (!best || std::abs(middle - wanted) < std::abs(*best - wanted))) {
            best = middle;
        }
    };
    consider(Clamp(wanted, lowest, highest));
    for (const MinMaxFloat& stretch : hiding) {
        consider(stretch.min);
        consider(stretch.max);
    }
    // Just beside each, with nothing of it covered.
    for (const MinMaxFloat& footprint : footprints) {
        consider(footprint.min - half);
        consider(footprint.max + half);
    }
    // Just clear of each who stands in front, on either side.
    const float fromMiddle = offset.x + x - wanted;
    for (const MinMaxVector2& person : before) {
        consider(person.min.x - size.x / 2 - fromMiddle);
        consider(person.max.x + size.x / 2 - fromMiddle);
    }
    // Just clear of each button, and of each thing's picture.
    for (const MinMaxVector2& button : fixed) {
        consider(button.min.x - size.x / 2 - fromMiddle);
        consider(button.max.x + size.x / 2 - fromMiddle);
    }
    for (const MinMaxVector2& box : isLetGo ? boxes : std::vector<MinMaxVector2>()) {
        consider(box.min.x - size.x / 2 - fromMiddle);
        consider(box.max.x + size.x / 2 - fromMiddle);
    }
    if (best) {
        pivot.x = x + *best - wanted;
        return true;
    }
    // At the front, as though its fall met the row at its front edge. Drawn there in front of all that lies there, it
    // leaves each thing showing enough together with what is drawn in front of that already, and takes nothing more
    // of one that shows too little without it: minded alone, a slice that came to the front beside another, which a
    // third half hid, left only a quarter of it in sight between them.
    const float front = area.min().y - fallOffsetOf(falling).y;
    // What is drawn in front of the drawn thing `i` with it at `middle` at the front.
    const auto coversWith = [&](std::size_t i, float middle) {
        std::vector<MinMaxVector2> covers = drawnBefore[i];
        covers.push_back(boxAt(middle, front));
        return covers;
    };
    // What came to the front before it stands as far forward, once the outline has lifted each onto the row's front
    // edge, and the sort may draw it either way: a knife let go over the blender, beside which an apple let go there
    // stood at the front already, was drawn behind the apple and showed only its blade. So a finger's thing shows past
    // those half of itself and its middle, where a finger aims.
    std::vector<MinMaxVector2> asFarForward;
    for (const MinMaxVector2& box : boxes) {
        if (box.min.y <= area.min().y + OutlineCut::TOLERANCE) {
            asFarForward.push_back(box);
        }
    }
    const auto showsAtTheFront = [&](float middle) {
        const MinMaxVector2 box = boxAt(middle, front);
        return !isLetGo || (showsAlongTheRow(box, asFarForward) && showsItsMiddle(box, asFarForward));
    };
    const auto leavesThemInSight = [&](float middle) {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const std::vector<MinMaxVector2> covers = coversWith(i, middle);
            if (!showsBehind(boxes[i], covers) &&
                (showsBehind(boxes[i], drawnBefore[i]) ||
                 UncoveredShare(boxes[i], covers) < UncoveredShare(boxes[i], drawnBefore[i]) - OVERLAP_TOLERANCE)) {
                return false;
            }
        }
        return isSeenPast(middle, front);
    };
    Option<float> inFront;
    const auto tryInFront = [&](float middle) {
        if ((!inFront || std::abs(middle - wanted) < std::abs(*inFront - wanted)) && leavesThemInSight(middle)) {
            inFront = middle;
        }
    };
    tryInFront(Clamp(wanted, lowest, highest));
    const int steps = static_cast<int>(std::ceil((highest - lowest) / ROW_STEP));
    for (int step = 0; step <= steps; ++step) {
        tryInFront(std::min(lowest + static_cast<float>(step) * ROW_STEP, highest));
    }
    if (!inFront && !showsBehind(boxAt(wanted, front), on)) {
        return false;
    }
    // What a finger lets go there stands at the place along the front that hides least of what lies there, so that a
    // toy let go on the full counter does not stand wholly over the toy let go there before it: the place that leaves
    // most of the thing that shows least, and where places leave as much of that, most of the thing that shows least
    // after it, and so on. A thing that is mostly hidden already, and keeps what shows of it wherever this one does not
    // reach it, shows least at all those places alike: minded alone, it left the nearest of them to be taken, where a
    // book stood over all but a quarter of a cup that a place a little further along left half in sight.
    if (!inFront && isLetGo && !boxes.empty()) {
        const auto sharesShown = [&](float middle) {
            std::vector<float> shares;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                shares.push_back(UncoveredShare(boxes[i], coversWith(i, middle)));
            }
            std::ranges::sort(shares);
            return shares;
        };
        const auto showsMore = [](const std::vector<float>& these, const std::vector<float>& those) {
            for (std::size_t i = 0; i < these.size(); ++i) {
                if (std::abs(these[i] - those[i]) > OVERLAP_TOLERANCE) {
                    return these[i] > those[i];
                }
            }
            return false;
        };
        // Of those places, the ones that leave the parts behind the piece to a finger come first.
        const auto leavesThePartsAt = [&](float middle) { return leavesThePartsBehind(boxAt(middle, front)); };
        bool partsLeft = leavesThePartsAt(Clamp(wanted, lowest, highest));
        for (int step = 0; step <= steps && !partsLeft; ++step) {
            partsLeft = leavesThePartsAt(std::min(lowest + static_cast<float>(step) * ROW_STEP, highest));
        }
        Option<float> at;
        std::vector<float> most;
        const auto tryAt = [&](float middle) {
            if (partsLeft && !leavesThePartsAt(middle)) {
                return;
            }
            std::vector<float> shown = sharesShown(middle);
            if (!at || showsMore(shown, most) ||
                (!showsMore(most, shown) && std::abs(middle - wanted) < std::abs(*at - wanted))) {
                most = std::move(shown);
                at = middle;
            }
        };
        tryAt(Clamp(wanted, lowest, highest));
        for (int step = 0; step <= steps; ++step) {
            tryAt(std::min(lowest + static_cast<float>(step) * ROW_STEP, highest));
        }
        inFront = at;
    }
    // Where what stands at the front already would be drawn over it there, it takes the nearest place along the front
    // where it shows past them, and leaves each thing there as much in sight as that place did, or half.
    if (isLetGo && !showsAtTheFront(inFront.GetOrElse(wanted))) {
        const float chosen = inFront.GetOrElse(wanted);
        const auto leavesAsMuch = [&](float middle) {
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const std::vector<MinMaxVector2> covers = coversWith(i, middle);
                if (!showsBehind(boxes[i], covers) &&
                    UncoveredShare(boxes[i], covers) <
                        UncoveredShare(boxes[i], coversWith(i, chosen)) - OVERLAP_TOLERANCE) {
                    return false;
                }
            }
            return isSeenPast(middle, front);
        };
        Option<float> seen;
        for (int step = 0; step <= steps; ++step) {
            const float middle = std::min(lowest + static_cast<float>(step) * ROW_STEP, highest);
            if ((!seen || std::abs(middle - chosen) < std::abs(*seen - chosen)) && showsAtTheFront(middle) &&
                leavesAsMuch(middle)) {
                seen = middle;
            }
        }
        if (seen) {
            inFront = seen;
        }
    }
    // Nor does the row take what a finger lets go where, at its front, it would lie under a button: it falls past, to
    // where it is seen.
    if (isLetGo && !IsUncovered(boxAt(inFront.GetOrElse(wanted), front), fixed)) {
        return false;
    }
    pivot = {x + inFront.GetOrElse(wanted) - wanted, front};
    return true;
}

/// What a transporter's vehicle draws in front of its load, such as the wagon's side and its wheels, from the bottom of
/// its own picture to the top of the highest of its pictures, when the surface is the vehicle's bed. The pictures are
/// cut to what they show, so that their boxes end where the side does.
Option<MinMaxFloat> spanOfTheVehiclesFront(const ISurface& surface) {
    const Handle<IObjectGroup>& group = surface.GetInit().objectGroupData();
    const Option<ObjectInFront> front =
        group && dynamic_cast<const TransportVehicleInit*>(&group->GetInit()) ? group->objectInFront() : None;
    const engine::SceneObject* side = front && front->transform() ? &front->transform()->sceneObject() : nullptr;
    const engine::Renderer* own = side ? side->component<engine::Renderer>() : nullptr;
    if (!own || !own->isEnabled()) {
        return None;
    }
    MinMaxFloat span{own->bounds().min().y, own->bounds().max().y};
    for (const engine::Renderer* picture : side->componentsInChildren<engine::Renderer>()) {
        if (picture->isEnabled()) {
            span.max = std::max(span.max, picture->bounds().max().y);
        }
    }
    return span;
}

/// What rides in a vehicle, other than somebody, shows at least its upper half above the vehicle's front, and stands
/// no lower than the front's bottom, below which it would show between the wheels as if it lay under the wagon: let
/// go just above the road, a bag sank so deep behind the wagon's side that only its handle showed. Somebody rides
/// standing where she was let go, with her legs behind the side; with her feet below the side's bottom the vehicle does
/// not take her, and she falls past onto the floor: a child let go low over the wagon stood on the road inside it, with
/// her shoes showing under the side between the wheels. False when the vehicle does not take it there.
bool raiseAboveTheVehiclesFront(const ISurface& surface, const InteractableObjectBaseInit& riding, Vector2& pivot) {
    const Option<MinMaxFloat> front = spanOfTheVehiclesFront(surface);
    if (!front) {
        return true;
    }
    if (isPerson(riding)) {
        return pivot.y >= front->min;
    }
    const SortingData& footprint = riding.currentSortingData();
    const float scale = riding.getTransform().GetScaleForXFlipping().y;
    const float middle = pivot.y + footprint.localCollisionCenterOffset2D().y * scale;
    const float bottom = middle - footprint.collisionSize2D().y * std::abs(scale) / 2;
    pivot.y += std::max({front->max - middle, front->min - bottom, 0.f});
    return true;
}

/// How far apart the places lie at which somebody who hides a thing on a piece before her is tried, either way, and
/// how far she steps at most.
constexpr float STEP_ASIDE = 0.02f;
constexpr float STEP_ASIDE_REACH = 1;

/// How far in front of a person's feet a thing is brought that would land behind her, and how little where the surface
/// ends closer in front of her.
constexpr float IN_FRONT_OF_FEET = 0.1f;
constexpr float MIN_IN_FRONT_OF_FEET = 0.02f;

} // namespace

bool Surface::CanSnap(InteractableObjectBaseInit& init, bool allowSnapToInactive,
                      ISizeRestrictionFitsCache& sizeRestrictionFitsCache) {
    if (!_isActive && !allowSnapToInactive) {
        return false;
    }
    if (_restrictObjectsBySize &&
        !_sizeRestriction.Fits(init, nullptr, &owner(), sizeRestrictionFitsCache, _cachedCollider.get())) {
        return false;
    }
    // The neighbours too: they are placed as small things are, but a shelf or a table that no child may stand on takes
    // no neighbour either.
    const Behavior behavior = init.backing().surfaceCutoutsBehavior();
    const bool belongsOnTheFloor =
        isPerson(init) || behavior == Behavior::ItemsLikeBigFurniture || behavior == Behavior::ItemsLikeCarpet;
    if (bans(init) || (_preventFurnitureFromSnapping && belongsOnTheFloor) || !MayHold(init)) {
        return false;
    }
    return !RidesAway(*this) || CanLeaveTheLocation(init);
}

bool Surface::MayHold(const InteractableObjectBaseInit& init) const {
    // A fixed piece of the floor that no finger moves, as a door or a machine hung on the wall, stands where the floor
    // was built with it. Its foot may lie level with a shelf or a top in front of it, as the nursery's door does with
    // the ward trolley's lower shelf, but it is not on that: listed there, it would be hidden, sorted and moved with
    // the shelf. A shelf holds one only when the piece names it as its place, as the laptop on the reception desk does.
    if (!_preventFurnitureFromSnapping || !init.objectId().as<SceneObjectId>() || init.GetProperty<IDraggable>() ||
        isPerson(init)) {
        return true;
    }
    const Handle<SurfaceForwarder>& named = init.holder().overrideSurfaceToSnapTo();
    return named && named->GetProperty().get() == this;
}

bool Surface::bans(const InteractableObjectBaseInit& init) const {
    const auto snapper = init.GetProperty<ICustomSnapper>();
    if (!snapper || _banObjectsBySnapTypes.empty()) {
        return false;
    }
    HolderTypeTables banned;
    for (const Owned<IHolderSnapType>& type : _banObjectsBySnapTypes) {
        if (const auto plain = type.handle().as<DefaultHolderType>()) {
            banned.defaultTypes.set(plain->snapType(), plain);
        } else if (const auto character = type.handle().as<CharacterHolderType>()) {
            banned.characterTypes.set(character->type(), character);
        }
    }
    return SnapTypes::TryInteractSnapTypes(banned, snapper->snapTypeTables()).isSome();
}

namespace {

/// What a fall is looked for: a thing that lands, or one that a car that has driven in puts out from behind its body,
/// or somebody who stands where a piece of furniture has come to stand and steps out from behind it. The put-out and
/// the step look at the thing as it lies, at its own size, and lay it where it goes itself.
enum class Fall {
    Landing,
    PutOut,
    SteppingOut,
};

/// Where a thing lands on the surface, as `Surface::TypicalFallForObject` tells it.
Option<PartialFallResult> fallOn(const ISurface& surface, SurfaceForwarder& surfaceForwarder, Vector2 hitPoint,
                                 InteractableObjectBaseInit& objInit, Option<Vector3> startPos,
                                 bool allowPlacingOutsideCollidersForCutouts,
                                 const InteractableObjectBaseInit* mindingOnly,
                                 std::span<const MinMaxVector2> apartFrom, bool mindsTheMenu, Fall fall);

/// Where a thing lying with its pivot at `at` falls to, looked for from there, as the put-out looks for it.
Option<Vector2> putOutFall(const ISurface& surface, SurfaceForwarder& forwarder, InteractableObjectBaseInit& thing,
                           Vector2 at, const InteractableObjectBaseInit* only = nullptr,
                           std::span<const MinMaxVector2> apart = {}) {
    return fallOn(surface, forwarder, at + fallOffsetOf(thing), thing, Vector3(at, 0), true, only, apart, false,
                  Fall::PutOut)
        .Map([](const PartialFallResult& fall) { return fall.resultTransformWorldPos; });
}

/// What `standing` never puts out from behind it: itself and what it carries, what brings cut-outs itself, carpets, and
/// a fixed piece that no finger can take, as the chair behind the Clinic's reception desk or a ward's bed that reaches
/// into where the ambulance parks, which stands where the floor was built with it, and the car parks in front of it.
/// Put out, such a piece has no fall of its own to go anywhere: the floor would list it where it does not stand.
bool isLeftWhereItLies(const InteractableObjectBaseInit& standing, const InteractableObjectBaseInit& thing) {
    return thing.wasDestroyed() || &thing == &standing || IsParentOf(&standing.transform(), &thing.transform()) ||
           thing.GetProperty<IBringsCutouts>() ||
           thing.backing().surfaceCutoutsBehavior() == Behavior::ItemsLikeCarpet || !thing.GetProperty<IDraggable>();
}

/// Whether the footprint of `thing`, with its pivot at `at`, reaches into the width of `standing`'s box.
bool reachesAcross(const InteractableObjectBaseInit& standing, const InteractableObjectBaseInit& thing, Vector2 at) {
    const MinMaxVector2 body = boxOf(standing);
    const MinMaxFloat across = footprintAt(thing, at.x);
    return across.max > body.min.x + OVERLAP_TOLERANCE && across.min < body.max.x - OVERLAP_TOLERANCE;
}

/// Whether `thing`, with its pivot at `at`, meets the floor within the height of `standing`'s box: behind the front of
/// what stands there, and no further back than its top.
bool meetsTheFloorBehind(const InteractableObjectBaseInit& standing, const InteractableObjectBaseInit& thing,
                         Vector2 at) {
    const MinMaxVector2 body = boxOf(standing);
    const float contact = at.y + fallOffsetOf(thing).y;
    return contact >= body.min.y && contact <= body.max.y;
}

/// Whether `standing`, come to stand on the surface, puts `thing` out from behind its body, where the thing lies with
/// its pivot at `at` and reaches in behind its front.
bool putsOut(const ISurface& surface, SurfaceForwarder& forwarder, const InteractableObjectBaseInit& standing,
             InteractableObjectBaseInit& thing, Vector2 at) {
    // What already stands clear of `standing`, and in sight of it, stays where it lies, however the others lie around
    // it: they may have come since, each landing where it kept this one in sight, or have been put out beside it
    // together with it, and a place looked for among them all could lie elsewhere, as it would each time that the
    // location opens with `standing` there.
    const Option<Vector2> clearOfIt = putOutFall(surface, forwarder, thing, at, &standing);
    if (clearOfIt && glm::distance(*clearOfIt, at) <= STILL_IN_PLACE) {
        return false;
    }
    // The place that the floor's cut-outs leave it nearest to where it lies. Where they leave it none, as on a floor
    // crowded beside the car, it still comes out, to where it stands clear of `standing`: left behind the car, it would
    // be out of a finger's reach for as long as the car stood there, and come out only when the location next opened
    // with the car parked, and found room.
    const Option<Vector2> fall = putOutFall(surface, forwarder, thing, at);
    return (fall && glm::distance(*fall, at) > STILL_IN_PLACE) || (!fall && clearOfIt);
}

/// Where `standing` puts `thing` out that lies with its pivot at `at`: clear of all of `standing`, and not only of its
/// foot, and of `apart`, the boxes of what it put out before it; with no room left among what lies there, minding only
/// `standing` and those, and then only `standing`. None where even that leaves it no place.
///
/// Each place must be one that `standing` leaves it in, clear of its cut-outs and in its sight, since that is how it
/// finds it when it comes to stand there again, as each time that the location opens with it there. Where nothing near
/// leaves the thing in sight among what lies there, the floor's search takes the nearest free place, which may lie
/// mostly hidden behind `standing`'s body: the next put-out would take it on from there, once what hid it elsewhere had
/// gone. Only where none of the places is one that `standing` leaves it in is the first of them taken.
Option<Vector2> placeOutFromBehind(const ISurface& surface, SurfaceForwarder& forwarder,
                                   const InteractableObjectBaseInit& standing, InteractableObjectBaseInit& thing,
                                   Vector2 at, std::span<const MinMaxVector2> apart) {
    const auto isLeftThere = [&](Vector2 place) {
        const Option<Vector2> again = putOutFall(surface, forwarder, thing, place, &standing);
        return again && glm::distance(*again, place) <= STILL_IN_PLACE;
    };
    Option<Vector2> first;
    for (const auto& [only, apartFrom] :
         {std::pair{static_cast<const InteractableObjectBaseInit*>(nullptr), apart}, std::pair{&standing, apart},
          std::pair{&standing, std::span<const MinMaxVector2>()}}) {
        const Option<Vector2> place = putOutFall(surface, forwarder, thing, at, only, apartFrom);
        if (place && isLeftThere(*place)) {
            return place;
        }
        if (!first) {
            first = place;
        }
    }
    return first;
}

/// Where `thing`, landing on the surface with its pivot at `at`, comes to lie once each car parked there, which its
/// spot lying on the surface brings, has put it out from behind its body, as the car does each time that it drives in.
Vector2 whereTheParkedLeaveIt(const ISurface& surface, SurfaceForwarder& forwarder, InteractableObjectBaseInit& thing,
                              Vector2 at) {
    for (const Handle<InteractableObjectBaseInit>& lying : surface.snappedObjects()) {
        const auto bringer = lying ? lying->GetProperty<IBringsCutouts>() : nullptr;
        for (const Handle<InteractableObjectBaseInit>& standing :
             bringer ? bringer->broughtCutoutObjects() : std::vector<Handle<InteractableObjectBaseInit>>()) {
            if (!standing || standing->wasDestroyed() || isLeftWhereItLies(*standing, thing) ||
                !reachesAcross(*standing, thing, at) || !meetsTheFloorBehind(*standing, thing, at) ||
                !putsOut(surface, forwarder, *standing, thing, at)) {
                continue;
            }
            const std::array body{boxOf(*standing)};
            at = placeOutFromBehind(surface, forwarder, *standing, thing, at, body).GetOrElse(at);
        }
    }
    return at;
}

/// What a fall onto a surface that keeps things apart by its cut-outs looks at before it looks for a place: what the
/// thing must keep clear of there, and what must stay in sight. That holds for every start that the fall is tried from
/// while nothing moves, as the search farther along the surface tries one after another.
class FallAmongCutouts {
public:
    FallAmongCutouts(const ISurface& surface, SurfaceForwarder& surfaceForwarder, InteractableObjectBaseInit& objInit,
                     bool allowPlacingOutsideCollidersForCutouts, const InteractableObjectBaseInit* mindingOnly,
                     std::span<const MinMaxVector2> apartFrom, bool mindsTheMenu, Fall fall)
        : _surface(surface), _forwarder(surfaceForwarder), _objInit(objInit), _fall(fall), _target(objInit) {
        const SortingData& footprint = objInit.currentSortingData();
        Droppable droppable{footprint.collisionSize2D(), footprint.bottomAreaYSize(),
                            objInit.backing().surfaceCutoutsBehavior(), isPerson(objInit),
                            footprint.bottomArea2DSize().x};
        droppable.staysInTheLocation = !CanLeaveTheLocation(objInit);
        droppable.object = &objInit;
        if (!mindingOnly) {
            surface.getCutoutsList()(droppable, *_cutouts);
        } else if (const auto* own = dynamic_cast<const Surface*>(&surface);
                   own && avoidsLyingObjects(droppable.behavior)) {
            collectorOn(*own, droppable, *_cutouts).addFor(*mindingOnly);
        }
        _rules = {.clampYWp = surface.clampYForCutouts(),
                  .allowOutsideLeft = allowPlacingOutsideCollidersForCutouts && continuesTo(surface, -1),
                  .allowOutsideRight = allowPlacingOutsideCollidersForCutouts && continuesTo(surface, 1)};
        if (_rules.clampYWp && objInit.backing().allowPlacingBelowScreenEdge()) {
            _rules.clampYWp->min = std::numeric_limits<float>::lowest();
        }
        // A thing that lands is fitted at the size that it has in the finger, and is about to shrink back; one that is
        // smaller there is fitted as it will lie.
        const auto draggable = fall == Fall::Landing ? objInit.GetProperty<IDraggable>() : nullptr;
        _shrinking = fallOffsetOf(objInit) * (draggable ? draggable->currentScalingFactor() - 1.f : Vector2());
        if (draggable) {
            _target.sortingData = fittedAsItWillLie(objInit, draggable->currentScalingFactor());
        }
        // A thing let go where one may stand behind another lands where it is seen among all that lies there. So does a
        // piece of furniture that the room editor moves: it may stand behind another, but not vanish behind what stands
        // in front of it, as a sofa let go high over the floor would at the floor's back, where the fall meets the
        // floor first.
        const Bounds area = surface.cachedCollider().bounds();
        const Behavior behavior = objInit.backing().surfaceCutoutsBehavior();
        const CommonArgs commonArgs = objInit.maybeCommonArgs();
        const bool isFurnitureInTheEditor =
            isFurniture(behavior) && commonArgs && commonArgs->roomEditorIsOpenRx().value();
        // Somebody let go there lands where her head is seen, among what stands there and on the furniture, which her
        // cut-outs alone do not know of. A car that puts her out looks only at itself, by its own rule.
        const bool looksForTheHead =
            isPerson(objInit) && (fall == Fall::Landing || fall == Fall::SteppingOut) && !mindingOnly;
        const bool looksForTheThing = (isSeenAsAThing(objInit) || isFurnitureInTheEditor) && !isPerson(objInit);
        if ((looksForTheThing || looksForTheHead) && area.size().y >= ROW_DEPTH) {
            const bool isCarried = isSeenAsAThing(objInit) &&
                                   glm::all(glm::lessThanEqual(footprint.collisionSize2D(), Vector2(CARRIED_SIZE)));
            _sight.emplace(surface.surfacesToConsiderForCutouts(), surface.cachedCollider().sceneObject(), objInit,
                           _shrinking,
                           MinMaxFloat{area.min().x - CUTOUT_WINDOW_MARGIN, area.max().x + CUTOUT_WINDOW_MARGIN},
                           isCarried, mindingOnly);
            if (mindsTheMenu) {
                _sight->coverWith(coveredByTheMenu(commonArgs));
                if (!isFurnitureInTheEditor) {
                    _sight->keepClearOf(hiddenUnderTheFixedButtons(commonArgs));
                }
            }
            if (fall == Fall::SteppingOut) {
                _sight->lookForAllOfHer(objInit);
            } else if (looksForTheHead) {
                _sight->lookForTheHead(objInit);
            }
            _rules.isInSight = [this](Vector2 pivot) { return _sight->isInSight(pivot); };
        }
        // A thing that a finger lets go along a row lands where it and what lies there leave each other half in sight,
        // and else at the first free place, as before. But where it would lie there under a button, or wholly behind
        // what lies there, it falls past, as onto a lower shelf or the floor before it.
        const bool mindsTheRow = mindsTheMenu && !_sight && behavior == Behavior::RegularItem && !isPerson(objInit) &&
                                 fall == Fall::Landing && !mindingOnly;
        if (mindsTheRow) {
            const std::vector<MinMaxVector2> fixed = hiddenUnderTheFixedButtons(commonArgs);
            _rules.isInSight = sightAlongTheRow(surface, objInit, _shrinking, fixed, RowSight::Half);
            _isSeenAtAllThere = sightAlongTheRow(surface, objInit, _shrinking, fixed, RowSight::NotWhollyHidden);
        }
        if (!apartFrom.empty()) {
            // Its box where its pivot would be, from where it is now.
            const MinMaxVector2 box = boxOf(objInit);
            const Vector2 from = objInit.position2D() - _shrinking;
            const auto isApart = [box, from, apartFrom](Vector2 pivot) {
                const MinMaxVector2 there{box.min + pivot - from, box.max + pivot - from};
                return std::ranges::none_of(apartFrom, [&](const MinMaxVector2& other) {
                    return other.min.x < there.max.x - OVERLAP_TOLERANCE &&
                           other.max.x > there.min.x + OVERLAP_TOLERANCE &&
                           other.min.y < there.max.y - OVERLAP_TOLERANCE &&
                           other.max.y > there.min.y + OVERLAP_TOLERANCE;
                });
            };
            _rules.isInSight = [isApart, inSight = std::move(_rules.isInSight)](Vector2 pivot) {
                return isApart(pivot) && (!inSight || inSight(pivot));
            };
        }
    }

    FallAmongCutouts(const FallAmongCutouts&) = delete;
    FallAmongCutouts& operator=(const FallAmongCutouts&) = delete;

    /// Where the thing lands with the fall looked for from `startPos`, or from where it is. Somebody who steps out
    /// from behind furniture is looked for only once.
    Option<PartialFallResult> from(Option<Vector3> startPos) {
        // Somebody whom nothing there hides stays where she stands.
        if (_fall == Fall::SteppingOut) {
            const Vector2 at = XY(startPos.GetOrElse(_objInit.position3D()));
            if (!_sight || _sight->isInSight(at)) {
                return None;
            }
            _sight->leaveTheOthersInSight();
        }
        Option<Vector2> place =
            TypicalSurfaceFallForObject(_target, _objInit.getTransform(), XY(startPos.GetOrElse(_objInit.position3D())),
                                        _surface.cachedCollider(), *_cutouts, _rules);
        if (!place || (_isSeenAtAllThere && !_isSeenAtAllThere(*place))) {
            return None;
        }
        // Where no free place near leaves her seen whole, she stays where she stands.
        if (_fall == Fall::SteppingOut && !_rules.isInSight(*place)) {
            return None;
        }
        // The search goes only so far from where the thing was let go. Where it finds no place there that leaves the
        // thing in sight, the free place that it takes instead may lie mostly hidden behind a parked truck's body,
        // where the truck keeps the floor clear: the next time that the truck drives in, as each time that the location
        // opens with it there, the floor would look around that place, find one in sight beyond it and put the thing
        // out there, as if it had moved across the restart. So the places around that one are looked at as well, as the
        // floor would look at them then.
        if (_rules.isInSight && !_rules.isInSight(*place)) {
            const Option<Vector2> seen = TypicalSurfaceFallForObject(_target, _objInit.getTransform(), *place,
                                                                     _surface.cachedCollider(), *_cutouts, _rules);
            if (seen && _rules.isInSight(*seen)) {
                place = seen;
            }
        }
        // Where no place in sight is found near it either, the free place that it takes may still reach in behind a
        // parked truck's body. It lands where the truck would put it out from there when it next drives in, as it does
        // each time that the location opens with it there, rather than move on then, as if across the restart.
        if (_fall == Fall::Landing && _rules.isInSight && !_rules.isInSight(*place)) {
            const Vector2 landed = *place + _shrinking;
            place = *place - landed + whereTheParkedLeaveIt(_surface, _forwarder, _objInit, landed);
        }
        return PartialFallResult{Handle(_forwarder), *place + _shrinking, false};
    }

private:
    const ISurface& _surface;
    SurfaceForwarder& _forwarder;
    InteractableObjectBaseInit& _objInit;
    Fall _fall;
    TargetData _target;
    Pooled<std::vector<Cutout>> _cutouts;
    PlacementRules _rules;
    Vector2 _shrinking;
    Option<SightAmongLying> _sight;
    std::function<bool(Vector2)> _isSeenAtAllThere;
};

/// Where a thing lands on the surface, as `Surface::TypicalFallForObject` tells it.
Option<PartialFallResult> fallOn(const ISurface& surface, SurfaceForwarder& surfaceForwarder, Vector2 hitPoint,
                                 InteractableObjectBaseInit& objInit, Option<Vector3> startPos,
                                 bool allowPlacingOutsideCollidersForCutouts,
                                 const InteractableObjectBaseInit* mindingOnly,
                                 std::span<const MinMaxVector2> apartFrom, bool mindsTheMenu, Fall fall) {
    if (!surface.hasCutouts()) {
        PartialFallResult fall = Surface::FallIgnoringCutouts(surfaceForwarder, hitPoint, objInit);
        if (!raiseAboveTheVehiclesFront(surface, objInit, fall.resultTransformWorldPos)) {
            return None;
        }
        if (!surface.keepsLyingObjectsApart()) {
            if (!placeLeavingLyingInSight(surface, objInit, fall.resultTransformWorldPos, mindsTheMenu)) {
                return None;
            }
            return fall;
        }
        // Where it has no room beside the others, it is not taken, and falls past.
        return freePlaceBeside(surface, objInit, fall.resultTransformWorldPos.x).Map([&](float x) {
            fall.resultTransformWorldPos.x = x;
            return fall;
        });
    }

    return FallAmongCutouts(surface, surfaceForwarder, objInit, allowPlacingOutsideCollidersForCutouts, mindingOnly,
                            apartFrom, mindsTheMenu, fall)
        .from(startPos);
}
} // namespace

struct SurfaceFalls::AmongCutouts {
    FallAmongCutouts fall;
};

SurfaceFalls::SurfaceFalls(const ISurface& surface, SurfaceForwarder& surfaceForwarder,
                           InteractableObjectBaseInit& objInit, bool allowPlacingOutsideCollidersForCutouts)
    : _surface(surface),
      _forwarder(surfaceForwarder),
      _objInit(objInit),
      _allowPlacingOutsideCollidersForCutouts(allowPlacingOutsideCollidersForCutouts) {
    if (surface.hasCutouts()) {
        _amongCutouts.reset(new AmongCutouts{{surface,
                                              surfaceForwarder,
                                              objInit,
                                              allowPlacingOutsideCollidersForCutouts,
                                              nullptr,
                                              {},
                                              false,
                                              Fall::Landing}});
    }
}

SurfaceFalls::~SurfaceFalls() = default;

Option<PartialFallResult> SurfaceFalls::from(Vector2 hitPoint, Option<Vector3> startPos) {
    if (_amongCutouts) {
        return _amongCutouts->fall.from(startPos);
    }
    return fallOn(_surface, _forwarder, hitPoint, _objInit, startPos, _allowPlacingOutsideCollidersForCutouts, nullptr,
                  {}, false, Fall::Landing);
}

Option<PartialFallResult> Surface::TypicalFallForObject(const ISurface& surface, SurfaceForwarder& surfaceForwarder,
                                                        Vector2 hitPoint, InteractableObjectBaseInit& objInit,
                                                        Option<Vector3> startPos,
                                                        bool allowPlacingOutsideCollidersForCutouts,
                                                        const InteractableObjectBaseInit* mindingOnly,
                                                        std::span<const MinMaxVector2> apartFrom, bool mindsTheMenu) {
    return fallOn(surface, surfaceForwarder, hitPoint, objInit, startPos, allowPlacingOutsideCollidersForCutouts,
                  mindingOnly, apartFrom, mindsTheMenu, Fall::Landing);
}

Option<Vector2> Surface::WhereSheIsSeenWhole(const ISurface& surface, InteractableObjectBaseInit& standing) {
    auto* forwarder =
        surface.hasCutouts() ? surface.cachedCollider().sceneObject().component<SurfaceForwarder>() : nullptr;
    if (!forwarder || !isPerson(standing) || standing.wasDestroyed()) {
        return None;
    }
    const Vector2 at = standing.position2D();
    const Option<PartialFallResult> step = fallOn(surface, *forwarder, at + fallOffsetOf(standing), standing,
                                                  Vector3(at, 0), true, nullptr, {}, false, Fall::SteppingOut);
    if (!step || glm::distance(step->resultTransformWorldPos, at) <= STILL_IN_PLACE) {
        return None;
    }
    return step->resultTransformWorldPos;
}

float Surface::SlideEndWithRoom(const ISurface& surface, InteractableObjectBaseInit& objInit, Vector2 landing,
                                float slideEnd) {
    auto* forwarder =
        surface.hasCutouts() ? surface.cachedCollider().sceneObject().component<SurfaceForwarder>() : nullptr;
    if (!forwarder || slideEnd == landing.x) {
        return slideEnd;
    }
    // A place has room where a fall from there would leave it there. It is fitted at the size that it has in the
    // finger, as its landing was.
    const auto draggable = objInit.GetProperty<IDraggable>();
    const Vector2 shrinking = fallOffsetOf(objInit) * (draggable ? draggable->currentScalingFactor() - 1.f : Vector2());
    const auto hasRoom = [&](float x) {
        const Vector2 pivot(x, landing.y);
        const Option<PartialFallResult> fall = TypicalFallForObject(surface, *forwarder, pivot + fallOffsetOf(objInit),
                                                                    objInit, Vector3(pivot - shrinking, 0), true);
        return fall && glm::distance(fall->resultTransformWorldPos, pivot) <= STILL_IN_PLACE;
    };
    if (hasRoom(slideEnd)) {
        return slideEnd;
    }
    // From the landing on, as far as the room goes without a break.
    constexpr int STEPS = 16;
    float reached = landing.x;
    for (int step = 1; step < STEPS; ++step) {
        const float x = Lerp(landing.x, slideEnd, static_cast<float>(step) / STEPS);
        if (!hasRoom(x)) {
            break;
        }
        reached = x;
    }
    return reached;
}

void Surface::KeepInSightOfPeople(const ISurface& surface, const InteractableObjectBaseInit& falling,
                                  PartialFallResult& fall) {
    if (surface.hasCutouts() || falling.backing().surfaceCutoutsBehavior() != Behavior::RegularItem ||
        isPerson(falling)) {
        return;
    }
    std::vector<Handle<InteractableObjectBaseInit>> people;
    for (const Handle<InteractableObjectBaseInit>& lying : surface.snappedObjects()) {
        if (lying && lying.get() != &falling && !IsParentOf(&lying->transform(), &falling.transform()) &&
            isPerson(*lying)) {
            people.push_back(lying);
        }
    }
    // From the back to the front, so that one who stands in front of another is passed as well.
    std::ranges::sort(people, std::greater{}, [](const auto& person) { return restingPlaceOf(*person).y; });
    const SortingData& own = falling.currentSortingData();
    const Collider& area = surface.cachedCollider();
    const Vector2 fallOffset = fallOffsetOf(falling);
    Vector2& at = fall.resultTransformWorldPos;
    for (const Handle<InteractableObjectBaseInit>& person : people) {
        const Option<HiddenStretch> hidden = hiddenBehind(person->currentSortingData(), own.collisionSize2D());
        if (!hidden) {
            continue;
        }
        const Vector2 feet = restingPlaceOf(*person);
        const float middle = feet.x + person->transform().lossyScale().x * hidden->middle;
        const MinMaxFloat across = footprintAt(falling, at.x);
        // Its footprint, from the top of which it hangs, further back than her feet and reaching into what she hides.
        const float back = at.y + fallOffset.y - feet.y;
        const bool behind = back > OVERLAP_TOLERANCE && back - own.bottomAreaYSize() < hidden->upper &&
                            across.max > middle - hidden->width / 2 + OVERLAP_TOLERANCE &&
                            across.min < middle + hidden->width / 2 - OVERLAP_TOLERANCE;
        if (!behind) {
            continue;
        }
        // Where the surface goes on in front of her, with room for the outline check below the new place too. One
        // who stands near the surface's front edge leaves less room than that before her feet: the thing comes as far
        // forward as the surface reaches, rather than staying hidden.
        for (float forward = IN_FRONT_OF_FEET; forward >= MIN_IN_FRONT_OF_FEET; forward /= 2) {
            const Vector2 contact(at.x + fallOffset.x, feet.y - forward);
            if (area.contains(contact) && area.contains(contact - Vector2(0, forward))) {
                at.y = contact.y - fallOffset.y;
                break;
            }
        }
    }
}

Option<float> Surface::StepAsideFrom(const ISurface& surface, const InteractableObjectBaseInit& thing,
                                     const InteractableObjectBaseInit& standing) {
    // Also where the view has left her, as the room editor's view leaves a room while it lays out a floor: what is
    // drawn of her there is what shows once the view comes back.
    if (!mayHideWhereShown(standing, thing, surface.GetInit().sceneObject()) || thing.wasDestroyed()) {
        return None;
    }
    const InteractableObjectBaseInit* piece = &pieceHolding(surface);
    if (!standing.IsSnappedToSurface() || groundOf(standing) >= groundOf(*piece) - OVERLAP_TOLERANCE) {
        return None;
    }
    std::vector<MinMaxVector2> pictures;
    AddPictureBoxesOfSomebody(standing, pictures);
    const MinMaxVector2 box = boxOf(thing);
    const auto leavesItWhenAt = [&](float by) {
        std::vector<MinMaxVector2> moved = pictures;
        for (MinMaxVector2& picture : moved) {
            picture.min.x += by;
            picture.max.x += by;
        }
        return showsBehind(box, moved);
    };
    if (leavesItWhenAt(0)) {
        return None;
    }
    for (float by = STEP_ASIDE; by <= STEP_ASIDE_REACH; by += STEP_ASIDE) {
        for (const float side : {1.f, -1.f}) {
            if (leavesItWhenAt(side * by)) {
                return side * by;
            }
        }
    }
    return None;
}

void Surface::PutOutFromBehind(const InteractableObjectBaseInit& standing) {
    auto* forwarder = _cachedCollider ? _cachedCollider->sceneObject().component<SurfaceForwarder>() : nullptr;
    if (!hasCutouts() || !forwarder || standing.wasDestroyed()) {
        return;
    }
    std::vector<Handle<InteractableObjectBaseInit>> moving;
    // A copy: the first to leave changes the list.
    const LyingObjects lying = _lying;
    for (const Handle<InteractableObjectBaseInit>& thing : lying) {
        if (!thing || isLeftWhereItLies(standing, *thing)) {
            continue;
        }
        // Where it lies, or where its fall is to leave it: what slides along the floor as the truck drives in, let go
        // while the truck was on its way, may come to lie behind it only as its slide ends, and the floor, which keeps
        // the place clear from now on, would never put it out.
        const Handle<IDraggable> draggable = thing->GetProperty<IDraggable>();
        Vector2 lies = thing->position2D();
        if (const Option<Vector2> end = draggable->fallEnd()) {
            lies.x += end->x - draggable->GetTransform().position().x;
        }
        if (!reachesAcross(standing, *thing, lies)) {
            continue;
        }
        // What is still on its way down there, let go as the truck drove in, lies where its fall was aimed.
        draggable->TryCompleteFall();
        if (!thing->wasDestroyed() && thing->IsSnappedToSurface() &&
            reachesAcross(standing, *thing, thing->position2D()) &&
            meetsTheFloorBehind(standing, *thing, thing->position2D()) &&
            putsOut(*this, *forwarder, standing, *thing, thing->position2D())) {
            moving.push_back(thing);
        }
    }
    // One after another, each beside those put out before it: each place is looked for while the others still lie
    // behind `standing`, where they are neither in its way nor in its sight, and so is the landing of each fall. Each
    // goes clear of all of `standing` as well: a sun hat put out just in front of the truck's foot lay over its front
    // wheel, as if it hung there.
    std::vector<MinMaxVector2> putOut{boxOf(standing)};
    for (const Handle<InteractableObjectBaseInit>& thing : moving) {
        if (!thing || thing->wasDestroyed()) {
            continue;
        }
        const Option<Vector2> fall =
            placeOutFromBehind(*this, *forwarder, standing, *thing, thing->position2D(), putOut);
        if (!fall) {
            continue;
        }
        const Vector2 place = *fall;
        const MinMaxVector2 box = boxOf(*thing);
        const Vector2 by = place - thing->position2D();
        putOut.push_back({box.min + by, box.max + by});
        // Only its place changes: a character put out goes with what she wears and holds, as the ambulance's mask
        // over a patient's face, which would otherwise stay hanging where her head was, on nothing.
        SnappingExts::UnsnapThisFromItsPlace(*thing, false, true);
        SnappingExts::FallUnlessPlaced(
            *thing, {.fallIfNoDraggable = true, .ignoreCharacterSelection = true, .fallsFrom = place});
    }
}

PartialFallResult Surface::FallIgnoringCutouts(SurfaceForwarder& surfaceForwarder, Vector2 hitPoint,
                                               InteractableObjectBaseInit& objInit) {
    return PartialFallResult{Handle(surfaceForwarder), hitPoint - fallOffsetOf(objInit), true};
}

void Surface::InitializeCutouts() {
    if (!_cutoutSurfaces) {
        _cutoutSurfaces.emplace();
        for (const Handle<SurfaceForwarder>& forwarder : _surfacesToConsiderForCutouts) {
            if (const Handle<Surface> surface = forwarder->GetProperty()) {
                _cutoutSurfaces->push_back(surface);
            }
        }
    }
    if (_autoIncludeAlreadySnappedObjectsForCutouts) {
        _getCutoutsList = std::bind_front(&Surface::collectCutouts, this);
    }
}

std::span<const Handle<Surface>> Surface::surfacesToConsiderForCutouts() const {
    return _cutoutSurfaces ? std::span(*_cutoutSurfaces) : std::span<const Handle<Surface>>();
}

void Surface::collectCutouts(const Droppable& droppable, std::vector<Cutout>& results) const {
    const CutoutCollector collector = collectorOn(*this, droppable, results);
    for (const Handle<Surface>& surface : surfacesToConsiderForCutouts()) {
        if (!surface || !avoidsLyingObjects(droppable.behavior)) {
            continue;
        }
        for (const auto& lying : surface->_lying) {
            if (lying) {
                collector.addFor(*lying);
            }
        }
        Pooled<LyingObjects> elsewhere;
        surface->collectHidingElsewhere(*elsewhere);
        for (const auto& standing : *elsewhere) {
            if (standing && dynamic_cast<const TransportVehicleInit*>(standing.get())) {
                collector.keepClearOfTheVehicle(*standing);
            }
        }
    }
    for (const Cutout& cutout : _additionalCutoutColliders) {
        collector.addIfInWindow(cutout);
    }
    if (_cutoutsBySize) {
        _cutoutsBySize(droppable, results);
    }
}

} // namespace dv::game
