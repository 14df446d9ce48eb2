/*
 * Builds the OpenGL program for a shader by wrapping its code, which supplies `shade()`, in a
 * common vertex stage and fragment prelude. The constructor compiles and links both stages, then
 * stores the uniform locations that `GlDevice` sets before drawing. If linking fails, the error is
 * logged and the object is left with program 0 and no properties.
 */
#include "engine/render/gl/gl_program.h"

#include "core/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/shader.h"

#include <GLES3/gl3.h>

namespace dv::engine {
namespace {

// Put in front of both stages. The version directive has to be the very first thing in the source,
// hence no line break after the opening bracket.
constexpr const char* HEADER = R"(#version 300 es
precision highp float;
precision highp int;
#define rgba vec4
vec4 premultiplied(vec4 color) { return vec4(color.rgb * color.a, color.a); }
)";

// The channels arrive as integers because a float attribute may lose the bit patterns that are no ordinary numbers.
// The linker drops the outputs that a shader does not read.
constexpr const char* VERTEX_STAGE = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in uvec4 a_channel0;
layout(location = 4) in uvec4 a_channel1;
layout(location = 5) in uvec4 a_channel2;
layout(location = 6) in uvec4 a_channel3;
uniform vec2 u_center;
uniform mat2 u_projection;
uniform vec4 u_mainMap;
out vec2 v_uv, v_world;
out vec4 v_color, v_channel0, v_channel1, v_channel2, v_channel3;
flat out uvec4 v_bits0, v_bits1, v_bits2, v_bits3;
flat out int v_glyph;

void main() {
    gl_Position = vec4(u_projection * (a_position.xy - u_center), 0.0, 1.0);
    v_world = a_position.xy;
    v_glyph = a_position.z >= GLYPH_DEPTH ? 1 : a_position.z <= -GLYPH_DEPTH ? 2 : 0;
    v_uv = a_uv * u_mainMap.xy + u_mainMap.zw;
    v_color = premultiplied(a_color);
    v_bits0 = a_channel0;
    v_bits1 = a_channel1;
    v_bits2 = a_channel2;
    v_bits3 = a_channel3;
    v_channel0 = uintBitsToFloat(a_channel0);
    v_channel1 = uintBitsToFloat(a_channel1);
    v_channel2 = uintBitsToFloat(a_channel2);
    v_channel3 = uintBitsToFloat(a_channel3);
}
)";

// The bias keeps the full-size texture until it is drawn at half its size; the next reduction would look soft.
constexpr const char* FRAGMENT_STAGE = R"(
in vec2 v_uv, v_world;
in vec4 v_color, v_channel0, v_channel1, v_channel2, v_channel3;
flat in uvec4 v_bits0, v_bits1, v_bits2, v_bits3;
flat in int v_glyph;
uniform vec4 u_spriteRect;
out vec4 o_color;

vec4 picture(sampler2D source, vec2 uv) { return texture(source, uv, -0.5); }
// The distances are 128 on the outline, and 128 more or less at 8 texels inside or outside it.
vec4 glyph(sampler2D page, vec2 uv) {
    float texelsInside = (texture(page, uv).a * 255.0 - 128.0) / 16.0;
    vec2 texel = uv * vec2(textureSize(page, 0));
    float texelsPerPixel = 0.5 * (length(dFdx(texel)) + length(dFdy(texel)));
    return v_color * clamp(texelsInside / min(texelsPerPixel, 15.0) + 0.5, 0.0, 1.0);
}
// Whether the pixel is of a glyph drawn in the same call as pictures.
bool isGlyph() { return v_glyph == 1; }
// The page's picture, or white for plain triangles that have none but share the call of those that have.
vec4 pictureOrBlank(sampler2D source, vec2 uv) {
    vec4 texel = picture(source, uv);
    return v_glyph == 2 ? vec4(1.0) : texel;
}
vec2 mapped(vec4 map, vec2 uv) { return uv * map.xy + map.zw; }
vec2 spriteUv() { return (v_uv - u_spriteRect.xy) / u_spriteRect.zw; }

vec4 shade();
void main() { o_color = shade(); }
#line 1
)";

/// Gives the compiler's complaints, or nothing.
std::string attachStage(GLuint program, GLenum kind, std::initializer_list<const char*> sources) {
    const GLuint stage = glCreateShader(kind);
    // The parts are compiled as one text in the order given. Null for the lengths means that each
    // part ends at its zero byte.
    glShaderSource(stage, static_cast<GLsizei>(sources.size()), sources.begin(), nullptr);
    glCompileShader(stage);
    glAttachShader(program, stage);
    // Longer logs are cut to fit, with the closing zero included. Warnings land here too, so text
    // alone does not mean failure.
    char complaints[2048] = {};
    glGetShaderInfoLog(stage, sizeof complaints, nullptr, complaints);
    // Just marks the stage for deletion: while attached it lives on, and it goes together with the
    // program.
    glDeleteShader(stage);
    return complaints;
}

} // namespace

GlProgram::GlProgram(std::weak_ptr<GlDevice> device, const Shader& shader)
    : _device(std::move(device)), _program(glCreateProgram()) {
    // The exponent form makes the depth a float literal in GLSL whatever its value: 2 is written
    // as 2.000000e+00, where a bare 2 would be an integer and could not be compared with a float.
    const std::string header = fmt::format("{}#define GLYPH_DEPTH {:e}\n", HEADER, DrawList::GLYPH_DEPTH);
    std::string complaints = attachStage(_program, GL_VERTEX_SHADER, {header.c_str(), VERTEX_STAGE});
    // The shader's code comes last, after the helpers that it calls. The prelude ends by resetting
    // the line count, so complaints give line numbers within the shader's own code.
    complaints += attachStage(_program, GL_FRAGMENT_SHADER, {header.c_str(), FRAGMENT_STAGE, shader.code().c_str()});
    glLinkProgram(_program);

    // Checking the link is enough, because a stage that did not compile makes linking fail as
    // well. The complaints of both stages are kept until then for the message.
    GLint linked = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char linkerComplaints[1024] = {};
        glGetProgramInfoLog(_program, sizeof linkerComplaints, nullptr, linkerComplaints);
        // Leaves 0 behind, which OpenGL ignores when the destructor deletes it again.
        glDeleteProgram(std::exchange(_program, 0));
        Log::Error(fmt::format("Shader `{}` does not compile: {}{}", shader.name(), complaints, linkerComplaints));
        return;
    }

    // A uniform that the shader does not use has been optimized away and gives -1. Setting a value
    // at -1 does nothing, so callers need no check.
    const auto locate = [this](const std::string& name) { return glGetUniformLocation(_program, name.c_str()); };
    center = locate("u_center");
    projection = locate("u_projection");
    mainMap = locate("u_mainMap");
    spriteRect = locate("u_spriteRect");
    for (const Shader::Property& property : shader.properties()) {
        // One entry per property in the shader's order, which `GlDevice::applyPaint` relies on.
        // For `_MainTex` the second location is that of `_MainTexMap`, the scale and offset, and
        // it is -1 if the code declares no such uniform.
        properties.push_back({locate(property.name), locate(property.name + "Map")});
    }
}

GlProgram::~GlProgram() {
    // Once the device is gone there is nothing left to delete the program from.
    if (isOnDevice()) {
        glDeleteProgram(_program);
    }
}

void GlProgram::use() const {
    glUseProgram(_program);
}

} // namespace dv::engine
