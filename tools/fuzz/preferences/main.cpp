// dollvista-fuzz-preferences: libFuzzer's program for the preferences file. Each input is the text of the file, which a
// new game finds in its data folder at start-up. Every key that the input has is then read in every form that a stored
// value can take. Nothing may crash or hang; a damaged file is kept aside and the game starts without it. A file that
// was read must write out as a file that reads back the same, without being taken for a damaged one.

#include "core/types/type_registry.h"
#include "engine/register_types.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/preferences.h"
#include "headless.h"
#include "kit/preferences/pref_val.h"
#include "services/ads/promotion_list.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace dv;
using namespace dv::kit;
namespace fs = std::filesystem;

constexpr std::size_t MOST_KEYS = 64;

/// The keys of the text, where it is an object; the store itself gives no list.
std::vector<std::string> keysOf(const std::string& text) {
    std::vector<std::string> keys;
    try {
        const Json document = Json::parse(text);
        for (const Json::Member& member : document.members()) {
            if (keys.size() < MOST_KEYS) {
                keys.push_back(member.key);
            }
        }
    } catch (const JsonError&) {
    }
    return keys;
}

void readInEveryForm(const std::string& key) {
    std::ignore = PrefVal::Int(key, 7).Get();
    std::ignore = PrefVal::UInt(key, 7).Get();
    std::ignore = PrefVal::Float(key, 7).Get();
    std::ignore = PrefVal::Bool(key, true).Get();
    std::ignore = PrefVal::String(key, "fallback").Get();
    std::ignore = PrefVal::StringArray(key, {"fallback"}).Get();
    std::ignore = PrefVal::StringSet(key, {}).Get();
    std::ignore = PrefVal::DateTime(key, FIRST_MOMENT).Get();
    std::ignore = PrefVal::Enum(key, LogT::Info).Get();
    std::ignore = PrefVal::CustomStringWithFail(key, LogT::Info, EnumStringSerializer<LogT>().Write,
                                                EnumStringSerializer<LogT>().Read)
                      .Get();
    std::ignore = PrefVal::Dict<std::string, int>(key, IdentitySerializer<std::string>(),
                                                  {[](const std::string& text) { return ParseInt(text); },
                                                   [](int value) { return std::to_string(value); }},
                                                  {})
                      .Get();
    std::ignore = PrefVal::CustomStringSetWithFail<int>(
                      key, {}, [](int value) { return std::to_string(value); },
                      [](const std::string& text) { return ParseInt(text); })
                      .Get();
    std::ignore = PrefStorage<std::string>::Get(key);
    std::ignore = engine::preferences().GetBool(key);
}

/// What one key holds, as the store gives it.
struct Reading {
    bool has = false;
    int integer = 0;
    float real = 0;
    std::string text;

    explicit Reading(const engine::Preferences& store, const std::string& key)
        : has(store.has(key)),
          integer(store.getInt(key, 7)),
          real(store.getFloat(key, 7)),
          text(store.getString(key, "fallback")) {}

    bool operator==(const Reading& other) const {
        const bool sameReal = real == other.real || (std::isnan(real) && std::isnan(other.real));
        return has == other.has && integer == other.integer && sameReal && text == other.text;
    }
};

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
}

/// A game starts for every input, so it gets only the content that the readers need: looking through all of it would
/// take most of the time.
const fs::path& contentFolder() {
    static const fs::path folder = [] {
        const fs::path resources = fuzz::scratchFolder() / "content" / "resources";
        fs::create_directories(resources);
        fs::copy_file(engine::programFolder() / "content" / "resources" / "CrossPromoAdds.json",
                      resources / "CrossPromoAdds.json");
        return resources.parent_path();
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceTheLog();
    std::ignore = contentFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const fs::path folder = fuzz::scratchFolder() / "data";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / engine::Preferences::FILE_NAME, std::ios::binary) << text;

    const std::unique_ptr<engine::Application> game = fuzz::startGame(folder, contentFolder());
    engine::registerTypes(game->local<TypeRegistry>());
    engine::Preferences& store = engine::preferences();
    const std::vector<std::string> keys = keysOf(text);
    for (const std::string& key : keys) {
        readInEveryForm(key);
    }
    // The promotions keep a document of their own in a text of the store.
    std::ignore =
        engine::SceneObject::create("Promotions").addComponent<services::CrossPromoteAddDataProvider>().AddsInfo();

    // A change makes the store write the whole file, which the next start must read as it was.
    store.setInt("dollvista-fuzz", 1);
    if (!store.flush()) {
        fuzz::fail("The preferences could not be saved.");
    }
    const std::vector<std::string> filesBefore = filesIn(folder);
    const engine::Preferences again(*game);
    if (filesIn(folder) != filesBefore) {
        fuzz::fail(format("Preferences that were read wrote a file that is taken for a damaged one:\n{}",
                          *engine::DataFolder(folder).read(engine::Preferences::FILE_NAME)));
    }
    for (const std::string& key : keys) {
        if (Reading(again, key) != Reading(store, key)) {
            fuzz::fail(format("The preference `{}` read back differently from how it was written:\n{}", key,
                              *engine::DataFolder(folder).read(engine::Preferences::FILE_NAME)));
        }
    }
    return 0;
}
