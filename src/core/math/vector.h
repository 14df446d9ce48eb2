#pragma once

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <glm/vector_relational.hpp>

namespace dv {

// Vectors start at zero and matrices as the identity. Converting between sizes is explicit: `Vector2(position)`,
// `Vector3(point, z)`. GLM's `length`, `distance`, `dot`, `abs`, `min` and `max` work on them.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Matrix4 = glm::mat4;

/// A vector or a quaternion.
template <class T>
concept GlmVector = requires(const T& vector) {
    T::length();
    vector.x;
    vector[0];
};

template <int N>
float SqrMagnitude(const glm::vec<N, float>& vector) {
    return glm::dot(vector, vector);
}

/// The direction of a vector; zero for one too short to have any, where `glm::normalize` gives NaN.
template <int N>
glm::vec<N, float> Normalized(const glm::vec<N, float>& vector) {
    const float length = glm::length(vector);
    return length > 1e-5f ? vector / length : glm::vec<N, float>(0);
}

/// Steps towards `target` by at most `maxDistance`, without overshooting.
template <int N>
glm::vec<N, float> MoveTowards(const glm::vec<N, float>& current, const glm::vec<N, float>& target, float maxDistance) {
    const float distance = glm::distance(current, target);
    return distance == 0 || distance <= maxDistance ? target : current + (target - current) / distance * maxDistance;
}

inline Vector2 XY(Vector3 v) {
    return {v.x, v.y};
}

inline Vector2 XZ(Vector3 v) {
    return {v.x, v.z};
}

template <int N>
glm::vec<N, float> WithX(glm::vec<N, float> v, float x) {
    v.x = x;
    return v;
}

template <int N>
glm::vec<N, float> WithY(glm::vec<N, float> v, float y) {
    v.y = y;
    return v;
}

/// Of a 2D or a 3D vector.
template <int N>
Vector3 WithZ(const glm::vec<N, float>& v, float z) {
    return {v.x, v.y, z};
}

/// Every component is closer than `epsilon`.
template <int N>
bool Approx(const glm::vec<N, float>& a, const glm::vec<N, float>& b, float epsilon = 1e-4f) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec<N, float>(epsilon)));
}

/// The vector, shortened to `limit` if it is longer.
template <int N>
glm::vec<N, float> LimitVector(const glm::vec<N, float>& vector, float limit) {
    return glm::length(vector) <= limit ? vector : Normalized(vector) * limit;
}

inline float RectangleArea(Vector2 size) {
    return glm::abs(size.x * size.y);
}

} // namespace dv
