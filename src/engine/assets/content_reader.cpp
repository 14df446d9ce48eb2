/*
 * Reads the fields of a content file and connects its references. During reading, `resolveLater`
 * only notes each reference; `finish` then looks them up, inside the file where the class allows
 * it and otherwise in the catalogue, under the addresses that `addressesFor` derives from the
 * text. `finish` therefore has to follow the last read. Problems go to the catalogue under the
 * file's path.
 */
#include "engine/assets/content_reader.h"

#include "core/types/names.h"
#include "engine/assets/asset_loader.h"
#include "engine/assets/asset_set.h"

namespace dv::engine {
namespace {

/// A ".." that would leave the content folder stays in the result, which then matches nothing.
std::string joinAddress(std::string_view folder, std::string_view relative) {
    std::vector<std::string_view> pieces = splitPath(folder, '/');
    for (const std::string_view piece : splitPath(relative, '/')) {
        // A ".." never cancels another: "food" with "../../apple" drops "food", keeps the second
        // ".." and gives "../apple".
        if (piece == ".." && !pieces.empty() && pieces.back() != "..") {
            pieces.pop_back();
        } else if (piece != ".") {
            pieces.push_back(piece);
        }
    }
    std::string address;
    for (const std::string_view piece : pieces) {
        address.append(address.empty() ? "" : "/").append(piece);
    }
    return address;
}

} // namespace

ContentReader::ContentReader(const AssetFile& file)
    : FieldReader(assets().types()), _catalogue(assets()), _file(file) {}

std::vector<std::string> ContentReader::addressesFor(std::string_view text) const {
    if (text.starts_with('/')) {
        return {std::string(text.substr(1))};
    }
    std::vector<std::string> addresses{joinAddress(_file.folder(), text)};
    if (text.starts_with("./") || text.starts_with("../")) {
        return addresses;
    }
    // Siblings in a set come first. In "snap/types.assets.json", "cup" gives "snap/types/cup",
    // then "snap/cup", then "cup".
    if (_file.path().ends_with(AssetSet::EXTENSION)) {
        addresses.insert(addresses.begin(), joinAddress(_file.address(), text));
    }
    addresses.emplace_back(text);
    return addresses;
}

std::string ContentReader::completeAddress(const std::string& address) {
    const std::vector<std::string> candidates = addressesFor(address);
    for (const std::string& candidate : candidates) {
        if (_catalogue.contains(candidate)) {
            return AssetFile::addressOf(candidate);
        }
    }
    // Nothing exists there. The list is never empty, and for plain text its last address is the
    // text as written.
    return candidates.back();
}

void ContentReader::resolveLater(const ReferenceType& type, void* handle, const std::string& target) {
    // Path and holder are stored now because the reader has moved on by the time of `finish`. The
    // handle must stay in place until then.
    _references.push_back({&type, handle, target, path(), _holder});
}

void ContentReader::finish() {
    // Takes the list out first, so a second call does not resolve the same references again.
    for (const Reference& reference : std::exchange(_references, {})) {
        Object* target = resolve(reference);
        reference.type->pointTo(reference.handle, target);
        if (!target) {
            reportAt(reference.path, format("there is no {} at \"{}\"", reference.type->name(), reference.target));
        }
    }
    FieldReader::finish();
}

Object* ContentReader::resolve(const Reference& reference) {
    const WantedClass wanted{reference.type->targetType(),
                             [&](const Object& object) { return reference.type->accepts(object); }};
    std::string_view target = reference.target;
    // "@" skips the search inside the file. So does a class with a loader of its own, which is
    // looked up in the catalogue alone.
    if (target.starts_with('@')) {
        target.remove_prefix(1);
    } else if (!_catalogue.hasLoaderFor(wanted.type)) {
        if (Object* found = findInFile(target, wanted, reference.holder)) {
            return found;
        }
    }
    for (const std::string& address : addressesFor(target)) {
        if (Object* found = _catalogue.find(address, wanted)) {
            return found;
        }
    }
    return nullptr;
}

void ContentReader::reportUnknownField(const TypeInfo& type) {
    std::string known;
    for (const Field& field : type.fields()) {
        known.append(known.empty() ? "" : ", ").append(bareName(field.name));
    }
    report(format("unknown field; {} has {}", type.name(), known.empty() ? "none" : known));
}

void ContentReader::reportAt(const std::string& path, const std::string& problem) {
    _catalogue.report({_file.path(), path, problem});
}

void readAssetFields(Asset& asset, const AssetFile& file) {
    // Set before reading, so the asset has its address and name while its fields are filled.
    asset.setAddress(file.address());
    ContentReader reader(file);
    reader.read(describedValue(asset), file.json());
    reader.finish();
}

} // namespace dv::engine
