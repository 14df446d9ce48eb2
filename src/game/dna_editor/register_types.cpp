/*
 * Registers the machine's type by name and ties its save kind to its reader.
 */
#include "core/types/type_registry.h"
#include "game/dna_editor/dna_editor.h"

namespace dv::game {

void registerDnaEditorTypes(TypeRegistry& types) {
    types.add<DnaEditor>("DnaEditor");
    SaveDataConverter::add(SaveDataType::DnaEditor, DnaEditorSaveData::ReadFromJObject);
}

} // namespace dv::game
