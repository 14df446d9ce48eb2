#pragma once

// All that a header needs in order to name a rig, its skins and animations, and hold the attachments of its skins.

#include <memory>

namespace dv::engine {

class Attachment;
class Rig;
struct RigAnimation;
class Skin;

/// An attachment never changes once it is in a skin, so skins and slots share it.
using AttachmentRef = std::shared_ptr<const Attachment>;

} // namespace dv::engine
