/*
 * Turns images into JPEG bytes and back through libjpeg. Encoding flips the rows, drops alpha and
 * hands packed RGB to `compress`; decoding calls `decompress` twice, first for the size alone, so
 * that the limit is checked before the pixel buffer is allocated, and then for the pixels. The
 * vectors live in the two `Image` methods, outside the frames that a libjpeg error jumps out of,
 * and `ErrorManager` carries the message across that jump.
 */
#include "engine/render/image.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

namespace dv::engine {
namespace {

/// libjpeg reports errors by calling `error_exit`, which must not return. It jumps back to the call that started the
/// work, in plain C frames only, where the message is kept and then thrown as an exception.
struct ErrorManager {
    // Must stay the first member: libjpeg holds a pointer to this part, and `onError` casts it
    // back to the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->back, 1);
}

// Drops warnings and traces, which libjpeg would otherwise print to stderr. Damage that it can
// work around is such a warning, so that picture still decodes.
void onMessage(j_common_ptr, int) {}

/// Returns false after a failure, with the message in `errors`. Holds nothing that needs destroying between the jump
/// and its target.
bool compress(ErrorManager& errors, const std::uint8_t* rows, int width, int height, int quality, unsigned char** out,
              unsigned long* size) {
    jpeg_compress_struct info{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    // Comes before the first call that can fail, `jpeg_create_compress` included. If that one
    // jumps here, destroying the still zeroed struct does nothing.
    if (setjmp(errors.back)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    // The colour space must be known before `jpeg_set_defaults`, which derives the file's own from
    // it and also resets the quality, so the quality follows.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg's parameter is not const, though it just reads the row. The cast to
        // `std::size_t` keeps the product out of `int`: row 2 of a picture 4 wide starts at byte
        // 24.
        auto* row = const_cast<JSAMPROW>(rows + static_cast<std::size_t>(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

struct Header {
    int width = 0;
    int height = 0;
};

/// Reads the size, and then, if `pixels` is not null and the size is allowed, the picture as RGB rows, top row first.
bool decompress(ErrorManager& errors, const std::uint8_t* bytes, std::size_t count, std::size_t maxPixels,
                Header& header, std::vector<std::uint8_t>* pixels, bool& tooLarge) {
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(count));
    jpeg_read_header(&info, TRUE);
    header = {static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
    // Multiplied as `std::size_t`, since two large sides can overflow an `int`. With a limit of
    // 1000000, 1000 by 1000 passes and 1001 by 1000 does not.
    tooLarge = header.width <= 0 || header.height <= 0 ||
               static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height) > maxPixels;
    // True means that libjpeg did not fail, so the caller must look at `tooLarge` as well.
    if (tooLarge || !pixels) {
        jpeg_destroy_decompress(&info);
        return true;
    }
    // Goes between reading the header, which sets a default, and starting. It makes greyscale come
    // out as three bytes per pixel too, which the row stride below counts on.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // The vector is sized by the caller, so nothing here allocates.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels->data() + static_cast<std::size_t>(info.output_scanline) * header.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

std::vector<std::uint8_t> Image::encodeJpeg(int quality) const {
    if (_size.x <= 0 || _size.y <= 0) {
        throw std::invalid_argument("An empty image cannot be a JPEG.");
    }
    // JPEG rows run from the top, ours from the bottom.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(_size.x) * _size.y * 3);
    std::size_t at = 0;
    for (int y = _size.y - 1; y >= 0; --y) {
        for (int x = 0; x < _size.x; ++x) {
            const Color32 pixel = _pixels[indexOf(x, y)];
            rows[at++] = pixel.r;
            rows[at++] = pixel.g;
            rows[at++] = pixel.b;
        }
    }
    ErrorManager errors{};
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool done = compress(errors, rows.data(), _size.x, _size.y, std::clamp(quality, 1, 100), &out, &size);
    std::vector<std::uint8_t> bytes;
    if (done && out) {
        bytes.assign(out, out + size);
    }
    std::free(out);
    if (!done) {
        throw std::runtime_error(std::string("Cannot write a JPEG: ") + errors.message);
    }
    return bytes;
}

Image Image::decodeJpeg(std::span<const std::uint8_t> bytes, std::size_t maxPixels) {
    // The start-of-image marker and the first byte of the next marker. The length is tested first
    // so that the indexing stays in range.
    if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) {
        throw std::invalid_argument("These bytes are not a JPEG.");
    }
    ErrorManager errors{};
    Header header;
    bool tooLarge = false;
    if (!decompress(errors, bytes.data(), bytes.size(), maxPixels, header, nullptr, tooLarge)) {
        throw std::runtime_error(std::string("Cannot read the JPEG: ") + errors.message);
    }
    if (tooLarge) {
        throw std::invalid_argument("The JPEG is " + std::to_string(header.width) + " by " +
                                    std::to_string(header.height) + " pixels, more than is allowed.");
    }
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(header.width) * header.height * 3);
    if (!decompress(errors, bytes.data(), bytes.size(), maxPixels, header, &rows, tooLarge)) {
        throw std::runtime_error(std::string("Cannot read the JPEG: ") + errors.message);
    }
    Image image({header.width, header.height});
    std::size_t at = 0;
    for (int y = header.height - 1; y >= 0; --y) {
        for (int x = 0; x < header.width; ++x, at += 3) {
            image._pixels[image.indexOf(x, y)] = {rows[at], rows[at + 1], rows[at + 2], 255};
        }
    }
    return image;
}

} // namespace dv::engine
