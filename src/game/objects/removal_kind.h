#pragma once

namespace dv::game {

/// What the rules of deletion and of trash cans need to know of the kinds that they name, which live in their own
/// folders: a character stays whatever removes things, a thing that takes things in never goes into a trash can, and
/// one that eats food may not be deleted either.
enum class RemovalKind { Character, TakesThingsIn, EatsFood };

/// Answered by such an object, or by such a property of a custom object.
class IRemovalKind {
public:
    virtual ~IRemovalKind() = default;
    virtual RemovalKind removalKind() const = 0;
};

} // namespace dv::game
