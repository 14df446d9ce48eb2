// dollvista-fuzz-patients: libFuzzer's program for the patients file. Each input is read the ways that the game reads
// it: as the player's file, part by part, which may be refused by throwing as a whole and loses only what of it
// cannot be read, strictly, and as the file that a new game starts from, which gives none when it cannot be read.
// None may crash or hang, and a file that was read must write out as a file that reads back the same.

#include "core/types/type_registry.h"
#include "engine/loop/application.h"
#include "game/patients/patients_save_file.h"
#include "game/register_types.h"
#include "headless.h"

namespace {

using namespace dv;
using namespace dv::game;

engine::Application* running = nullptr;

std::string written(const Patients::SaveFile& file) {
    return file.WriteToJsonString(false);
}

void checkRoundTrip(const Patients::SaveFile& file, Patients::DamagedParts damaged) {
    const std::string text = written(file);
    Option<Patients::SaveFile> again;
    try {
        again = fuzz::finish(*running, Patients::SaveFile::fromTextAsync(text, JsonSyntax::Strict, damaged));
    } catch (const std::exception& error) {
        fuzz::fail(
            format("A patients file that was read wrote a text that cannot be read back: {}\n{}", error.what(), text));
    }
    if (const std::string rewritten = written(*again); rewritten != text) {
        fuzz::fail(format("A patients file read back differently from how it was written:\n{}\n{}", text, rewritten));
    }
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
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The player's file, as a location reads it, and strictly.
    for (const Patients::DamagedParts damaged :
         {Patients::DamagedParts::AreLost, Patients::DamagedParts::FailTheRead}) {
        Option<Patients::SaveFile> file;
        try {
            file = fuzz::finish(*running, Patients::SaveFile::fromTextAsync(text, JsonSyntax::Strict, damaged));
        } catch (const std::exception&) {
        }
        if (file) {
            checkRoundTrip(*file, damaged);
        }
    }
    // The file that a new game starts from, which is read more leniently.
    for (const JsonSyntax syntax : {JsonSyntax::Strict, JsonSyntax::Authored}) {
        if (const Option<Patients::SaveFile> file = Patients::SaveFile::ReadFromJsonSync(text, syntax)) {
            std::ignore = written(*file);
        }
        if (const Option<Patients::SaveFile> file =
                fuzz::finish(*running, Patients::SaveFile::ReadFromJsonAsync(text, syntax))) {
            std::ignore = written(*file);
        }
    }
    return 0;
}
