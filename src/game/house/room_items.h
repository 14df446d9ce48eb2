#pragma once

// What a floor's rebuild makes from its chain of walls: the painted floor strips, the walkable floor areas, the thin
// walls between rooms and the darkness over an unlit room. The rebuild spawns them from the floor's templates, snaps
// them onto the floor, shapes them, reuses them while they stay close to where they are needed, and destroys the rest.

#include "core/reactive/rx_ref.h"
#include "game/objects/forwarders.h"
#include "game/saving/property_save_data.h"
#include "game/sorting/landing.h"
#include "kit/toggles/state_toggle.h"

namespace dv::engine {
class PolygonCollider;
}

namespace dv::game {

class PaintableUsingSpinePalette;
class PolygonBuilder;
class RoomEditorFloorCollidersSaveData;
class RoomEditorInGameGizmoButton;
class RoomEditorPaintTransmitter;
class SnapperHolderForwarder;

/// The painted floor of one floor segment.
class RoomEditorFloorVisual final : public ISerializedInteractable,
                                    public ISerializedInteractableForRoomEditorAll,
                                    public ISerializedInteractableForRoomEditorCannotSnapToSurfaces {
public:
    static void describe(TypeBuilder<RoomEditorFloorVisual>& type);

    Handle<InteractableObjectBaseInit> init() const { return maybeOwner(); }
    /// The back edge of the strip, which the rebuild places.
    Transform& topPt() const { return *_topPt; }

    Option<int> floorPaintId;

private:
    Handle<Transform> _topPt;
};

/// The walkable floor of one floor segment: the surface that things on it land on, and the holder they snap into. The
/// player may switch one off while editing walls, and it remembers that.
class RoomEditorFloorColliders final : public ISerializedInteractable,
                                       public ISerializedInteractableForRoomEditorAll,
                                       public ISerializedInteractableForRoomEditorCannotSnapToSurfaces,
                                       public IHouseStructure {
public:
    /// What stands on it may well hide a surface.
    bool includesGroupMembers() const override { return false; }

    using SaveData = RoomEditorFloorCollidersSaveData;

    /// The key with which a switched-off floor area blocks its objects.
    static constexpr auto BLOCKED_KEY = "floorColliderBlockedIt";

    static void describe(TypeBuilder<RoomEditorFloorColliders>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const RoomEditorFloorCollidersSaveData& saveData);

    Handle<InteractableObjectBaseInit> init() const { return maybeOwner(); }
    const Handle<SnapperHolderForwarder>& snapperHolderForwarder() const { return _snapperHolderForwarder; }
    const Handle<SurfaceForwarder>& surfaceForwarder() const { return _surfaceForwarder; }

    /// Gives every collider the one outline, in the object's space: top left, top right, bottom right, bottom left.
    void SetPoints(std::span<const Vector2> points);
    // The corners of that outline, in the world.
    float topY() const;
    float bottomY() const;
    float leftX1() const;
    float leftX2() const;
    float rightX1() const;
    float rightX2() const;
    float minX() const { return std::min(leftX1(), leftX2()); }
    float maxX() const { return std::max(rightX1(), rightX2()); }

    Option<int> floorPaintId;
    RxRef<bool> canUserInteract{true};
    Handle<RoomEditorFloorVisual> maybeFloorVisual;

private:
    /// Point `index` of the first collider's outline, in the world.
    Vector2 worldPoint(std::size_t index) const;
    void applyBlocked(bool blocked) const;

    std::vector<Handle<PolygonCollider>> _colliders;
    Handle<SnapperHolderForwarder> _snapperHolderForwarder;
    Handle<SurfaceForwarder> _surfaceForwarder;
    Handle<RoomEditorInGameGizmoButton> _toggleEnableSurfaceColliderButton;
    StateToggleBool _isUserAssets;
};

/// Whether the player may use a floor area.
class RoomEditorFloorCollidersSaveData final : public ISerializedInteractableSaveData {
public:
    explicit RoomEditorFloorCollidersSaveData(bool canUserInteract) : canUserInteract(canUserInteract) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const bool canUserInteract;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::RoomEditorFloorColliders; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

/// The floor under a thin wall between two rooms: its look, and the zone through which it is painted.
class RoomEditorFloorSeparatorVisual final : public ISerializedInteractable,
                                             public ISerializedInteractableForRoomEditorAll,
                                             public IAnswersTouchesOnAnyCollider,
                                             public ISerializedInteractableForRoomEditorCannotSnapToSurfaces {
public:
    static void describe(TypeBuilder<RoomEditorFloorSeparatorVisual>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    Handle<InteractableObjectBaseInit> init() const { return maybeOwner(); }
    std::span<const Handle<PolygonCollider>> zoneColliders() const { return _zoneColliders; }
    Transform& midPt() const { return *_midPt; }

private:
    std::vector<Handle<PolygonCollider>> _zoneColliders;
    Handle<Transform> _midPt;
    StateToggleBool _isUserAssets;
};

/// The darkness over a room whose light is off, shaped through six corners.
class RoomEditorDarknessOverlay final : public ISerializedInteractable,
                                        public ISerializedInteractableForRoomEditorAll,
                                        public ISerializedInteractableForRoomEditorCannotSnapToSurfaces {
public:
    static void describe(TypeBuilder<RoomEditorDarknessOverlay>& type);

    Handle<InteractableObjectBaseInit> init() const { return maybeOwner(); }
    PolygonBuilder& polygonBuilder() const { return *_polygonBuilder; }
    Transform& topLeft() const { return *_topLeft; }
    Transform& topRight() const { return *_topRight; }
    Transform& midRight() const { return *_midRight; }
    Transform& bottomRight() const { return *_bottomRight; }
    Transform& bottomLeft() const { return *_bottomLeft; }
    Transform& midLeft() const { return *_midLeft; }

private:
    Handle<PolygonBuilder> _polygonBuilder;
    Handle<Transform> _topLeft;
    Handle<Transform> _topRight;
    Handle<Transform> _midRight;
    Handle<Transform> _bottomRight;
    Handle<Transform> _bottomLeft;
    Handle<Transform> _midLeft;
};

/// Names the paintable of an object, for a part or a template root.
class RoomEditorDraggableForwarder final : public CustomInteractableObjectForwarder<PaintableUsingSpinePalette> {};

/// Names the paint item of a template, which the catalogue spawns when a paint is dragged out.
class RoomEditorPaintTransmitterForwarder final : public CustomInteractableObjectForwarder<RoomEditorPaintTransmitter> {
};

} // namespace dv::game
