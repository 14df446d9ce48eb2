#pragma once

#include "core/json/json.h"

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace dv::engine {

class SceneObject;

/// Numbers, flags and enumerations are all kept as a number.
using AnimatedValue = std::variant<double, std::string, AnyHandle>;

/// One value of one object that a clip can write. A vector or a colour is one of these for each axis, so that clips
/// which key the whole and clips which key a part can be mixed.
struct AnimatedField {
    /// Unique within its owner: "position.x".
    std::string name;
    /// The object or component that holds it. The functions below need it alive.
    AnyHandle owner;
    /// Whether there is anything between two of its values.
    bool isContinuous = false;
    std::function<AnimatedValue()> get;
    std::function<void(const AnimatedValue&)> set;
    /// This field's share of a key's value: none for an axis that the key leaves out. Throws JsonError.
    std::function<Option<AnimatedValue>(const Json&)> parse;
};

/// Finds what the `field` of a track means on an object.
class AnimatedFieldFinder {
public:
    /// Throws JsonError if there is no such field, or it is of a kind that cannot be keyed.
    std::vector<AnimatedField> find(SceneObject& object, const std::string& field);

private:
    std::vector<AnimatedField> rotationFields(SceneObject& object, std::string_view axis);

    /// The angles as they were keyed. Reading them back from a rotation would fold them at each half turn.
    std::map<AnyHandle, std::shared_ptr<Vector3>> _angles;
};

} // namespace dv::engine
