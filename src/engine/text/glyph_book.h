#pragma once

#include "engine/text/typefaces.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace dv::engine {

/// Every glyph of the typefaces, drawn by the build: drawing one takes milliseconds, and the first frame would wait for
/// each that it shows. Each is compressed on its own and unpacked when it is asked for. A book read from its file takes
/// each glyph from there when it is asked for, since a game shows few of the thousands that the book holds.
class GlyphBook {
public:
    /// An empty book, in which every glyph is missing.
    GlyphBook() = default;

    /// Draws all the glyphs of the typefaces in the folder, on several threads. Throws when they cannot be read.
    static GlyphBook draw(const std::filesystem::path& fontFolder);
    /// A book for other typefaces, or a missing or damaged file, is empty: its glyphs are then drawn when needed. The
    /// file stays open while the book lives; a glyph that it no longer holds whole is missing.
    static GlyphBook read(const std::filesystem::path& file, std::uint64_t fingerprint);
    /// Throws when the file cannot be written.
    void write(const std::filesystem::path& file) const;

    std::size_t size() const { return _glyphs.size(); }
    std::optional<Typefaces::Raster> find(unsigned index, bool bold) const;

private:
    struct File;
    struct Entry {
        Vector2Int corner;
        Vector2Int size;
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    std::uint64_t _fingerprint = 0;
    std::map<std::pair<unsigned, bool>, Entry> _glyphs;
    /// The compressed distances, one after the other: a book that was drawn holds them here, one that was read leaves
    /// them in its file, from `_packedStart` on.
    std::string _packed;
    std::shared_ptr<const File> _file;
    std::size_t _packedStart = 0;

    /// The glyph's compressed distances; none when the file cannot give them.
    std::optional<std::string> packedOf(const Entry& entry) const;
};

} // namespace dv::engine
