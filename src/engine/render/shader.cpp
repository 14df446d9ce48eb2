/*
 * Turns a shader's source into GLSL and a list of properties with their defaults. The constructor
 * goes through it line by line: `readProperty` parses a uniform's declaration and strips its
 * default, and other lines pass unchanged. The finished code is then searched for the names that
 * set the two `_reads` flags.
 */
#include "engine/render/shader.h"

#include "core/text/strings.h"
#include "engine/render/gl/gl_program.h"

#include <sstream>

namespace dv::engine {
namespace {

/// Reads `uniform TYPE NAME;` or `uniform TYPE NAME = DEFAULT;`, and rewrites the line as GLSL proper.
Option<Shader::Property> readProperty(std::string& line) {
    std::string words = line.substr(0, line.find(';'));
    std::ranges::replace_if(
        words, [](char letter) { return std::string_view("=(,)").find(letter) != std::string_view::npos; }, ' ');
    std::istringstream in(words);
    std::string keyword, type, name;
    in >> keyword >> type >> name;
    std::vector<float> numbers;
    for (float number = 0; in >> number;) {
        numbers.push_back(number);
    }

    const std::size_t count = type == "sampler2D" ? 0 : type == "rgba" || type == "vec4" ? 4 : 1;
    // A word that is not a number ends the loop early and fails the `eof` test. Leaving out the
    // default is allowed and means zeros; otherwise the count must fit, so `vec4 _A = (1, 0, 0)`
    // is refused.
    if (name.empty() || !in.eof() || (!numbers.empty() && numbers.size() != count)) {
        return None;
    }
    numbers.resize(4);

    line = fmt::format("uniform {} {};", type, name);
    const auto property = [&](PropertyValue value) { return Shader::Property{name, name, std::move(value)}; };
    if (type == "sampler2D") {
        // Kept on the same line, so a declaration still takes up just one.
        line += fmt::format(" uniform vec4 {}Map;", name);
        return property(TextureSlot());
    }
    if (type == "rgba") {
        return property(Color(numbers[0], numbers[1], numbers[2], numbers[3]));
    }
    if (type == "vec4") {
        return property(Vector4(numbers[0], numbers[1], numbers[2], numbers[3]));
    }
    if (type == "float") {
        return property(numbers[0]);
    }
    if (type == "int") {
        return property(RoundToInt(numbers[0]));
    }
    return None;
}

} // namespace

Shader::Shader(std::string name, std::string_view source) {
    setName(std::move(name));
    for (std::string line : Split(source, "\n")) {
        if (Trim(line).starts_with("uniform ")) {
            // Put together first, because `readProperty` may have rewritten the line by the time
            // it fails, as for an unknown type.
            const std::string complaint = fmt::format("Shader `{}`: cannot read `{}`.", this->name(), Trim(line));
            _properties.push_back(readProperty(line).GetOrThrow(complaint));
        }
        _code += line + "\n";
    }
    const auto mentions = [this](std::string_view word) { return _code.find(word) != std::string::npos; };
    // A plain text search, so a mention in a comment counts too.
    _readsSpriteUv = mentions("spriteUv") || mentions("u_spriteRect");
    _readsChannels = mentions("v_channel") || mentions("v_bits");
}

Shader::~Shader() = default;

const Shader::Property* Shader::findProperty(PropertyId id) const {
    const auto found = std::ranges::find(_properties, id, &Property::id);
    return found == _properties.end() ? nullptr : &*found;
}

} // namespace dv::engine
