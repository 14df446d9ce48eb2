/*
 * Turns the field name of a track, such as "position.x", into AnimatedField records whose get, set
 * and parse closures reach one value of a live object. AnimatedFieldFinder::find splits the name
 * at its first dot and routes it to the active flag, the transform or a component, where the type
 * of the binding decides the kind of field. Vectors and colours become one record for each axis,
 * and each takes its own share of a key that spells the whole. Rotation alone needs extra state:
 * its axes share remembered angles, which the finder keeps for each transform.
 */
#include "engine/animation/animated_field.h"

#include "core/types/field_binding.h"
#include "core/types/field_reader.h"
#include "core/types/names.h"
#include "core/values/duration.h"
#include "core/values/percentage.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/scene/transform.h"

namespace dv::engine {
namespace {

// The place of a letter here is also its index in a vector, so the order must stay x, y, z.
constexpr std::string_view AXES = "xyz";

using Parser = std::function<Option<AnimatedValue>(const Json&)>;

Option<AnimatedValue> number(double value) {
    return AnimatedValue(value);
}

// Needs a value that holds a number; std::get throws std::bad_variant_access for text or a handle.
float asFloat(const AnimatedValue& value) {
    return static_cast<float>(std::get<double>(value));
}

Option<AnimatedValue> parseNumber(const Json& json) {
    return number(json.asFloat());
}

/// One number stands for every axis; a short array leaves the last axes alone, such as the z that sorting owns.
Parser axisParser(std::size_t axis) {
    return [axis](const Json& json) -> Option<AnimatedValue> {
        if (!json.isArray()) {
            return parseNumber(json);
        }
        // With a key of [3, 4], x gets 3, y gets 4 and z gets None. A key of plain 2 gives 2 to
        // all three.
        return axis < json.size() ? parseNumber(json.at(axis)) : None;
    };
}

/// The x, y and z of `name`, or only the one that `axis` names.
template <class Get, class Set>
std::vector<AnimatedField> vectorFields(const AnyHandle& owner, std::string_view name, std::string_view axis, Get get,
                                        Set set) {
    std::vector<AnimatedField> fields;
    for (int index = 0; index < 3; ++index) {
        // An empty axis matches every round of the loop, a single letter matches one. Anything
        // else, such as "w" or "xy", matches none and ends in the JsonError below.
        if (axis.empty() || axis == AXES.substr(index, 1)) {
            fields.push_back({format("{}.{}", name, AXES[index]), owner, true,
                              [=] { return AnimatedValue(get()[index]); },
                              [=](const AnimatedValue& value) {
                                  // The vector is read again at each write and only one axis is
                                  // replaced, so fields for the other axes can be written before
                                  // or after this one without undoing each other.
                                  Vector3 vector = get();
                                  vector[index] = asFloat(value);
                                  set(vector);
                              },
                              axis.empty() ? axisParser(index) : parseNumber});
        }
    }
    if (fields.empty()) {
        throw JsonError(format("{} has no axis \"{}\"", name, axis));
    }
    return fields;
}

// Keeps a flag as 1 or 0 and reaches it through a getter and a setter of its owner. When written,
// any number other than 0 counts as true.
template <class T>
AnimatedField flagField(std::string name, Handle<T> owner, bool (T::*get)() const, void (T::*set)(bool)) {
    return {std::move(name),
            owner,
            false,
            [=] { return AnimatedValue(((*owner).*get)() ? 1.0 : 0.0); },
            [=](const AnimatedValue& value) { ((*owner).*set)(asFloat(value) != 0); },
            [](const Json& json) { return number(json.asBool() ? 1 : 0); }};
}

AnimatedField numberField(std::string name, const FieldBinding& binding) {
    // Whole numbers, flags and enumerations fall outside this list, so they are marked as having
    // nothing between two values.
    const bool isContinuous =
        binding.is<float>() || binding.is<double>() || binding.is<Duration>() || binding.is<Percentage>();
    // Only the field's type knows its spellings, such as the names of an enumeration, and it reads them in place.
    const auto parse = [binding](const Json& json) {
        double result = 0;
        binding.look([&](void* value) {
            const ValueType& type = binding.type();
            // The read below writes straight into the live field, so its old number is taken first
            // and put back once the new one has been copied to result.
            const double before = type.number(value);
            FieldReader reader;
            type.read(value, json, reader);
            result = type.number(value);
            type.setNumber(value, before);
        });
        return number(result);
    };
    return {std::move(name),
            binding.object(),
            isContinuous,
            [binding] { return AnimatedValue(binding.number().GetOrElse(0)); },
            [binding](const AnimatedValue& value) { binding.setNumber(std::get<double>(value)); },
            parse};
}

AnimatedField textField(std::string name, const FieldBinding& binding) {
    return {std::move(name),
            binding.object(),
            false,
            [binding] { return AnimatedValue(binding.get<std::string>().GetOrElse("")); },
            [binding](const AnimatedValue& value) { binding.set(std::get<std::string>(value)); },
            [](const Json& json) { return Option<AnimatedValue>(AnimatedValue(json.asString())); }};
}

AnimatedField assetField(std::string name, const FieldBinding& binding) {
    // The cast holds only for a type of reference shape, which componentFields checks before it
    // calls this.
    const auto* type = static_cast<const ReferenceType*>(&binding.type());
    const auto get = [=] {
        AnyHandle current;
        binding.look([&](void* handle) { current = type->untyped(handle); });
        return AnimatedValue(current);
    };
    const auto set = [=](const AnimatedValue& value) {
        binding.change([&](void* handle) { type->pointTo(handle, std::get<AnyHandle>(value).object()); });
    };
    const auto parse = [=](const Json& json) {
        // The lookup is narrowed to what the field can hold: the target class, and then whatever
        // the field's own type accepts.
        const WantedClass wanted{type->targetType(), [type](const Object& found) { return type->accepts(found); }};
        const AnyHandle asset(json.isNull() ? nullptr : assets().find(json.asString(), wanted));
        // A null in the key is a real value that empties the reference, so only an address that
        // finds nothing is an error.
        if (!asset && !json.isNull()) {
            json.throwExpected(format("the address of a {}", type->name()));
        }
        return Option<AnimatedValue>(AnimatedValue(asset));
    };
    return {std::move(name), binding.object(), false, get, set, parse};
}

/// The parts of a vector, a colour or a rectangle.
std::vector<AnimatedField> axisFields(const std::string& name, Component& component, std::string_view path,
                                      const FieldBinding& whole) {
    std::size_t count = 0;
    whole.look([&](void* value) { count = whole.type().partCount(value); });
    std::vector<AnimatedField> fields;
    for (std::size_t index = 0; index < count; ++index) {
        const std::string_view axis = whole.type().partName(index);
        // Each part is bound by its own path, so writing one axis does not touch the others. The
        // result is dereferenced unchecked because the part's name comes from the type itself.
        const FieldBinding part = *FieldBinding::find(component, format("{}.{}", path, axis));
        AnimatedField& field = fields.emplace_back(numberField(format("{}.{}", name, axis), part));
        // Replaces the parser from numberField, which expects a lone number, because a key of the
        // whole field holds all the parts. A path that already ends in one part never comes here
        // and keeps the parser for a lone number.
        field.parse = axisParser(index);
        // A colour is read as a whole and then split, so any spelling that fromJson accepts will
        // do. Every part gets a value this way, unlike the axes that a short array leaves out.
        if (whole.is<Color>()) {
            field.parse = [index](const Json& json) {
                const Color color = fromJson<Color>(json);
                return number(std::array{color.r, color.g, color.b, color.a}.at(index));
            };
        }
    }
    return fields;
}

// Finds a component by class name and number, counting in the order of allComponents. The count
// goes up only on a matching name, so number 2 means the second component of that class, whatever
// stands between them. Components without a described value are passed over.
Component& findComponent(SceneObject& object, std::string_view className) {
    const NumberedName wanted = parseNumberedName(className);
    std::size_t seen = 0;
    for (const auto& component : object.allComponents()) {
        const ValueRef described = describedValue(*component);
        if (described && described.type->name() == wanted.name && ++seen == wanted.number) {
            return *component;
        }
    }
    throw JsonError(format("the object has no component \"{}\"", className));
}

std::vector<AnimatedField> componentFields(const std::string& name, Component& component, std::string_view path) {
    // This comes before the search for a binding because the flag is reached through the
    // component's methods.
    if (path == "enabled") {
        return {flagField<Component>(name, component, &Component::isEnabled, &Component::setEnabled)};
    }
    const Option<FieldBinding> binding = FieldBinding::find(component, path);
    if (!binding) {
        throw JsonError(format("the component has no field \"{}\"", path));
    }
    if (binding->isNumber()) {
        return {numberField(name, *binding)};
    }
    if (binding->is<std::string>()) {
        return {textField(name, *binding)};
    }
    if (binding->type().shape() == ValueShape::Reference) {
        return {assetField(name, *binding)};
    }
    // These are the types that can be split into numbers; other compound fields are refused below,
    // though a number inside one can still be keyed by its own path.
    if (binding->is<Vector2>() || binding->is<Vector2Int>() || binding->is<Vector3>() || binding->is<Vector4>() ||
        binding->is<Color>() || binding->is<Rect>()) {
        return axisFields(name, component, path, *binding);
    }
    throw JsonError(format("a {} cannot be keyed as a whole", binding->type().name()));
}

} // namespace

std::vector<AnimatedField> AnimatedFieldFinder::find(SceneObject& object, const std::string& field) {
    // "SpriteRenderer.color.a" splits into "SpriteRenderer" and "color.a". Without a dot the head
    // is the whole name and the rest is empty.
    const std::size_t dot = field.find('.');
    const std::string_view head = std::string_view(field).substr(0, dot);
    const std::string_view rest = dot == std::string::npos ? "" : std::string_view(field).substr(dot + 1);
    const Handle<Transform> transform = object.transform();

    // The names handled from here down to rotation win over a component class of the same name,
    // since components are tried last.
    if (field == "active") {
        return {flagField<SceneObject>(field, object, &SceneObject::isActiveSelf, &SceneObject::setActive)};
    }
    if (head == "position") {
        return vectorFields(
            transform, head, rest, [=] { return transform->localPosition(); },
            [=](Vector3 position) { transform->setLocalPosition(position); });
    }
    if (head == "scale") {
        return vectorFields(
            transform, head, rest, [=] { return transform->localScale(); },
            [=](Vector3 scale) { transform->setLocalScale(scale); });
    }
    if (head == "rotation") {
        // A bare "rotation" means the turn about z, and its field is named "rotation.z", just as
        // if the axis had been written out.
        return rotationFields(object, rest.empty() ? "z" : rest);
    }
    return componentFields(field, findComponent(object, head), rest);
}

std::vector<AnimatedField> AnimatedFieldFinder::rotationFields(SceneObject& object, std::string_view axis) {
    const Handle<Transform> transform = object.transform();
    // All rotation fields of one transform share this vector, even when separate calls to find
    // made them. The closures copy the shared pointer, so the angles outlive the finder if the
    // fields do.
    std::shared_ptr<Vector3>& shared = _angles[transform];
    if (!shared) {
        shared = std::make_shared<Vector3>(0);
    }
    // Gives the remembered angles for as long as they still describe the transform's rotation.
    // After a key of 370 degrees it returns 370, where the rotation alone could not tell that from
    // 10. The dot product is taken without its sign because a quaternion and its negative are the
    // same turn. If the two differ, the angles are read back and folded into -180 up to 180: 270
    // becomes (270 + 180) mod 360 - 180 = -90.
    const auto get = [transform, angles = shared] {
        constexpr float SAME_TURN = 1 - 1e-6f;
        // Someone else has turned it since. The short way round suits blending.
        if (std::abs(glm::dot(fromEuler(*angles), transform->localRotation())) < SAME_TURN) {
            *angles = glm::mod(transform->localEulerAngles() + 180.0f, 360.0f) - 180.0f;
        }
        return *angles;
    };
    // Remembers the angles exactly as given before turning the transform, so that the next get
    // finds both in agreement and does not fold them.
    const auto set = [transform, angles = shared](Vector3 degrees) {
        *angles = degrees;
        transform->setLocalEulerAngles(degrees);
    };
    return vectorFields(transform, "rotation", axis, get, set);
}

} // namespace dv::engine
