// 1,000 moving sprites through the engine, against the same quads in one hand-written draw call.

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/transform.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace dv::engine {
namespace {

namespace fs = std::filesystem;

// Four corners each make 4,000 vertices, which 16-bit indices can address; they would run out past
// 16,384 quads.
constexpr int SPRITE_COUNT = 1000;
// Half the width and height of the camera's view in world units. BareRenderer divides by it to get
// from the world to clip space, so it has to agree with what the camera shows.
const Vector2 HALF_VIEW{6.4f, 3.6f};

// Depends on nothing but its arguments, so both ways of drawing put a sprite at the same place in
// the same frame. The factor 0.9 keeps positions within 5.76 across and 3.24 up of the centre.
Vector2 positionOf(int sprite, int frame) {
    const float time = static_cast<float>(frame) / 60;
    return Vector2(std::sin(sprite * 1.7f + time), std::sin(sprite * 2.3f + time * 0.7f)) * HALF_VIEW * 0.9f;
}

/// The food, which shares one page.
std::vector<Owned<Sprite>> loadPictures(const fs::path& content) {
    std::vector<Owned<Sprite>> pictures;
    // A directory is listed in no particular order; the set sorts the paths, so that each sprite
    // gets the same picture in every run.
    for (const fs::path& file : std::set<fs::path>(fs::directory_iterator(content / "food"), {})) {
        if (file.extension() == ".svg") {
            std::ostringstream document;
            document << std::ifstream(file).rdbuf();
            pictures.push_back(Sprite::fromSvg(document.str()));
        }
    }
    return pictures;
}

/// The least OpenGL that draws the same picture, into whichever target is bound.
class BareRenderer {
public:
    // Needs a current OpenGL context, already for the initializer of _program, and at least one
    // picture. The texture is taken from the first picture alone, so the others have to be on the
    // same page.
    explicit BareRenderer(const std::vector<Owned<Sprite>>& pictures) {
        for (const Owned<Sprite>& picture : pictures) {
            _shapes.emplace_back(picture->localRect(), picture->uvRect());
        }

        attach(GL_VERTEX_SHADER, R"(#version 300 es
            layout(location = 0) in vec4 corner;
            out vec2 uv;
            void main() { gl_Position = vec4(corner.xy, 0.0, 1.0); uv = corner.zw; })");
        // The bias of -0.5 makes the sampler choose its mipmap level half a step towards the
        // sharper ones.
        attach(GL_FRAGMENT_SHADER, R"(#version 300 es
            precision highp float;
            uniform sampler2D atlas;
            in vec2 uv;
            out vec4 color;
            void main() { color = texture(atlas, uv, -0.5); })");
        glLinkProgram(_program);

        const Texture& atlas = *pictures.front()->texture();
        glGenTextures(1, &_texture);
        glBindTexture(GL_TEXTURE_2D, _texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.width(), atlas.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     atlas.readPixels().pixels().data());
        // Has to be set before glGenerateMipmap, which builds levels only up to this one; the copy
        // then has as many reductions as the engine's atlas.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, atlas.settings().reductions);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenerateMipmap(GL_TEXTURE_2D);

        std::vector<GLushort> indices;
        for (int quad = 0; quad < SPRITE_COUNT; ++quad) {
            // Two triangles that share the diagonal from corner 0 to corner 2: quad 2 gets 8, 9,
            // 10 and 8, 10, 11. This relies on draw() writing the corners in order around the
            // quad.
            for (const int corner : {0, 1, 2, 0, 2, 3}) {
                indices.push_back(static_cast<GLushort>(quad * 4 + corner));
            }
        }
        glGenVertexArrays(1, &_vertexArray);
        glBindVertexArray(_vertexArray);
        glGenBuffers(2, _buffers);
        // The vertex array remembers this binding, so it must be bound first, and draw() need not
        // bind the indices again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::span(indices).size_bytes(), indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, _buffers[0]);
        glEnableVertexAttribArray(0);
        // Takes its data from the buffer bound to GL_ARRAY_BUFFER at this moment: four floats a
        // vertex, position and then texture coordinates, with no gaps.
        glVertexAttribPointer(0, 4, GL_FLOAT, false, 0, nullptr);
    }

    void draw(int frame) {
        _corners.clear();
        for (int i = 0; i < SPRITE_COUNT; ++i) {
            // The same choice by remainder as in movingSprites(), so that sprite i shows the same
            // picture both ways.
            const auto& [area, uv] = _shapes[i % _shapes.size()];
            const Vector2 position = positionOf(i, frame);
            for (const Vector2& corner : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
                // With the sprite at (3.2, 0) and an area from (-0.5, -0.5) to (0.5, 0.5), the
                // corner (1, 1) is at (3.7, 0.5) in the world and about (0.58, 0.14) in clip
                // space.
                _corners.emplace_back((position + area.min() + area.size() * corner) / HALF_VIEW,
                                      uv.min() + uv.size() * corner);
            }
        }
        glClear(GL_COLOR_BUFFER_BIT);
        // Program, texture and buffers are bound anew each frame, since the engine draws in
        // between on the same context. Target, viewport and blending are not set here but taken as
        // the engine left them, so a frame of the engine has to come first.
        glUseProgram(_program);
        glBindTexture(GL_TEXTURE_2D, _texture);
        glBindVertexArray(_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, _buffers[0]);
        // Specifying the whole buffer again lets the driver hand out new storage instead of
        // waiting for a draw that still reads the old one.
        glBufferData(GL_ARRAY_BUFFER, std::span(_corners).size_bytes(), _corners.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, SPRITE_COUNT * 6, GL_UNSIGNED_SHORT, nullptr);
    }

private:
    void attach(GLenum kind, const char* source) const {
        const GLuint stage = glCreateShader(kind);
        glShaderSource(stage, 1, &source, nullptr);
        glCompileShader(stage);
        glAttachShader(_program, stage);
    }

    std::vector<std::pair<Rect, Rect>> _shapes;
    std::vector<Vector4> _corners;
    GLuint _program = glCreateProgram();
    GLuint _texture = 0;
    GLuint _vertexArray = 0;
    GLuint _buffers[2] = {};
};

/// Until the last pixel is written.
double millisecondsOf(const std::function<void()>& draw) {
    const auto start = std::chrono::steady_clock::now();
    draw();
    // Without this, only the time to queue the commands would be measured.
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

Image readTarget() {
    Image image(screen().size());
    glReadPixels(0, 0, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.pixels().data());
    return image;
}

/// But for rounding.
bool lookAlike(const Image& a, const Image& b) {
    std::size_t different = 0;
    for (std::size_t i = 0; i < a.pixels().size(); ++i) {
        // Compares green alone and lets it differ by up to 8.
        different += std::abs(a.pixels()[i].g - b.pixels()[i].g) > 8;
    }
    // On a screen of 1280x720, which has 921,600 pixels, up to 920 may differ.
    return different < a.pixels().size() / 1000;
}

double medianOf(std::vector<double> values) {
    // Sorts its own copy, so the caller's list keeps its order. There must be at least one value;
    // of 300, the 151st smallest is given.
    std::ranges::sort(values);
    return values[values.size() / 2];
}

void movingSprites(benchmark::State& state) {
    const fs::path home = fs::read_symlink("/proc/self/exe").parent_path();
    // Declared before the pictures and the bare renderer, so that it is destroyed after them.
    Application application(
        {.headless = true, .contentFolder = home / "content", .generatedFolder = home / "generated"});
    SceneObject::create("Camera").addComponent<Camera>().transform().setPosition({0, 0, -10});
    const std::vector<Owned<Sprite>> pictures = loadPictures(application.contentFolder());
    std::vector<Transform*> transforms;
    for (int i = 0; i < SPRITE_COUNT; ++i) {
        auto& renderer = SceneObject::create("Sprite").addComponent<SpriteRenderer>();
        renderer.setSprite(pictures[i % pictures.size()]);
        transforms.push_back(&renderer.transform());
    }

    int frame = 0;
    const auto drawWithEngine = [&] {
        for (int i = 0; i < SPRITE_COUNT; ++i) {
            // Each sprite is a little nearer to the camera at z = -10 than the one before, down to
            // -0.999 for the last. Later sprites thus belong on top, as they do in the bare
            // renderer, which paints them in the order of its indices.
            transforms[i]->setPosition(Vector3(positionOf(i, frame), i * -0.001f));
        }
        renderSystem().drawOffscreen();
    };
    // Frame 0 is drawn both ways and compared before anything is timed, since a ratio between
    // different pictures would mean nothing.
    drawWithEngine();
    const Image expected = readTarget();
    BareRenderer bare(pictures);
    bare.draw(frame);
    if (!lookAlike(expected, readTarget())) {
        // The reporter in main.cpp keeps this text as the reason why the figure is missing.
        state.SkipWithError("The two ways of drawing give different pictures.");
        return;
    }

    // Taking turns frame by frame exposes both to the same load on the machine.
    std::vector<double> engineTimes;
    std::vector<double> bareTimes;
    for (auto _ : state) {
        ++frame;
        engineTimes.push_back(millisecondsOf(drawWithEngine));
        bareTimes.push_back(millisecondsOf([&] { bare.draw(frame); }));
    }
    state.counters["engine_ms"] = medianOf(engineTimes);
    state.counters["bare_gl_ms"] = medianOf(bareTimes);
    state.counters["render_over_bare_gl"] = medianOf(engineTimes) / medianOf(bareTimes);
    state.counters["draw_calls"] = renderSystem().stats().drawCalls;
}

// The fixed count becomes part of the benchmark's name, "movingSprites/iterations:300", under
// which main.cpp looks up the ratio. A change here has to be made there too.
BENCHMARK(movingSprites)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dv::engine
