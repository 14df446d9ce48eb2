#pragma once

#include "game/objects/forwarders.h"
#include "game/objects/interactable_object.h"
#include "game/objects/property.h"
#include "game/saving/save_data.h"
#include "game/touch/touch_traits.h"
#include "kit/lists/object_pool.h"

namespace dv::engine {
class Camera;
class MeshRenderer;
class ParticleSystem;
class RenderTexture;
class Texture;
} // namespace dv::engine

namespace dv::game {

class DrawingBoardInit;
class InteractionZone;
class ObjectGroup;

/// A crayon, a brush: while it is inside a drawing board's zone, its paint emitter is on.
class DrawingTool final : public ISerializedInteractable, public IDrawingTool {
public:
    static void describe(TypeBuilder<DrawingTool>& type);

    const Handle<engine::ParticleSystem>& particleEmitter() const { return _particleEmitter; }
    /// Switches the emitter's scene object on or off.
    void SetActive(bool active) override;

private:
    Handle<engine::ParticleSystem> _particleEmitter;
};

/// The kinds of zone that a drawing board offers to what meets it while it is not dragged.
class DrawingBoardZones final : public ISerializedInteractable, public IHasZonesForNonDraggedInteractions {
public:
    static void describe(TypeBuilder<DrawingBoardZones>& type);

    std::vector<Handle<ZoneTypeObject>> GetZonesForNonDraggedInteractions() const override {
        return _specificDrawingBoardZones;
    }
    bool canBeSnappedToSurfaceForNonDraggedInteractions() const override { return false; }

private:
    std::vector<Handle<ZoneTypeObject>> _specificDrawingBoardZones;
};

/// A board to paint on. Its picture is a texture of its own, shown by its mesh and painted by a drawing camera of its
/// own that never clears: what the camera sees of paint stays. Drawing tools paint while they are in its zone, and a
/// finger that touches the board where nothing else takes the touch gets an emitter of its own until it is lifted.
/// The picture is kept in the save.
class DrawingBoard final : public InteractableObjectBase {
public:
    using Init = DrawingBoardInit;

    static void describe(TypeBuilder<DrawingBoard>& type);

    DrawingBoard();

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

private:
    friend class DrawingBoardInit;

    /// Its `InteractionZone`, in which drawing tools paint, then its `ObjectGroup`, and a `DrawingBoardZones`.
    std::vector<Owned<ISerializedInteractable>> _properties;
    /// Finger emitters are made under its transform.
    Handle<Transform> _forwarder;
    /// Shows the picture, through a material of its own.
    Handle<engine::MeshRenderer> _meshRenderer;
    /// The picture of a new board.
    Handle<engine::Texture> _defaultTexture;
    /// Draws what it sees of paint into the picture. It must keep its picture from frame to frame.
    Handle<engine::Camera> _drawingCamera;
    /// Copied for each finger; without one, fingers do not paint.
    Option<Handle<engine::ParticleSystem>> _paintEmitterForUserFinger;
    int _renderTextureWidth = 494;
    int _renderTextureHeight = 309;
};

class DrawingBoardInit final : public InteractableObjectBaseInit {
public:
    /// No more finger emitters than this are ever made for one board.
    static constexpr std::size_t MAX_EMITTERS = 10000;

    DrawingBoardInit(DrawingBoard& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    Option<TouchResult> GetTouchResult(const TouchQuery& touch, bool isSpecific, bool shouldBlockClickable) override;

    /// Stretches the texture over the whole picture.
    void PutTextureOntoDrawingBoard(const engine::Texture& texture);
    /// Shows the picture of a saved text. A damaged one is logged, and the board keeps the picture that it has.
    void SetPictureFromSave(const std::string& text);
    /// Switches a drawing tool's paint on or off; other objects are left alone.
    static void EnablePaintEmitter(InteractableObjectBaseInit& baseInit, bool active);

    engine::RenderTexture& renderTexture() const { return *_renderTexture; }
    InteractionZone& interactionZone() const;
    /// The fingers that paint now.
    std::size_t paintingFingers() const { return _fingers.size(); }

private:
    void paintWith(int fingerId, Vector2 at);
    /// The picture as a saved text.
    std::string pictureText() const;
    float emitterDepth() const;

    Handle<DrawingBoard> _backing;
    Owned<engine::RenderTexture> _renderTexture;
    Option<kit::ObjectPool<engine::ParticleSystem>> paintEmittersForUserFingersPool;
    std::size_t _emittersMade = 0;
    struct Finger {
        /// Owns the emitter's return to the pool and the subscriptions that move it.
        DisposableTracker tracker;
        Handle<engine::ParticleSystem> emitter;
    };
    void lift(int fingerId);

    /// By finger id.
    std::map<int, Finger> _fingers;
    /// The text that the picture was restored from, written back until anything paints: a picture that is encoded
    /// again loses a little each time, and an unchanged board keeps an unchanged record.
    Option<std::string> _restoredText;
    /// The text of the picture as it was last encoded, kept while nothing draws into it: encoding takes a good part of
    /// a save's time on the main thread.
    struct Encoded {
        Handle<engine::RenderTexture> texture;
        std::uint64_t drawings = 0;
        std::string text;
    };
    mutable Option<Encoded> _encoded;
};

class DrawingBoardSaveData final : public ISaveData {
public:
    DrawingBoardSaveData(BaseSaveData base, std::string textureString)
        : baseSaveData(std::move(base)), textureString(std::move(textureString)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const BaseSaveData baseSaveData;
    const std::string textureString;

    SaveDataType GetDataType() const override { return SaveDataType::DrawingBoard; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    void WriteToJObject(Json& obj) const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return Some(baseSaveData.position); }
    void restore(const RestoreArgs& args) const override;
};

class DrawingBoardForwarder final : public InteractableObjectForwarder<DrawingBoard> {};

} // namespace dv::game
