#pragma once

#include "core/collections/ordered_map.h"
#include "core/collections/serializable_dictionary.h"
#include "core/reactive/tracker.h"
#include "game/figures/asset_identity.h"
#include "game/figures/forward.h"
#include "game/figures/names.h"
#include "game/objects/property.h"
#include "kit/toggles/state_toggle.h"

namespace dv::engine {
class Camera;
class MeshRenderer;
class RenderTexture;
} // namespace dv::engine

namespace dv::game {

class DiseaseData;
class ISnapperHolderForwarder;
class TovoSpineAnimationControllerBase;

/// An x-ray machine with a screen. While a character lies in its holder and the machine is on, its own camera draws
/// into a texture that the screen shows. With `spawnSkeletonData`, a copy of the character stands in that camera's
/// view: it wears the character's x-ray skins, and those of its disease, in place of its look and clothes, and it
/// takes up the character's pose once a second.
///
/// What turns it on is the first of these that its object has: a draggable part (on while it is carried), a switch
/// (on while that is on), or else the holder's own visibility. It saves nothing.
class XRay final : public ISerializedInteractable {
public:
    /// The copy of the character and where it stands.
    struct SpawnSkeletonData {
        static void describe(TypeBuilder<SpawnSkeletonData>& type);

        const Handle<Transform>& spawnPoint() const { return _spawnPoint; }
        const Handle<TovoSpineAnimationControllerBase>& animationController() const { return _animationController; }
        const SerializableDictionary<TovoSpineBoolSerialized, bool>& overrideBools() const { return _overrideBools; }

        Handle<Transform> _spawnPoint;
        Handle<TovoSpineAnimationControllerBase> _animationController;
        /// Bool variables that the copy always has, whatever the character's.
        SerializableDictionary<TovoSpineBoolSerialized, bool> _overrideBools;
    };

    /// How often the copy takes up the character's pose again.
    static constexpr float MIRROR_PERIOD = 1;

    static void describe(TypeBuilder<XRay>& type);

    XRay();
    ~XRay() override;

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    /// Yes while a character is on the screen.
    const kit::StateToggleBool& isXRayOn() const { return _isXRayOn; }
    /// The character on the screen now, if any.
    const Handle<SpineCharacter>& shownCharacter() const { return _shownCharacter; }
    /// Its copy; empty without spawn data, or while nothing is shown.
    const Handle<SpineCharacter>& shownCopy() const { return _shownCopy; }
    /// Made on first need; null before.
    engine::RenderTexture* renderTexture() const { return _renderTexture.get(); }

private:
    void Show(Handle<SpineCharacter> maybeMain, const ITracker& subTracker);
    void PrepareRenderTexture();
    /// The character's variables onto the copy, which then moves once.
    void MirrorPose(SpineCharacter& main, SpineCharacter& copy) const;
    void ShowDisease(SpineCharacter& copy, const Handle<DiseaseData>& disease);

    Handle<engine::Camera> _camera;
    Handle<engine::MeshRenderer> _xRayRenderer;
    Vector2Int _resolution{256, 256};
    Handle<ISnapperHolderForwarder> _snapperHolder;
    kit::StateToggleBool _isXRayOn;
    Option<SpawnSkeletonData> _spawnSkeletonData;

    Handle<const PostLoadInitCommonArgs> _commonArgs;
    Owned<engine::RenderTexture> _renderTexture;
    Handle<SpineCharacter> _shownCharacter;
    Handle<SpineCharacter> _shownCopy;
    /// What each body part of the copy wore before its disease's skin replaced it.
    OrderedMap<Handle<TovoSpineAnimationSkinPartsGroup>, Handle<TovoSpineAnimationSkinAssetBase>, ByAssetName,
               ByAssetName>
        _prevSkins;
};

} // namespace dv::game
