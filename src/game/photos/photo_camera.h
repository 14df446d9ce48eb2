#pragma once

#include "core/async/task.h"
#include "game/actions/triggered_actions.h"
#include "game/objects/interactable_object.h"
#include "game/objects/references.h"
#include "game/saving/save_data.h"

namespace dv::engine {
class Camera;
class Material;
class MeshRenderer;
class RenderTexture;
} // namespace dv::engine

namespace dv::game {

class ClickDraggable;
class PhotoCameraInit;

/// The size of a texture that a camera draws into.
struct RenderTextureTemplate {
    static void describe(TypeBuilder<RenderTextureTemplate>& type);

    Vector2Int size{512, 384};
};

/// A toy camera, carried about like any small thing, whose screen shows what its own capture camera sees. A tap takes
/// a photo: a photo object comes out of it with that picture, and falls. It never lets more than `_cameraLimit` of its
/// photos exist: the next one takes the place of the oldest.
class PhotoCamera final : public InteractableObjectBase {
public:
    using Init = PhotoCameraInit;

    static void describe(TypeBuilder<PhotoCamera>& type);

    PhotoCamera();

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

private:
    friend class PhotoCameraInit;

    /// A `ClickDraggable` whose click takes photos, a `Snapper` and a `HandHeld`, in that order.
    std::vector<Owned<ISerializedInteractable>> _properties;
    /// The toy's own picture is made in this size; it must be at least that of a photo.
    RenderTextureTemplate _renderTextureTemplate;
    /// The toy's screen. It gets a material of its own, which shows the live picture.
    Handle<engine::MeshRenderer> _meshRenderer;
    /// Where photos come out.
    Handle<Transform> _spawnTransform;
    /// The capture camera, a child of the toy.
    Handle<engine::Camera> _actualCamera;
    /// Must make a `PhotoCameraPhoto`.
    InteractableObjectHolderBundleAssetRef _photoTemplate;
    TriggeredActions _beforePrintActions;
    /// Run while the new photo cannot be dragged yet.
    TriggeredActions _afterPrintActions;
    int _cameraLimit = 5;
};

class PhotoCameraInit final : public InteractableObjectBaseInit {
public:
    PhotoCameraInit(PhotoCamera& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;

    /// Takes a photo, unless one is being taken.
    void Click();
    void restorePhotos(std::span<const IObjectId> ids, ObjectResolver& resolver);

    bool isPhotoInProgress() const { return _isPhotoInProgress; }
    /// Its photos, oldest first.
    const std::vector<Handle<InteractableObjectBaseInit>>& spawnedObjects() const { return _spawnedObjects; }
    engine::RenderTexture& renderTexture() const { return *_renderTexture; }
    ClickDraggable& clickDraggable() const;

private:
    Task<> TakePhoto();
    /// Keeps the top of the captured picture from rising above the top of the screen.
    void placeCaptureCamera();

    Handle<PhotoCamera> _backing;
    CommonArgs _commonArgs;
    std::vector<Handle<InteractableObjectBaseInit>> _spawnedObjects;
    float _initialCameraY = 0;
    bool _isPhotoInProgress = false;
    Owned<engine::RenderTexture> _renderTexture;
    Owned<engine::Material> _screenMaterial;
};

class PhotoCameraSaveData final : public ISaveData {
public:
    PhotoCameraSaveData(BaseSaveData base, std::vector<IObjectId> inits)
        : baseSaveData(std::move(base)), inits(std::move(inits)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const BaseSaveData baseSaveData;
    /// Its photos, oldest first.
    const std::vector<IObjectId> inits;

    SaveDataType GetDataType() const override { return SaveDataType::PhotoCamera; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return Some(baseSaveData.position); }
    void restore(const RestoreArgs& args) const override;
};

/// The ids of spawned objects for a record, in order. A scene object's id has no place there: it is logged in the name
/// of `owner` ("PhotoCamera", "TexturePrinter", "ObjectSpawner") and left out.
std::vector<IObjectId> SpawnedObjectIds(std::span<const Handle<InteractableObjectBaseInit>> objects,
                                        std::string_view owner);
/// The live objects of saved ids, in order; the others are skipped.
std::vector<Handle<InteractableObjectBaseInit>> ResolveSpawnedObjects(std::span<const IObjectId> ids,
                                                                      ObjectResolver& resolver);

} // namespace dv::game
