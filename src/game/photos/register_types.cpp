/*
 * Registers the photo types by name and ties the save tags of the saved ones to the functions that
 * read their records from JSON.
 */
#include "core/types/type_registry.h"
#include "game/photos/photo.h"
#include "game/photos/photo_camera.h"
#include "game/photos/texture_printer.h"
#include "game/saving/property_save_data.h"

namespace dv::game {

void registerPhotosTypes(TypeRegistry& types) {
    types.add<RenderTextureTemplate>("RenderTextureTemplate");
    types.add<PhotoCamera>("PhotoCamera");
    SaveDataConverter::add(SaveDataType::PhotoCamera, PhotoCameraSaveData::ReadFromJObject);
    types.add<PhotoCameraPhoto>("PhotoCameraPhoto");
    SaveDataConverter::add(SaveDataType::PhotoCameraPhoto, PhotoCameraPhotoSaveData::ReadFromJObject);
    types.add<TexturePrinter>("TexturePrinter");
    SaveDataConverter::add(SaveDataType::TexturePrinter, TexturePrinterSaveData::ReadFromJObject);
    types.add<TexturePrinterPhoto>("TexturePrinterPhoto");
    // This record belongs to a property of an object and not to an object of its own, so its
    // reader goes to the other converter, under a `SerializedPropertyType`.
    SerializedInteractableConverter::add(SerializedPropertyType::TexturePrinterPhoto,
                                         TexturePrinterPhotoSaveData::ReadFromJObject);
}

} // namespace dv::game
