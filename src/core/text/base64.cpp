#include "core/text/base64.h"

namespace dv {

std::vector<unsigned char> decodeBase64(std::string text) {
    constexpr std::string_view DIGITS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    const bool whole = text.size() % 4 == 0;
    text.resize(text.size() - text.ends_with('=') - text.ends_with("=="));
    if (!whole || text.find_first_not_of(DIGITS) != text.npos) {
        throw std::invalid_argument("The text is not valid Base64.");
    }

    std::vector<unsigned char> bytes;
    std::size_t bits = 0;
    int bitCount = 0;
    for (const char digit : text) {
        bits = bits << 6 | DIGITS.find(digit);
        bitCount += 6;
        if (bitCount >= 8) {
            bytes.push_back(static_cast<unsigned char>(bits >> (bitCount -= 8)));
        }
    }
    return bytes;
}

} // namespace dv
