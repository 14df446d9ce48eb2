#pragma once

#include "core/types/type_fwd.h"
#include "engine/scene/component.h"

// Components that are for the people who read the content. They do nothing in the game.

namespace dv::kit {

/// A note left on an object.
class CommentComponent : public Component {
public:
    static void describe(TypeBuilder<CommentComponent>& type);

private:
    std::string _comment;
};

/// Marks an object whose sprites are layered by hand.
class SpriteRendererSortingHelper : public Component {};

} // namespace dv::kit
