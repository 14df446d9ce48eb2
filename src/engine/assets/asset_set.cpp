/*
 * Reads a set member by member, gives each its address, and leaves out those that yield no asset.
 */
#include "engine/assets/asset_set.h"

#include "engine/assets/content_reader.h"

namespace dv::engine {

void AssetSet::read(const AssetFile& file) {
    ContentReader reader(file);
    for (const auto& [key, json] : file.json().members()) {
        const FieldReader::Step step(reader, key);
        Owned<Asset> member;
        reader.read(valueRef(member), json);
        if (member) {
            member->setAddress(file.address() + "/" + key);
            _members.push_back(std::move(member));
        }
    }
    // Comes after the loop because references are resolved here and may name members further down.
    reader.finish();
}

} // namespace dv::engine
