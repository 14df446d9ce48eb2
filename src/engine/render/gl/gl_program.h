#pragma once

#include <memory>
#include <vector>

namespace dv::engine {

class GlDevice;
class Shader;

/// A shader compiled for the graphics device, between the engine's vertex stage and the end of its fragment stage.
/// It may outlive the device, which takes its name along.
class GlProgram {
public:
    /// The vertex attributes. The four channels follow on from the first.
    enum Attribute { POSITION, UV, COLOR, FIRST_CHANNEL };

    struct PropertyLocation {
        int value = -1;
        /// A texture's scale and offset.
        int map = -1;
    };

    /// A shader that does not compile logs why, and is not `isValid`.
    GlProgram(std::weak_ptr<GlDevice> device, const Shader& shader);
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    bool isOnDevice() const { return !_device.expired(); }
    bool isValid() const { return _program != 0; }
    void use() const;

    // Where the uniforms are; -1 for one that the shader does not use.
    int center = -1;
    int projection = -1;
    int mainMap = -1;
    int spriteRect = -1;
    /// In the order of the shader's properties.
    std::vector<PropertyLocation> properties;

private:
    std::weak_ptr<GlDevice> _device;
    unsigned _program = 0;
};

} // namespace dv::engine
