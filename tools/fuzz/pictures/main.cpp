// dollvista-fuzz-pictures: libFuzzer's program for the pictures that a child makes, with the camera or on the drawing
// board. A save keeps each as the Base64 text of its image, which the game reads back through one reader. Each input
// is taken both as the bytes of such an image, as a save would carry them, and as the saved text itself. A picture
// that cannot be read is refused; none may crash, hang, or come back larger than a save allows.

#include "core/text/base64.h"
#include "engine/loop/application.h"
#include "engine/render/image.h"
#include "game/photos/picture_text.h"
#include "headless.h"

namespace {

using namespace dv;
using namespace dv::game;

engine::Application* running = nullptr;

void read(const std::string& text) {
    const Option<engine::Image> picture = PictureText::Read(text, {1, 1}, "fuzz");
    if (!picture) {
        return;
    }
    const Vector2Int size = picture->size();
    if (size.x < 1 || size.y < 1 || size.x > PictureText::MAX_SIDE || size.y > PictureText::MAX_SIDE ||
        picture->pixels().size() != std::size_t(size.x) * std::size_t(size.y)) {
        fuzz::fail(
            format("A picture of {} by {} pixels with {} pixels was taken.", size.x, size.y, picture->pixels().size()));
    }
    for (const Color32 pixel : picture->pixels()) {
        if (pixel.a != 255) {
            fuzz::fail("A picture that was taken is not opaque.");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceTheLog();
    running = fuzz::startGame(fuzz::scratchFolder()).release();
    std::atexit([] { delete std::exchange(running, nullptr); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    read(encodeBase64(std::span<const unsigned char>(data, size)));
    read(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
