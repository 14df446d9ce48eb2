#pragma once

// How a preview model sits in front of the screenshot camera for an item button's picture.

#include "core/collections/ordered_map.h"
#include "core/math/rect.h"
#include "core/reactive/tracker.h"
#include "game/character_editor/forward.h"

#include <span>

namespace dv::game {

/// Where the centring puts the model: the target's scale, and the point in the camera's space that the model's x and
/// y go to.
struct CenteredScreenshotFit {
    float scale = 1;
    Vector3 modelPositionInCameraSpace;

    bool operator==(const CenteredScreenshotFit&) const = default;
};

/// Fills the camera's height with the larger side of `boundsInCameraSpace`, times `zoom`, with its centre moved by
/// `pan`. None when there are no bounds, or when they have no size, as for an item that shows nothing: there is
/// nothing to centre then.
Option<CenteredScreenshotFit> FitCenteredScreenshot(const Option<Bounds>& boundsInCameraSpace, float orthographicSize,
                                                    float zoom, Vector2 pan);

/// The target's scale for a final scale `s`; a flipped picture mirrors it.
inline Vector3 ScreenshotTargetScale(float s, bool flipX) {
    return {flipX ? -s : s, s, s};
}

} // namespace dv::game

namespace dv::engine {
class Camera;
class RenderTexture;
} // namespace dv::engine

namespace dv::game {

/// Gives `rig` a world scale of 1 whatever its parents' scales. The camera that takes the pictures measures its view
/// and its clip range in world units, while the window that holds it is scaled for where it is shown: a location's HUD
/// canvas is a hundredth of the title's, which would bring the camera closer to the model than its near clip plane.
void KeepAtWorldScaleOne(Transform* rig);

/// Takes the pictures of the item buttons: a preview model of a character, dressed for the item, in front of an
/// orthographic camera that renders into pooled textures.
class SpineCharacterScreenshotMaker {
public:
    struct Services {
        Handle<SpineMaterialsCache> materialsCache;
        Handle<AudioManagerInit> audio;
        Handle<ClothesSettingsInit> clothesSettings;
        Handle<IBundleCache> bundleCache;
        Handle<ITemplatesCache> templatesCache;
    };

    /// The models hang under `target`, whose scale sizes them in the picture. `camera` stays disabled but while it
    /// renders. Everything made here ends with `tracker`.
    SpineCharacterScreenshotMaker(Handle<Transform> target, Handle<engine::Camera> camera, Vector2Int renderTextureSize,
                                  Services services, const ITracker& tracker);

    /// The one preview model of a form and the controller of its pictures, made on first use. None, after an error in
    /// the log, when the form's template does not load.
    Handle<SpineCharacter> PreviewModel(const CharacterEditorFormData& form);
    /// Makes the models of these forms at once, so that no later picture waits for one. Until its first picture a
    /// model made so rests apart from the used ones. A form whose template does not load is skipped.
    void WarmUp(std::span<const CharacterFormDataResolved> forms);

    /// A picture of the model as it is now, lent until `tracker` ends. `center` fits the model's bounds to the picture;
    /// otherwise the picture is panned, and centred on the named bone when it has one.
    Handle<engine::RenderTexture> TakeScreenshotOfPreviewModel(const ITracker& tracker, SpineCharacter& target,
                                                               float zoom, Vector2 pan,
                                                               const Option<std::string>& transformNameToCenter,
                                                               const std::string& debugText, bool center, bool flipX);

    /// How many textures wait in the pool.
    std::size_t idleTextures() const;

private:
    struct Pool;

    engine::RenderTexture& borrow(const ITracker& tracker) const;

    Handle<Transform> _target;
    Handle<engine::Camera> _camera;
    Services _services;
    ITracker _tracker;
    std::shared_ptr<Pool> _pool;
    OrderedMap<const CharacterEditorFormData*, Handle<SpineCharacter>> _models;
};

} // namespace dv::game

namespace dv::game {

class ItemPreviewUsingSpineRig;

/// Readies the preview model for the picture of item `id`: the blacklisted groups show a random default look, and only
/// the whitelisted attachments are shown, when there are any. With `addLocatorsFromAssetItself`, so are those that the
/// item's own skin assets touch through operations whose conditions hold on the model.
void ApplyCommonSkinEditsForPreview(const CharacterEditorItemId& id, SpineCharacter& spineCharacter,
                                    const ItemPreviewUsingSpineRig& previewData, bool editorLogStates,
                                    ITemplatesCache& templatesCache, const ITracker& mainTracker);

/// Renders the picture of item `id`: the model takes the base record, the item, and the group's edits. None for an
/// icon.
Handle<engine::RenderTexture> RenderItemPicture(SpineCharacterScreenshotMaker& maker, SpineCharacter& model,
                                                const ICharacterEditorFormItemPreview& previewData,
                                                const CharacterSaveDataResolved& baseRecord,
                                                const std::function<void(SpineCharacter&)>& applyToPreview,
                                                const CharacterEditorItemId& id, bool editorLogStates,
                                                ITemplatesCache& templatesCache, const std::string& debugText,
                                                const ITracker& pictureTracker);

/// Pictures to render, a few a frame so that no frame drops. A request for a key that waits already replaces it, in its
/// place.
class ItemPictureQueue {
public:
    static constexpr int PER_FRAME = 3;

    void Request(const std::string& key, std::function<void()> render);
    /// Forgets what waits.
    void Clear() { _waiting.clear(); }
    /// Renders the oldest requests, at most `PER_FRAME`. Gives how many it rendered.
    int RunFrame();
    std::size_t waiting() const { return _waiting.size(); }

private:
    OrderedMap<std::string, std::function<void()>> _waiting;
};

} // namespace dv::game
