#include "core/types/type_registry.h"
#include "game/photos/photo.h"
#include "game/photos/photo_camera.h"

namespace dv::game {

void registerPhotosTypes(TypeRegistry& types) {
    types.add<RenderTextureTemplate>("RenderTextureTemplate");
    types.add<PhotoCamera>("PhotoCamera");
    SaveDataConverter::add(SaveDataType::PhotoCamera, PhotoCameraSaveData::ReadFromJObject);
    types.add<PhotoCameraPhoto>("PhotoCameraPhoto");
    SaveDataConverter::add(SaveDataType::PhotoCameraPhoto, PhotoCameraPhotoSaveData::ReadFromJObject);
}

} // namespace dv::game
