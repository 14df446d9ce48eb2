#pragma once

#include "game/forward.h"

namespace dv::game {

/// A component under the HUD that starts once every object of the location has had its post-load step: the gift
/// bar. The HUD calls it then, once for each visit.
class IHudPart {
public:
    virtual ~IHudPart() = default;
    virtual void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) = 0;
};

} // namespace dv::game
