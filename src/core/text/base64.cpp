/*
 * Converts between bytes and Base64, where three bytes make four digits of six bits each. The
 * decoder removes white space and padding, then reads the digits as one stream of bits.
 */
#include "core/text/base64.h"

namespace dv {

namespace {

// A digit's position is its value, in both directions.
constexpr std::string_view DIGITS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

std::string encodeBase64(std::span<const unsigned char> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t left = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = static_cast<std::uint32_t>(bytes[at]) << 16;
        if (left > 1) {
            group |= static_cast<std::uint32_t>(bytes[at + 1]) << 8;
        }
        if (left > 2) {
            group |= bytes[at + 2];
        }
        for (std::size_t digit = 0; digit < 4; ++digit) {
            // One byte fills two digits and leaves "==", two bytes fill three and leave "=".
            text.push_back(digit <= left ? DIGITS[group >> (18 - 6 * digit) & 63] : '=');
        }
    }
    return text;
}

std::vector<unsigned char> decodeBase64(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    const bool whole = text.size() % 4 == 0;
    // Both tests hold for "QQ==", which removes two characters. Any "=" left after this is
    // rejected below.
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
            // After two digits there are 12 bits: 8 become a byte and 4 wait for the next digit.
            bytes.push_back(static_cast<unsigned char>(bits >> (bitCount -= 8)));
        }
    }
    return bytes;
}

} // namespace dv
