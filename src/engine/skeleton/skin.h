#pragma once

#include "engine/skeleton/attachment.h"

#include <span>
#include <string_view>

namespace dv::engine {

/// Says what each slot shows for each attachment name. Animations pick the name, and the skin picks the picture.
class Skin {
public:
    struct Entry {
        int slot;
        std::string name;
        AttachmentRef attachment;
    };

    explicit Skin(std::string name) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }

    /// Null when there is none.
    AttachmentRef find(int slot, std::string_view name) const;
    /// An entry that is replaced keeps its place.
    void set(int slot, std::string_view name, AttachmentRef attachment);
    /// Sets every entry of the other skin.
    void merge(const Skin& other);
    void clear() { _entries.clear(); }

    /// In the order in which they were first set.
    std::span<const Entry> entries() const { return _entries; }

private:
    std::size_t indexOf(int slot, std::string_view name) const;

    std::string _name;
    std::vector<Entry> _entries;
};

} // namespace dv::engine
