#pragma once

#include "core/types/field_reader.h"
#include "engine/assets/asset_catalogue.h"

namespace dv::engine {

/// Reads described values out of one content file. Problems go to the catalogue, with the file and the field, and
/// handles are set to the assets that they name.
///
///     ContentReader reader(file);
///     reader.read(valueRef(settings), file.json());
///     reader.finish();
class ContentReader : public FieldReader {
public:
    explicit ContentReader(const AssetFile& file);

    void finish() override;
    void reportUnknownField(const TypeInfo& type) override;
    void resolveLater(const ReferenceType& type, void* handle, const std::string& target) override;

    /// The addresses that a text in this file may stand for, in the order to try them: "./a" and "../a" are relative
    /// to the file's folder, "/a" is not, and a plain "a" is looked for in the folder first.
    std::vector<std::string> addressesFor(std::string_view text) const;

protected:
    AssetCatalogue& catalogue() const { return _catalogue; }
    const AssetFile& file() const { return _file; }

    /// Names the object whose fields are being read, which `findInFile` gets back.
    void setHolder(Object* holder) { _holder = holder; }
    /// The object of this file that a reference means, or null.
    virtual Object* findInFile(std::string_view target, const WantedClass& wanted, Object* holder) { return nullptr; }

    void reportAt(const std::string& path, const std::string& problem) override;
    std::string completeAddress(const std::string& address) override;

private:
    struct Reference {
        const ReferenceType* type;
        void* handle;
        std::string target;
        std::string path;
        Object* holder;
    };

    Object* resolve(const Reference& reference);

    AssetCatalogue& _catalogue;
    const AssetFile& _file;
    Object* _holder = nullptr;
    std::vector<Reference> _references;
};

} // namespace dv::engine
