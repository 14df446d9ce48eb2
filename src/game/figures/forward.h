#pragma once

// The classes that a figure is made of. Start reading at figure.h and figure_runtime.h.

#include "game/forward.h"

namespace dv::engine {
class Material;
class Mesh;
class Renderer;
class Sprite;
class Texture;
class TrackMixer;
} // namespace dv::engine

namespace dv::game {

class TexturesProviderForTovo;
class TovoAnimationColorsPalette;
class TovoSpineAnimation;
class TovoSpineAnimationControllerBase;
class TovoSpineAnimationControllerInitBase;
class TovoSpineAnimationInit;
class TovoSpineAnimationLayer;
class TovoSpineAnimationSkinAssetBase;
class TovoSpineAnimationSkinPartsGroup;
class TovoSpineAnimationSkins;
class TovoSpineAnimationSkinTemplatesAsset;

} // namespace dv::game
