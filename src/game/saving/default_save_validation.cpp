/*
 * Reads the default save files among the assets and returns what is wrong with them as a list of
 * findings. The files go one by one, in order of path, through a single checker, which gathers the
 * recorded ids, the references and the first use of each instance id across them all. References
 * are judged only after the last file, since a record may refer to one that a later file holds.
 * The checker remembers the current file, and each finding is put down to it.
 */
#include "game/saving/default_save_validation.h"

#include "core/json/json.h"
#include "core/text/strings.h"
#include "core/types/field_kinds.h"
#include "core/validation/value_validator.h"
#include "engine/assets/asset_file.h"
#include "engine/assets/template.h"
#include "engine/assets/text_asset.h"
#include "game/characters/character_save_data.h"
#include "game/objects/custom_interactable.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/property_save_data.h"
#include "game/saving/save_file.h"

namespace dv::game {
namespace {

/// Where an instance id was first given out.
struct FirstUse {
    TemplateAddress templateAddress;
    std::string file;
    std::string field;
};

/// An id that a record refers to, which is looked for once every file has been read.
struct Reference {
    std::string file;
    std::string field;
    IObjectId id;
};

class DefaultSavesCheck final : ValueValidator {
public:
    // Reads the file twice over: as typed records for the checks of each, then as raw JSON for the
    // property records. A file that gives no text asset or does not parse adds no finding here.
    void checkFile(const engine::AssetFile& file, const std::string& key) {
        _file = file.path();
        const Handle<TextAsset> text = assets().loadResource<TextAsset>(GamePlaySaving::GetDefaultPath(key));
        if (!text) {
            return;
        }
        Json json;
        try {
            json = Json::parse(text->text(), JsonSyntax::Authored);
        } catch (const std::exception&) {
            // The text itself is checked with the rest of the content.
            return;
        }
        std::vector<SaveDataPtr> records;
        try {
            records = SaveFile::fromJson(json).saveDatas;
        } catch (const std::exception& error) {
            // The field is empty because the finding is about the file as a whole. Nothing else of
            // the file is checked after it, and none of its ids count as recorded.
            report("", format("its records cannot be read: {}", error.what()), ErrorCategory::Critical_SaveError);
            return;
        }
        for (std::size_t index = 0; index < records.size(); ++index) {
            checkRecord(*records[index], format("saveDatas[{}]", index));
        }
        checkPropertyRecords(json);
    }

    /// Once every file has been read: what the records refer to must be there. A spawned object is made from its
    /// template by its own record, and a part of one comes with its parent.
    void checkReferences() {
        for (const Reference& reference : _references) {
            // Findings take their file from `_file`, which by now names the last file read, so it
            // is set back to the one that holds the reference.
            _file = reference.file;
            // A reference gives one finding at most: a missing template hides a missing record.
            // Ids that are neither spawnable nor nested are not looked up at all.
            if (const auto* spawnable = reference.id.as<SpawnableObjectId>()) {
                const std::string& address = spawnable->templateAddress.v;
                if (!assets().findFile(format("{}{}", address, engine::Template::EXTENSION))) {
                    report(reference.field,
                           format("it refers to `{}`, but there is no template at \"{}\"", spawnable->v, address),
                           ErrorCategory::Critical_AssetNotFound);
                } else if (!_recorded.contains(reference.id)) {
                    report(reference.field,
                           format("it refers to `{}`, of which no default save has a record", spawnable->v),
                           ErrorCategory::Critical_BadReferenceById);
                }
            } else if (const auto* nested = reference.id.as<NestedObjectId>();
                       nested && !_recordedInstances.contains(nested->parentInstanceId.v)) {
                report(reference.field,
                       format("it refers to `{}`, a part of a spawned object of which no default save has a record",
                              nested->nestedId.v + "%" + nested->parentInstanceId.v),
                       ErrorCategory::Critical_BadReferenceById);
            }
        }
    }

    std::vector<engine::ContentFinding> findings;

private:
    void checkRecord(const ISaveData& record, const std::string& field) {
        // Listed before the checks run, so that a record with findings of its own still counts as
        // present for those that refer to it.
        _recorded.insert(record.GetLocation().GetObjectId());
        if (const auto spawnable = record.GetLocation().asSpawnable()) {
            // Kept apart from the full ids because a nested id names its parent by instance id
            // alone, without the template.
            _recordedInstances.insert(spawnable->spawnableObjectId.instanceId.v);
        }
        // The record's own checks, and what it hands over: an id is looked for at the end.
        runCheck(field, [&] { return record.ValidateSaveFile(field); });
        // Object ids are put by for the end, and other values are validated on the spot. Both
        // report by themselves, so the check returns no errors of its own.
        runCheck(field, [&] {
            for (const ICustomValidationObjectProvider::Entry& entry : record.GiveObjectsToValidateForSaveFile()) {
                const std::string path = format("{}({})", field, entry.context);
                const ValueRef value{entry.type, entry.obj.get()};
                if (const IObjectId* id = value.as<IObjectId>()) {
                    _references.push_back({_file, path, *id});
                } else {
                    validate(value, path);
                }
            }
            return ValidationErrors();
        });
        if (const auto spawnable = record.GetLocation().asSpawnable()) {
            const SpawnableObjectId& id = spawnable->spawnableObjectId;
            note(id.templateAddress, id.instanceId, field + ".loc");
        }
        // Null for a record of another kind, which the loop's condition tests before it touches
        // the property states.
        const auto* custom = dynamic_cast<const CustomInteractableSaveData*>(&record);
        for (std::size_t index = 0; custom && index < custom->propertyStates.size(); ++index) {
            if (const auto* character = dynamic_cast<const CharacterSaveData*>(custom->propertyStates[index].get())) {
                checkBabies(*character, format("{}.prs[{}]", field, index));
            }
        }
    }

