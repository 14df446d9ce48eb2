#pragma once

#include "core/math/curve.h"
#include "core/values/min_max.h"
#include "engine/particles/color_range.h"

namespace dv::engine {

class SpriteRenderer;

/// Which scale sizes the particles and their motion.
enum class ParticleScaling {
    /// The transform's scale in the world.
    Hierarchy,
    /// The transform's own scale, whatever its parents' are.
    Local,
    /// None. The scale in the world still stretches the shape that particles appear in.
    Shape,
};

/// When a particle system emits, and how much.
struct ParticleEmission {
    static void describe(TypeBuilder<ParticleEmission>& type);

    /// Switched off, the system plays on without making particles.
    bool enabled = true;
    /// Whether the system starts by itself each time it becomes enabled and active.
    bool playOnEnable = true;
    /// Seconds between `play` and the first cycle.
    float delay = 0;
    /// Seconds of one cycle.
    float duration = 1;
    bool loop = false;
    /// Particles at the start of each cycle.
    int burst = 0;
    float perSecond = 0;
    /// Particles for each world unit that the system moves, spread along its way.
    float perUnit = 0;
    /// While this many are alive, no more are made.
    int maxCount = 1000;
};

/// Where particles appear, and which way they set off.
struct ParticleShape {
    enum class Kind {
        Point,
        /// Anywhere in a rectangle of `size`.
        Box,
        /// On a circle of `radius`, within `arc` degrees centred on `direction`. They fly outwards.
        Arc,
        /// Anywhere in the rectangle of the `sprite` renderer, or at a point while there is none.
        Sprite,
    };

    static void describe(TypeBuilder<ParticleShape>& type);

    Kind kind = Kind::Point;
    Vector2 size{1, 1};
    float radius = 0.5f;
    float arc = 360;
    Handle<SpriteRenderer> sprite;
    /// Degrees counter-clockwise from the local x axis: 90 is up.
    float direction = 90;
    /// The width in degrees of the fan that particles set off in.
    float spread = 0;
};

/// What each particle starts with, drawn at random from these ranges.
struct ParticleStart {
    static void describe(TypeBuilder<ParticleStart>& type);

    /// Seconds.
    MinMaxFloat lifetime{1, 1};
    /// Units a second.
    MinMaxFloat speed{1, 1};
    /// The width in units.
    MinMaxFloat size{0.2f, 0.2f};
    /// Degrees, and degrees a second.
    MinMaxFloat rotation;
    MinMaxFloat spin;
    ColorRange color;
};

/// What happens to a particle while it lives.
struct ParticleLife {
    static void describe(TypeBuilder<ParticleLife>& type);

    /// Pulls down in the world, in units a second squared. Below zero, particles rise.
    float gravity = 0;
    /// How quickly particles slow down: at 1 they lose about two thirds of their speed in a second.
    float drag = 0;
    /// Multiply the start size and colour, over the life from 0 to 1.
    Curve size = Curve::constant(1);
    Gradient color;
    /// Whether particles move along with the system, or stay behind in the world.
    bool followsSystem = true;
};

} // namespace dv::engine
