// dollvista-fuzz-save: libFuzzer's program for the save files. Each input is the text of one file of a save, which is
// handed to the readers of the record files, the timers and the patients, the way a load hands them a stored file.
// A reader may refuse it by throwing; it must not crash or hang. A file that was read must write out as a file that
// reads back the same.

#include "core/types/type_registry.h"
#include "engine/loop/application.h"
#include "game/patients/patients_save_file.h"
#include "game/register_types.h"
#include "game/saving/save_file.h"
#include "game/timers/timer_save_file.h"
#include "headless.h"

namespace {

using namespace dv;
using namespace dv::game;

engine::Application* running = nullptr;

/// What a refused input throws is no fault of the fuzzer's, and says nothing to it.
template <class T>
Option<T> readOrRefuse(const Task<T>& task) {
    try {
        return fuzz::finish(*running, task);
    } catch (const std::exception&) {
        return None;
    }
}

/// `write` gives a text that `read` takes back, and writes alike again.
template <class File, class Read, class Write>
void checkRoundTrip(const char* what, const File& file, Read read, Write write) {
    const std::string written = write(file);
    Option<File> again;
    try {
        again = fuzz::finish(*running, read(written));
    } catch (const std::exception& error) {
        fuzz::fail(
            format("A {} that was read wrote a text that cannot be read back: {}\n{}", what, error.what(), written));
    }
    if (const std::string rewritten = write(*again); rewritten != written) {
        fuzz::fail(format("A {} read back differently from how it was written:\n{}\n{}", what, written, rewritten));
    }
}

void readRecords(const std::string& text) {
    const auto read = [](const std::string& json) { return SaveFile::ReadFromJsonAsync(json, "mainSave"); };
    const Option<SaveFile> file = readOrRefuse(read(text));
    if (!file) {
        return;
    }
    // What the loader then asks of them.
    const SaveFiles files{.mainSave = *file, .timers = std::make_shared<TimerControllerSaveFile>()};
    std::ignore = PartitionedSaveFiles(files);
    std::ignore = files.allSpawnableTemplateAdresses();
    for (const SaveDataPtr& record : file->saveDatas) {
        std::ignore = record->GetReferencedObjectIds();
    }
    checkRoundTrip("record file", *file, read,
                   [](const SaveFile& written) { return written.WriteToJsonString(false); });
}

void readTimers(const std::string& text) {
    const auto read = [](const std::string& json) { return TimerControllerSaveFile::ReadFromJsonAsync(json); };
    if (const Option<TimerControllerSaveFile> file = readOrRefuse(read(text))) {
        checkRoundTrip("timers file", *file, read,
                       [](const TimerControllerSaveFile& written) { return written.WriteToJsonString(false); });
    }
}

void readPatients(const std::string& text) {
    const auto read = [](const std::string& json) { return Patients::SaveFile::fromTextAsync(json); };
    if (const Option<Patients::SaveFile> file = readOrRefuse(read(text))) {
        checkRoundTrip("patients file", *file, read,
                       [](const Patients::SaveFile& written) { return written.WriteToJsonString(false); });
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
    readRecords(text);
    readTimers(text);
    readPatients(text);
    return 0;
}
