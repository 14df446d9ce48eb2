/*
 * Runs a toy camera whose capture camera draws into a render texture, which the toy's screen shows
 * and a click turns into a photo object. Click makes room by destroying the oldest photo at the
 * limit, then starts TakePhoto, a coroutine that waits for the actions before and after printing.
 * _isPhotoInProgress keeps two of these runs from overlapping. _spawnedObjects is ordered from
 * oldest to newest; finished prints and restored photos join at its end, destroyed ones drop out,
 * and the record stores it as ids.
 */
#include "game/photos/photo_camera.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/camera/camera_controller.h"
#include "game/clickables/click_draggable.h"
#include "game/dragging/hand_held.h"
#include "game/objects/init_parameters.h"
#include "game/photos/photo.h"
#include "game/saving/record_json.h"
#include "game/saving/spawning.h"
#include "game/snapping/snapper.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

/// Keeps a new photo in the toy's hands until the after-print actions are done.
constexpr auto SPAWNING_BLOCKER = "Spawning";

} // namespace

void RenderTextureTemplate::describe(TypeBuilder<RenderTextureTemplate>& type) {
    type.field("size", &RenderTextureTemplate::size);
}

void PhotoCamera::describe(TypeBuilder<PhotoCamera>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &PhotoCamera::_properties).notNull();
    type.field("_renderTextureTemplate", &PhotoCamera::_renderTextureTemplate);
    type.field("_meshRenderer", &PhotoCamera::_meshRenderer).notNull();
    type.field("_spawnTransform", &PhotoCamera::_spawnTransform).notNull();
    type.field("_actualCamera", &PhotoCamera::_actualCamera).notNull();
    type.field("_photoTemplate", &PhotoCamera::_photoTemplate);
    type.field("_beforePrintActions", &PhotoCamera::_beforePrintActions);
    type.field("_afterPrintActions", &PhotoCamera::_afterPrintActions);
    type.field("_cameraLimit", &PhotoCamera::_cameraLimit);
}

PhotoCamera::PhotoCamera() {
    // Must stay first, since clickDraggable() casts the entry at index 0.
    _properties.push_back(makeOwned<ClickDraggable>());
    _properties.push_back(makeOwned<Snapper>());
    _properties.push_back(makeOwned<HandHeld>());
}

Owned<InteractableObjectBaseInit> PhotoCamera::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<PhotoCameraInit>(*this, args);
}

