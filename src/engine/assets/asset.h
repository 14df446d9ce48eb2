#pragma once

#include "core/objects/object.h"

#include <string>

namespace dv::engine {

/// Something that is loaded once and shared: a picture, a sound, a template, a data asset. The catalogue owns those
/// that come from files; one made at run time has an owner of its own and no address.
///
/// A data asset is a described class derived from this one, registered by name and authored in an ".asset.json" file.
class Asset : public Object {
public:
    /// Its key in the catalogue: the file's path in the content folder without the extension, "food/apple".
    const std::string& address() const { return _address; }
    /// The last piece of the address, "apple", unless it was given another.
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }

    /// For the catalogue. It also names an asset that has no name yet.
    void setAddress(std::string address);

    std::string debugName() const override;

private:
    std::string _address;
    std::string _name;
};

} // namespace dv::engine