    /// A property record that cannot be read costs a player only that record, and so does not keep the file from being
    /// read: a default must have none.
    void checkPropertyRecords(const Json& json) {
        // The index counts the raw array, so a field reads like `saveDatas[2].prs[0]`. Where the
        // list is absent or is not an array, the loop makes no pass.
        const Json* records = json.find("saveDatas");
        for (std::size_t index = 0; records && records->isArray() && index < records->size(); ++index) {
            const Json& record = records->elements()[index];
            const auto check = [&](const Json& property, const std::string& field) {
                try {
                    // Only whether the read throws matters, so its result is dropped. The catch is
                    // inside the lambda, so one bad record does not stop the check of the next.
                    std::ignore = SerializedInteractableConverter::ReadJson(property);
                } catch (const std::exception& error) {
                    report(format("saveDatas[{}].{}", index, field),
                           format("a property record cannot be read: {}", error.what()),
                           ErrorCategory::Critical_SaveError);
                }
            };
            const Json* properties = record.isObject() ? record.find("prs") : nullptr;
            for (std::size_t at = 0; properties && properties->isArray() && at < properties->size(); ++at) {
                check(properties->elements()[at], format("prs[{}]", at));
            }
            // The record of a holder that some objects keep within their own, which is lost alone too.
            if (properties && properties->isObject()) {
                check(*properties, "prs");
            }
            if (const Json* holder = record.isObject() ? record.find("hold") : nullptr) {
                check(*holder, "hold");
            }
        }
    }

    /// An unborn baby keeps the instance id that it will be spawned with.
    void checkBabies(const CharacterSaveData& character, std::string field) {
        // Follows the chain of unborn babies, as a baby's own save data may hold another, until
        // one has none. From `saveDatas[0].prs[1]` the first id is at `.bb.instanceId` and the
        // next at `.bb.saveData.bb.instanceId`.
        for (const CharacterSaveData* mother = &character; mother && mother->maybeBaby;
             mother = mother->maybeBaby->saveData.get()) {
            field += ".bb";
            const BabySaveData& baby = *mother->maybeBaby;
            // A blank id is not noted; otherwise babies of two templates that both lack one would
            // be reported as sharing it.
            if (!Trim(baby.instanceId.v).empty()) {
                note({baby.babyTemplate}, baby.instanceId, field + ".instanceId");
            }
            field += ".saveData";
        }
    }

    void note(const TemplateAddress& address, const SpawnableInstanceId& instance, const std::string& field) {
        // The first use stays in the map, so later ones are all compared with it. If an id comes
        // with template A, then A, then B, only the third is reported, and it names the first as
        // the owner.
        const auto [first, isFirst] = _firstUses.try_emplace(instance.v, FirstUse{address, _file, field});
        if (!isFirst && first->second.templateAddress != address) {
            report(field,
                   format("the instance id `{}` of `{}` is already that of `{}` ({}: {}). Objects of two templates "
                          "cannot share one, as their parts would be taken for each other's.",
                          instance.v, address.v, first->second.templateAddress.v, first->second.file,
                          first->second.field),
                   ErrorCategory::Critical_DuplicateIds);
        }
    }

    void report(const std::string& field, std::string message, ErrorCategory category) {
        findings.push_back({{_file, field, std::move(message)}, category});
    }

    // Findings of the inherited validation arrive here and join the same list, under the current
    // file.
    void report(const std::string& path, const CustomError& error) override {
        report(path, error.AsString(), error.category);
    }

    void checkAddress(const std::string& path, const std::string& address) override {
        if (!assets().contains(address)) {
            report(path, format("there is nothing at \"{}\"", address), ErrorCategory::Critical_AssetNotFound);
        }
    }

    // Does nothing, so a callback handed to it is neither kept nor run.
    void noteEndCallback(const std::string&, const IValidationEndCallback&) override {}

    std::string _file;
    std::vector<Reference> _references;
    // These sets and the map below are never cleared between files, which lets a reference or a
    // shared id be traced from one file to another.
    std::set<IObjectId> _recorded;
    std::set<std::string> _recordedInstances;
    std::map<std::string, FirstUse> _firstUses;
};

} // namespace

std::vector<engine::ContentFinding> ValidateDefaultSaveFiles() {
    const std::string folder = format("resources/{}/", GamePlaySaving::PATH_TO_SAVE_FILES);
    DefaultSavesCheck check;
    constexpr std::string_view EXTENSION = ".json";
    // In order of name, so that the same file is the second of two each time.
    std::vector<const engine::AssetFile*> files = assets().files();
    std::ranges::sort(files, {}, &engine::AssetFile::path);
    for (const engine::AssetFile* file : files) {
        const std::string& path = file->path();
        if (!path.starts_with(folder) || !path.ends_with(EXTENSION)) {
            continue;
        }
        // The key is the path without folder and extension, subfolders included: were the folder
        // `resources/saves/`, `resources/saves/town/a.json` would give 27 - 16 - 5 = 6 characters,
        // `town/a`. The folder ends in a slash, so it cannot overlap the extension and the length
        // cannot fall below zero.
        const std::string key = path.substr(folder.size(), path.size() - folder.size() - EXTENSION.size());
        // The timers and the patients are not files of records.
        if (key != GamePlaySaving::FILE_NAME_TIMERS && key != GamePlaySaving::PATIENTS) {
            check.checkFile(*file, key);
        }
    }
    check.checkReferences();
    // The move is spelled out because a member of a local object would otherwise be copied on
    // return.
    return std::move(check.findings);
}

} // namespace dv::game
