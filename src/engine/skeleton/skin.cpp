#include "engine/skeleton/skin.h"

namespace dv::engine {

// A skin has some dozens of entries and is searched only when a slot changes, so a list is quick enough.
std::size_t Skin::indexOf(int slot, std::string_view name) const {
    const auto isWanted = [&](const Entry& entry) { return entry.slot == slot && entry.name == name; };
    return std::ranges::find_if(_entries, isWanted) - _entries.begin();
}

AttachmentRef Skin::find(int slot, std::string_view name) const {
    const std::size_t index = indexOf(slot, name);
    return index < _entries.size() ? _entries[index].attachment : nullptr;
}

void Skin::set(int slot, std::string_view name, AttachmentRef attachment) {
    const std::size_t index = indexOf(slot, name);
    if (index < _entries.size()) {
        _entries[index].attachment = std::move(attachment);
    } else {
        _entries.push_back({slot, std::string(name), std::move(attachment)});
    }
}

void Skin::merge(const Skin& other) {
    for (const Entry& entry : other._entries) {
        set(entry.slot, entry.name, entry.attachment);
    }
}

} // namespace dv::engine
