#pragma once

#include "engine/tween/tween.h"
#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"

namespace dv::engine {
class Collider;
class Sprite;
class SpriteRenderer;
class Texture;
} // namespace dv::engine

namespace dv::game {

class ClickDraggable;
class PhotoCameraPhotoInit;

/// One photo that a photo camera made: a picture in one of several frames, carried about like any small thing. A tap
/// enlarges it towards the middle of the screen; any touch on it then, or putting it away in the drawer, shrinks it.
/// Its record holds the picture itself, so that it looks the same after a restart.
class PhotoCameraPhoto final : public InteractableObjectBase {
public:
    using Init = PhotoCameraPhotoInit;

    static void describe(TypeBuilder<PhotoCameraPhoto>& type);

    PhotoCameraPhoto();

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

private:
    friend class PhotoCameraPhotoInit;

    /// A `ClickDraggable`, a `Snapper` and a `HandHeld`, in that order.
    std::vector<Owned<ISerializedInteractable>> _properties;
    /// Shows the picture. It is what grows and moves when the photo is enlarged.
    Handle<SpriteRenderer> _photo;
    /// The frames, of which one is shown.
    std::vector<Handle<SceneObject>> _borders;
    /// The part of the picture that the sprite shows, from its bottom left corner, and the least that a saved picture
    /// must have.
    int _photoWidth = 400;
    int _photoHeight = 292;
    float _scaleDuration = 0.2f;
    /// Switched over when the photo changes size, unless `_zoomStatic`.
    Handle<Collider> _minimizeCollider;
    Handle<Collider> _enlargeCollider;
    /// Enlarges to 40 % of the screen's height about the frame's own column, on a row that follows its height on the
    /// screen; otherwise to 60 % in the middle of the screen.
    bool _zoomStatic = true;
};

class PhotoCameraPhotoInit final : public InteractableObjectBaseInit {
public:
    PhotoCameraPhotoInit(PhotoCameraPhoto& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    /// While it is enlarged, a touch only shrinks it, and nothing behind it takes that touch.
    Option<TouchResult> GetTouchResult(const TouchQuery& touch, bool isSpecific, bool shouldBlockClickable) override;

    /// Shows the lower left `_photoWidth` by `_photoHeight` pixels of the texture, which it keeps.
    void SetPhoto(Owned<engine::Texture> texture);
    /// Shows the picture of a saved text, and gives that text back at every save. A damaged one is logged, and the
    /// photo keeps the picture that it has.
    void SetTextureFromSave(const std::string& text);
    /// The frame that it shows; drawn at random when first asked for.
    int BorderNumber();
    void SetBorderNumber(int number) { _maybeBorderNumber = Some(number); }
    void UpdateBorder();
    /// Enlarges or shrinks it.
    void OnClickAction();

    bool isEnlarged() const { return _isEnlarged; }
    const engine::Texture* texture() const { return _texture.get(); }
    engine::SpriteRenderer& photo() const { return *_backing->_photo; }
    std::size_t borderCount() const { return _backing->_borders.size(); }
    const Handle<SceneObject>& border(std::size_t index) const { return _backing->_borders.at(index); }
    ClickDraggable& clickDraggable() const;

private:
    void enlarge();
    void shrink();
    /// Switches the colliders for the size that it is going to have.
    void useColliders(bool enlarged);
    /// Puts the picture in front of everything that the sorting has laid out, however that has changed since.
    void keepInFront(float heightOnScreen);
    /// The depth of the enlarged picture, by the height of its frame on the screen from 0 at the bottom to 1 at the
    /// top.
    float enlargedZ(float heightOnScreen) const;
    /// How far in from the screen's left and right edges, as shares of its width and with a gap, the HUD's buttons at
    /// its sides reach between the world heights `bottom` and `top`.
    Vector2 reachOfTheButtonsBeside(float bottom, float top) const;

    Handle<PhotoCameraPhoto> _backing;
    Option<int> _maybeBorderNumber;
    Owned<engine::Texture> _texture;
    Owned<engine::Sprite> _sprite;
    bool _isEnlarged = false;
    engine::Tween _tweenSequence;
    /// Enlarged photos stand just behind the world's canvas, which holds the drawer's strip, and in front of the world.
    Handle<Transform> _furthestZoomedPosition;
    /// Keeps the picture at that depth for as long as it is enlarged or shrinking.
    DisposableTracker _inFront;
    /// The text that the picture came from; empty for a photo made in this visit.
    Option<std::string> _encodedImage;
};

class PhotoCameraPhotoSaveData final : public ISaveData {
public:
    PhotoCameraPhotoSaveData(BaseSaveData base, std::string textureString, int borderNumber)
        : baseSaveData(std::move(base)), textureString(std::move(textureString)), borderNumber(borderNumber) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const BaseSaveData baseSaveData;
    const std::string textureString;
    const int borderNumber;

    SaveDataType GetDataType() const override { return SaveDataType::PhotoCameraPhoto; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    void WriteToJObject(Json& obj) const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return Some(baseSaveData.position); }
    void restore(const RestoreArgs& args) const override;
};

} // namespace dv::game