PhotoCameraInit::PhotoCameraInit(PhotoCamera& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    for (const auto& property : backing.properties()) {
        property->initializeFor(*this);
    }

    // The toy's own picture, and a screen material of its own to show it.
    const Vector2Int size = glm::max(backing._renderTextureTemplate.size, Vector2Int(1));
    // Both sides of the size were raised to at least 1, so a template of 0 by 384 gives a texture
    // of 1 by 384.
    _renderTexture = makeOwned<engine::RenderTexture>(size);
    _renderTexture->setName("PhotoCameraRenderTexture");
    // A shared material may serve other renderers too. Setting the texture on a copy keeps this
    // toy's picture off their surfaces.
    _screenMaterial = backing._meshRenderer->sharedMaterial().copy();
    _screenMaterial->setTexture(engine::MAIN_TEXTURE, _renderTexture.handle());
    backing._meshRenderer->setSharedMaterial(_screenMaterial.handle());
    backing._actualCamera->setTargetTexture(_renderTexture.handle());

    backing._beforePrintActions.Initialize(*this);
    backing._afterPrintActions.Initialize(*this);

    // Read before the first placeCaptureCamera moves the camera. It is the upper limit for the
    // height from then on, so a later reading could lower that limit for good.
    _initialCameraY = backing._actualCamera->transform().localPosition().y;
    const Handle<PhotoCameraInit> self(*this);
    kit::ASync::onLateUpdate().Subscribe(sceneObjectTracker(), [self] {
        if (self) {
            self->placeCaptureCamera();
        }
    });
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

ClickDraggable& PhotoCameraInit::clickDraggable() const {
    return dynamic_cast<ClickDraggable&>(*_backing->_properties.at(0));
}

// The variable top is the local height at which the upper edges of both views meet. With the
// game's edge at 500, the capture's at 520 and a local height of 30, it is 10, and the camera
// drops to 10. If the game's edge then rises to 600, top becomes 110 and the camera returns to its
// initial 30.
void PhotoCameraInit::placeCaptureCamera() {
    const Handle<engine::Camera>& capture = _backing->_actualCamera;
    if (!capture || !capture->sceneObject().isActiveInHierarchy()) {
        return;
    }
    const engine::Camera& game = initParameters().gameCamera->MainCamera();
    Transform& placed = capture->transform();
    const float top =
        game.viewportToWorld({0, 1, 0}).y - capture->viewportToWorld({0, 1, 0}).y + placed.localPosition().y;
    // Sets x and z to 0 as well, so a sideways or depth offset given to the capture camera does
    // not last.
    placed.setLocalPosition({0, std::min(_initialCameraY, top), 0});
}

void PhotoCameraInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    // Click does nothing until this is stored, because spawning and destroying need these
    // arguments.
    _commonArgs = CommonArgs(commonArgs);
    for (const auto& property : _backing->properties()) {
        property->PostLoadInit(commonArgs);
    }
    const Handle<PhotoCameraInit> self(*this);
    clickDraggable().onClickAction().Subscribe(sceneObjectTracker(), [self] {
        if (self) {
            self->Click();
        }
    });
    // Photos destroyed by other means leave the list here, so they no longer count towards the
    // limit.
    commonArgs.resolver->preObjectDestroy().Subscribe(sceneObjectTracker(),
                                                      [self](const Handle<InteractableObjectBaseInit>& gone) {
                                                          if (self) {
                                                              std::erase(self->_spawnedObjects, gone);
                                                          }
                                                      });
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

void PhotoCameraInit::Click() {
    if (_isPhotoInProgress || !_commonArgs) {
        return;
    }
    // With a limit of 5 and five photos, the oldest goes and the new one is the fifth again. The
    // second test matters for a limit of 0, where front() on an empty list would be undefined.
    if (std::ssize(_spawnedObjects) >= _backing->_cameraLimit && !_spawnedObjects.empty()) {
        // Copied, because the erase below removes the entry itself. The photo leaves the list
        // before it is destroyed, so a destroy notice that arrives during the call finds nothing
        // more to remove.
        const Handle<InteractableObjectBaseInit> oldest = _spawnedObjects.front();
        _spawnedObjects.erase(_spawnedObjects.begin());
        if (oldest) {
            Spawning::Destroy(*oldest, *_commonArgs->resolver, Spawning::DeletePurpose::Destroy, 0, 0);
        }
    }
    TakePhoto().forget();
}

Task<> PhotoCameraInit::TakePhoto() {
    _isPhotoInProgress = true;
    // A copy that belongs to the coroutine, so the steps after each wait do not have to read it
    // from the toy.
    const CommonArgs commonArgs = _commonArgs;
    co_await _backing->_beforePrintActions.InvokeAction(commonArgs);
    // The toy may be destroyed during the wait; its texture and spawn point must not be touched
    // then.
    if (wasDestroyed() || !commonArgs) {
        co_return;
    }

    // The picture is that of the frame before the photo came out, as the screen shows it, so the new photo is not in
    // it even where the picture is drawn only when it is read.
    engine::Image picture = _renderTexture->readPixels();
    picture.makeOpaque();

    const auto spawned = Spawning::Spawn(_backing->_spawnTransform->position(),
                                         TemplateAddress{_backing->_photoTemplate.addressStr()}, *commonArgs);
    // The cast gives null for an object that is not a photo, so a failed spawn and a template of
    // the wrong kind end in the same branch.
    const Handle<PhotoCameraPhotoInit> photo =
        spawned ? Handle<PhotoCameraPhotoInit>(dynamic_cast<PhotoCameraPhotoInit*>(&spawned->interactableInit()))
                : Handle<PhotoCameraPhotoInit>();
    if (!photo) {
        Log::Error("Photo creation failed");
        // Without this reset Click would turn down every later tap.
        _isPhotoInProgress = false;
        co_return;
    }

    Transform& placed = photo->transform();
    // As a child of the spawn point the photo moves with the toy while the actions run. The local
    // scale is set after this, because it is relative to the parent.
    placed.setParent(_backing->_spawnTransform.get());
    placed.setRotation({});
    placed.setLocalScale(Vector3(1));

    Owned<engine::Texture> texture = makeOwned<engine::Texture>(std::move(picture));
    texture->setName("PhotoCameraTexture");
    // The picture must be at least as large as the part that the photo shows. With the default
    // sizes, 400 by 292 pixels are cut from the lower left of 512 by 384, which leaves out 112
    // columns on the right and 92 rows at the top.
    photo->SetPhoto(std::move(texture));

    const auto draggable = photo->GetProperty<IDraggable>();
    draggable->Disable(SPAWNING_BLOCKER);
    co_await _backing->_afterPrintActions.InvokeAction(commonArgs);
    // The photo may have been thrown away meanwhile, and the toy too.
    if (photo && !photo->wasDestroyed()) {
        // Asked for again rather than kept across the wait, during which the photo may have
        // changed.
        if (const auto stillDraggable = photo->GetProperty<IDraggable>()) {
            stillDraggable->Enable(SPAWNING_BLOCKER);
        }
        photo->TryFalling({.ignoreCharacterSelection = true});
        // A photo that outlives its toy is still released and falls, but there is no list left to
        // join. One destroyed during the wait is not added either.
        if (!wasDestroyed()) {
            _spawnedObjects.emplace_back(photo.get());
        }
    }
    _isPhotoInProgress = false;
}

// Keeps the saved order, so that the front of the list is still the oldest photo and the next to
// go.
void PhotoCameraInit::restorePhotos(std::span<const IObjectId> ids, ObjectResolver& resolver) {
    for (const Handle<InteractableObjectBaseInit>& photo : ResolveSpawnedObjects(ids, resolver)) {
        _spawnedObjects.push_back(photo);
    }
}

SaveDataPtr PhotoCameraInit::CreateSaveData() const {
    return makeShared<PhotoCameraSaveData>(BaseSaveData::of(*this), SpawnedObjectIds(_spawnedObjects, "PhotoCamera"));
}

std::vector<IObjectId> SpawnedObjectIds(std::span<const Handle<InteractableObjectBaseInit>> objects,
                                        std::string_view owner) {
    std::vector<IObjectId> ids;
    for (const Handle<InteractableObjectBaseInit>& object : objects) {
        // Dead entries are left out without a message, unlike the scene objects below, whose
        // presence is logged as an error.
        if (!object || object->wasDestroyed()) {
            continue;
        }
        const IObjectId& id = object->objectId();
        if (const auto* scene = id.as<SceneObjectId>()) {
            Log::Error(format("Trying to save {}, but one of the spawned objects has a {}. This should never happen, "
                              "since we only allow spawnable objects to be spawned by ObjectSpawners, but it seems "
                              "like the save data is corrupted. The object with id {} will not be saved. obj={}",
                              owner, scene->ToString(), id.ToString(), object->getTransform().ToString()),
                       object);
            continue;
        }
        ids.push_back(id);
    }
    return ids;
}

std::vector<Handle<InteractableObjectBaseInit>> ResolveSpawnedObjects(std::span<const IObjectId> ids,
                                                                      ObjectResolver& resolver) {
    std::vector<Handle<InteractableObjectBaseInit>> found;
    for (const IObjectId& id : ids) {
        // An id that the resolver does not know is dropped, so the result can be shorter than the
        // list of ids.
        if (const auto init = resolver.TryGetObjectById(id)) {
            found.push_back(init);
        }
    }
    return found;
}

SaveDataPtr PhotoCameraSaveData::ReadFromJObject(const Json& obj) {
    // The key must match the one in WriteToJObject, and the order of the ids carries the age of
    // the photos.
    std::vector<IObjectId> ids = readObjectIds(obj.at("spwn"));
    return makeShared<PhotoCameraSaveData>(BaseSaveData::ReadFromJObject(obj), std::move(ids));
}

void PhotoCameraSaveData::WriteToJObject(Json& obj) const {
    baseSaveData.WriteToJObject(obj);
    obj["spwn"] = toJson(inits);
}

// The photos come first and the id from the toy's own location last.
std::vector<IObjectId> PhotoCameraSaveData::GetReferencedObjectIds() const {
    std::vector<IObjectId> ids = inits;
    ids.push_back(baseSaveData.objectLocation.GetObjectId());
    return ids;
}

// Both the base data and the photo list hold ids. If one of them were left unmapped, the copy
// would point at the objects of the source.
SaveDataPtr PhotoCameraSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<PhotoCameraSaveData>(baseSaveData.MapReferencedObjectIds(mapper), mapObjectIds(inits, mapper));
}

void PhotoCameraSaveData::restore(const RestoreArgs& args) const {
    if (auto* camera = expect<PhotoCameraInit>(args.init, "PhotoCamera")) {
        baseSaveData.ApplyPosition(args.init, *args.commonArgs.resolver);
        // Photos are looked up, not created, here: those that the resolver cannot find by now are
        // missing from the list and do not count towards the limit.
        camera->restorePhotos(inits, *args.commonArgs.resolver);
    }
}

} // namespace dv::game
