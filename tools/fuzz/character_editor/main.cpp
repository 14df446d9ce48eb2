// dollvista-fuzz-character_editor: libFuzzer's program for the file of the characters that the player has made. Each
// input is put where the game keeps that file and read by the editor's own loader. A file that cannot be read gives no
// slots; it must not crash or hang. What was read must be saved as a file that loads back the same.

#include "core/types/type_registry.h"
#include "engine/loop/application.h"
#include "game/character_editor/save_file.h"
#include "game/register_types.h"
#include "headless.h"

#include <fstream>

namespace {

using namespace dv;
using namespace dv::game;

engine::Application* running = nullptr;

constexpr auto FILE_NAME = "Save_CharacterEditorV2.dat";

void put(const std::string& text) {
    std::ofstream file(fuzz::scratchFolder() / FILE_NAME, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file.flush()) {
        fuzz::fail("The file of the characters cannot be written to the scratch folder.");
    }
}

std::string stored() {
    std::ifstream file(fuzz::scratchFolder() / FILE_NAME, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceTheLog();
    running = fuzz::startGame(fuzz::scratchFolder()).release();
    game::registerTypes(running->local<TypeRegistry>());
    std::atexit([] { delete std::exchange(running, nullptr); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    put(std::string(reinterpret_cast<const char*>(data), size));
    const CharacterEditorSaveFile file = CharacterEditorSaveFile::LoadCharacterEditorSaveFile();
    // What the editor then asks of each slot.
    for (const Option<CharacterEditorSaveEntry>& slot : file.values) {
        if (slot) {
            std::ignore = slot->ToString();
        }
    }
    file.SaveCharacterEditorSaveFile();
    const std::string written = stored();
    const CharacterEditorSaveFile again = CharacterEditorSaveFile::LoadCharacterEditorSaveFile();
    if (again != file) {
        fuzz::fail(format("The characters read back differently from how they were saved:\n{}", written));
    }
    again.SaveCharacterEditorSaveFile();
    if (const std::string rewritten = stored(); rewritten != written) {
        fuzz::fail(format("The characters saved differently the second time:\n{}\n{}", written, rewritten));
    }
    return 0;
}
