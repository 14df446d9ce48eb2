/*
 * Reads all the files of the catalogue and gathers what is wrong with them into one sorted list.
 * `run` first walks the files, then runs the end callbacks, and only then merges the catalogue's
 * problems with the validator's own findings. `_file` is the state that ties these together: it is
 * set before each file and each callback, because `report` is given only a path within the file.
 * The lists of validated objects and spawnable addresses grow during the walk and are complete
 * when the callbacks get them.
 */
#include "engine/assets/content_validator.h"

#include "core/types/described.h"
#include "core/validation/value_validator.h"
#include "engine/assets/asset_set.h"
#include "engine/assets/object_reader.h"
#include "engine/assets/scene_files.h"
#include "engine/assets/template.h"
#include "engine/assets/text_asset.h"

namespace dv::engine {
namespace {

// An empty path is the top of the file, so no dot is put in front: "" and "Door" give "Door",
// while "children.Apple" and "Door" give "children.Apple.Door".
std::string joinPath(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

/// Gives the keys that a file uses for things of one name: "Apple", "Apple#2".
class KeyNumbers {
public:
    std::string next(const std::string& name) {
        // A new name starts at zero, so its first use counts as 1 and keeps the plain name.
        const int number = ++_counts[name];
        return number == 1 ? name : format("{}#{}", name, number);
    }

private:
    std::map<std::string, int> _counts;
};

class ContentValidator final : ValueValidator {
public:
    std::vector<ContentFinding> run() {
        for (const AssetFile* file : assets().files()) {
            _file = file->path();
            try {
                validateFile(*file);
            } catch (const std::exception& error) {
                // An exception ends the work on this file alone. The problem has an empty field,
                // as it concerns the file as a whole.
                assets().report({_file, {}, error.what()});
            }
        }
        // This has to wait until the last file is done, since a callback may ask about objects and
        // addresses from any of them.
        for (const EndCallback& each : _endCallbacks) {
            _file = each.file;
            runCheck(each.path, [&] {
                return each.callback->ValidationEndCallback(_validated, assets().problems().empty(), _spawnable);
            });
        }

        std::vector<ContentFinding> findings;
        for (const ContentProblem& problem : assets().problems()) {
            findings.push_back({problem, ErrorCategory::Critical_BadSetup});
        }
        // A field that could not be read is left empty, which is not a second mistake.
        std::ranges::copy_if(_findings, std::back_inserter(findings), [](const ContentFinding& finding) {
            // Both the file and the field must match, so a problem with one field does not hide
            // findings about its neighbours.
            return std::ranges::none_of(assets().problems(), [&](const ContentProblem& problem) {
                return problem.file == finding.problem.file && problem.field == finding.problem.field;
            });
        });
        // The sort must be stable: within a file, the catalogue's problems stay ahead of the
        // findings, and both keep the order in which they were met.
        std::ranges::stable_sort(findings, {},
                                 [](const ContentFinding& finding) { return std::string_view(finding.problem.file); });
        return findings;
    }

private:
    struct EndCallback {
        std::string file;
        std::string path;
        const IValidationEndCallback* callback;
    };

    void validateFile(const AssetFile& file) {
        if (file.path().ends_with(SCENE_EXTENSION)) {
            KeyNumbers keys;
            // The scene is stored before it is checked, and the loop runs over the stored list, so
            // the objects outlive this call.
            for (const Owned<SceneObject>& root : _scenes.emplace_back(ObjectReader::readScene(file))) {
                validateTree(*root, keys.next(root->name()));
            }
            return;
        }
        for (Asset* asset : assets().loadFile(file)) {
            if (const auto* asTemplate = dynamic_cast<Template*>(asset)) {
                // An abstract template is still loaded, so errors in reading it are reported, but
                // its values are not checked.
                if (!asTemplate->isAbstract()) {
                    validateTree(asTemplate->root(), {});
                }
            } else if (const auto* set = dynamic_cast<AssetSet*>(asset)) {
                for (const Owned<Asset>& member : set->members()) {
                    validateAsset(*member, member->name());
                }
            } else if (const auto* text = dynamic_cast<TextAsset*>(asset); text && file.path().ends_with(".json")) {
                // Default saves alone are read with their comments.
                const bool isDefaultSave = file.path().starts_with("resources/DefaultSaveFiles/");
                // Parsed only for the exception that malformed text throws, which `run` turns into
                // a problem of this file.
                Json::parse(text->text(), isDefaultSave ? JsonSyntax::Authored : JsonSyntax::Strict);
            } else {
                // Only in an ".asset.json" file does the type name become part of the path. In
                // other files the fields are named from the top.
                validateAsset(*asset, {}, file.path().ends_with(".asset.json"));
            }
        }
    }

    // Builds the paths in the form of the file's keys: the second child "Apple" of the top object
    // has its component at "children.Apple#2.Door".
    void validateTree(const SceneObject& object, const std::string& path) {
        KeyNumbers componentKeys;
        for (const Owned<Component>& component : object.allComponents()) {
            if (const ValueRef value = describedValue(*component)) {
                validateValue(*component, value, joinPath(path, componentKeys.next(value.type->name())));
            }
        }
        KeyNumbers childKeys;
        for (const SceneObject* child : object.children()) {
            validateTree(*child, joinPath(path, "children." + childKeys.next(child->name())));
        }
    }

    void validateAsset(Asset& asset, const std::string& path, bool isUnderItsType = true) {
        if (const ValueRef value = describedValue(asset)) {
            validateValue(asset, value, isUnderItsType ? joinPath(path, value.type->name()) : path);
        }
    }

    void validateValue(Object& object, ValueRef value, const std::string& path) {
        // Must come before `validate`, because `checkAddress` takes the last entry as the object
        // that holds the address.
        _validated.emplace_back(object);
        validate(value, path);
    }

    void report(const std::string& path, const CustomError& error) override {
        _findings.push_back({{_file, path, error.AsString()}, error.category});
    }

    void checkAddress(const std::string& path, const std::string& address) override {
        if (!assets().contains(address)) {
            report(path, {format("there is nothing at \"{}\"", address), ErrorCategory::Critical_AssetNotFound});
        } else if (assets().findFile(format("{}{}", address, Template::EXTENSION))) {
            // Only an address with a template file counts as spawnable. It is filed under its last
            // part, "apple" for "food/apple"; without a slash, `rfind` gives npos, which wraps to
            // 0 when 1 is added, and the whole address is the name.
            _spawnable[{address.substr(address.rfind('/') + 1), address}].emplace(_validated.back(), path);
        }
    }

    // Only a pointer is kept, so the value that holds the callback has to stay alive until `run`
    // has called it.
    void noteEndCallback(const std::string& path, const IValidationEndCallback& callback) override {
        _endCallbacks.push_back({_file, path, &callback});
    }

    std::string _file;
    std::vector<ContentFinding> _findings;
    std::vector<Handle<Object>> _validated;
    IValidationEndCallback::SpawnableObjects _spawnable;
    std::vector<EndCallback> _endCallbacks;
    /// Kept for the end callbacks.
    std::deque<std::vector<Owned<SceneObject>>> _scenes;
};

} // namespace

std::string ContentFinding::ToString() const {
    return format("{} ({})", problem, enumName(category));
}

std::vector<ContentFinding> validateContent() {
    return ContentValidator().run();
}

} // namespace dv::engine
