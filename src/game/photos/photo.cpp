/*
 * Runs a photo that a tap enlarges and shrinks, and saves it together with its picture.
 * PhotoCameraPhoto holds the settings and properties, PhotoCameraPhotoInit the live state, and
 * PhotoCameraPhotoSaveData the record between visits. Taps reach OnClickAction from the
 * ClickDraggable or, while the photo is enlarged, from GetTouchResult; _isEnlarged then decides
 * between enlarge and shrink, which share one tween sequence. A late update callback holds the
 * picture's depth while it is enlarged or moving. A saved frame number has to be set before
 * PostLoad runs UpdateBorder, or the frame on show does not follow it until UpdateBorder is called
 * again.
 */
#include "game/photos/photo.h"

#include "core/json/json.h"
#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/camera/full_screen_world_canvas.h"
#include "game/camera/panel_in_sight.h"
#include "game/clickables/click_draggable.h"
#include "game/dragging/hand_held.h"
#include "game/drawer/character_selection.h"
#include "game/hud/ui_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/touch_result.h"
#include "game/photos/picture_text.h"
#include "game/snapping/snapper.h"
#include "game/sorting/sorting_helpers.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

constexpr float PIXELS_PER_UNIT = 500;
/// No enlarged photo is taller than this, in world units, however far the camera zooms out.
constexpr float MAX_ENLARGED_HEIGHT = 700;

} // namespace

// _photo is dereferenced later on without a test, so it has to be set. The two colliders carry no
// such mark, and useColliders tests them before use.
void PhotoCameraPhoto::describe(TypeBuilder<PhotoCameraPhoto>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &PhotoCameraPhoto::_properties).notNull();
    type.field("_photo", &PhotoCameraPhoto::_photo).notNull();
    type.field("_borders", &PhotoCameraPhoto::_borders).notNull();
    type.field("_photoWidth", &PhotoCameraPhoto::_photoWidth).nonZero();
    type.field("_photoHeight", &PhotoCameraPhoto::_photoHeight).nonZero();
    type.field("_scaleDuration", &PhotoCameraPhoto::_scaleDuration);
    type.field("_minimizeCollider", &PhotoCameraPhoto::_minimizeCollider);
    type.field("_enlargeCollider", &PhotoCameraPhoto::_enlargeCollider);
    type.field("_zoomStatic", &PhotoCameraPhoto::_zoomStatic);
}

PhotoCameraPhoto::PhotoCameraPhoto() {
    // The order matters: clickDraggable() takes the entry at index 0 and casts it by reference, so
    // another type in first place would make the cast throw.
    _properties.push_back(makeOwned<ClickDraggable>());
    _properties.push_back(makeOwned<Snapper>());
    _properties.push_back(makeOwned<HandHeld>());
}

Owned<InteractableObjectBaseInit> PhotoCameraPhoto::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<PhotoCameraPhotoInit>(*this, args);
}

PhotoCameraPhotoInit::PhotoCameraPhotoInit(PhotoCameraPhoto& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    for (const auto& property : backing.properties()) {
        property->initializeFor(*this);
    }
    // The callback holds a handle and tests it, so a click that arrives after the photo is gone
    // does nothing.
    const Handle<PhotoCameraPhotoInit> self(*this);
    clickDraggable().onClickAction().Subscribe(sceneObjectTracker(), [self] {
        if (self) {
            self->OnClickAction();
        }
    });
    // The depth callback has a tracker of its own, so that keepInFront can replace it without
    // touching the other subscriptions. This line ties its end to that of the scene object.
    sceneObjectTracker().Track([this] { _inFront.Dispose(); });
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

ClickDraggable& PhotoCameraPhotoInit::clickDraggable() const {
    return dynamic_cast<ClickDraggable&>(*_backing->_properties.at(0));
}

void PhotoCameraPhotoInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    for (const auto& property : _backing->properties()) {
        property->PostLoadInit(commonArgs);
    }
    // Until this is set, enlargedZ has no canvas to measure from and leaves the picture at the
    // depth it has.
    _furthestZoomedPosition = commonArgs.cameraController().fullScreenWorldCanvasInit().rt().transform();
    const Handle<PhotoCameraPhotoInit> self(*this);
    maybeSpecialLocationRx().Subscribe(sceneObjectTracker(), [self](const Option<ItemPositionRuntime>& place) {
        // OnClickAction toggles, so without the _isEnlarged test a small photo would grow when it
        // is put into a special place.
        if (self && place && self->_isEnlarged) {
            self->OnClickAction();
        }
    });
    UpdateBorder();
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

// Draws once and remembers the result, so later calls and the save agree on the frame. With no
// frames the number is 0, which is no valid index then; enlarge checks for that.
int PhotoCameraPhotoInit::BorderNumber() {
    if (!_maybeBorderNumber) {
        const int count = static_cast<int>(_backing->_borders.size());
        _maybeBorderNumber = Some(count > 0 ? rng().range(0, count) : 0);
    }
    return *_maybeBorderNumber;
}

// With three frames and a saved number of 7 no index matches, so all three are switched off. An
// empty entry is skipped but still takes up its index.
void PhotoCameraPhotoInit::UpdateBorder() {
    const int chosen = BorderNumber();
    for (std::size_t index = 0; index < _backing->_borders.size(); ++index) {
        if (const Handle<SceneObject>& border = _backing->_borders[index]) {
            border->setActive(static_cast<int>(index) == chosen);
        }
    }
}

// The texture must cover the region. With the default 400 by 292 pixels at 500 pixels to a unit,
// the sprite measures 0.8 by 0.584 units at scale 1.
void PhotoCameraPhotoInit::SetPhoto(Owned<engine::Texture> texture) {
    const Rect region{0, 0, static_cast<float>(_backing->_photoWidth), static_cast<float>(_backing->_photoHeight)};
    Owned<engine::Sprite> sprite =
        makeOwned<engine::Sprite>(texture.handle(), region, Vector2(0.5f, 0.5f), PIXELS_PER_UNIT);
    // The renderer gets the new sprite before the assignments below release the old one, and the
    // old sprite goes before the texture it was made from. Keep this order, so that nothing on
    // show refers to a picture already released.
    _backing->_photo->setSprite(sprite.handle());
    _sprite = std::move(sprite);
    _texture = std::move(texture);
}

void PhotoCameraPhotoInit::SetTextureFromSave(const std::string& text) {
    // Stored before it is decoded, so a text that cannot be read is still written back unchanged
    // by the next save.
    _encodedImage = Some(text);
    const Vector2Int least{_backing->_photoWidth, _backing->_photoHeight};
    if (Option<engine::Image> picture = PictureText::Read(text, least, "PhotoCameraPhoto `" + name() + "`")) {
        Owned<engine::Texture> texture = makeOwned<engine::Texture>(std::move(*picture));
        texture->setName("PhotoCameraTexture");
        SetPhoto(std::move(texture));
    }
}

// While the photo is enlarged, isSpecific and shouldBlockClickable have no say, and the answer is
// the same with or without side effects, so a trial query and the real one agree.
Option<TouchResult> PhotoCameraPhotoInit::GetTouchResult(const TouchQuery& touch, bool isSpecific,
                                                         bool shouldBlockClickable) {
    if (_isEnlarged) {
        // A query that may change nothing is asked again with side effects when it counts.
        if (touch.doSideEffects) {
            OnClickAction();
        }
        // The enlarged picture is held up in front of everything: what it hides is not touched through it.
        return TouchResult(TouchResult::Consumed{this});
    }
    return InteractableObjectBaseInit::GetTouchResult(touch, isSpecific, shouldBlockClickable);
}

void PhotoCameraPhotoInit::OnClickAction() {
    // A tap halfway through a tween turns the photo round from where it is. That works because the
    // old sequence is stopped first, and because _isEnlarged changes when a tween starts, not when
    // it ends.
    _tweenSequence.kill();
    if (_isEnlarged) {
        shrink();
    } else {
        enlarge();
    }
}

void PhotoCameraPhotoInit::useColliders(bool enlarged) {
    if (_backing->_zoomStatic) {
        return;
    }
    if (_backing->_minimizeCollider) {
        _backing->_minimizeCollider->setEnabled(!enlarged);
    }
    if (_backing->_enlargeCollider) {
        _backing->_enlargeCollider->setEnabled(enlarged);
    }
}

// The resting pose is fixed at the local origin and scale 1. No earlier pose is remembered, so a
// picture laid out with another offset or scale would not return to it.
void PhotoCameraPhotoInit::shrink() {
    Transform& picture = photo().transform();
    const float duration = _backing->_scaleDuration;
    _tweenSequence = engine::TweenSequence()
                         .join(engine::tweenLocalPosition(picture, Vector3(), duration))
                         .join(engine::tweenScale(picture, Vector3(1), duration))
                         .linkTo(picture.sceneObject());
    useColliders(false);
    _isEnlarged = false;
}

// The steps build on each other: the scale gives the final extent of picture and frame, the extent
// gives the heights between which buttons matter, and the buttons give the room that is left from
// side to side.
void PhotoCameraPhotoInit::enlarge() {
    const engine::Camera& camera = initParameters().gameCamera->MainCamera();
    Transform& picture = photo().transform();
    const bool zoomStatic = _backing->_zoomStatic;

    const float size = camera.orthographicSize();
    // The lower bound keeps the division for the scale finite when the picture has no height.
    const float height = std::max(2 * photo().bounds().extents.y, 1e-6f);
    // A photo without a frame, or with a saved one that it lacks, is enlarged about its own middle.
    const int border = BorderNumber();
    const bool hasFrame = border >= 0 && border < static_cast<int>(_backing->_borders.size()) &&
                          _backing->_borders[static_cast<std::size_t>(border)];
    const Vector3 framePosition =
        hasFrame ? _backing->_borders[static_cast<std::size_t>(border)]->transform().position() : picture.position();
    const float v = camera.worldToViewport(framePosition).y;
    // A frame at the bottom of the screen gives row 0.3, one in the middle 0.5 and one at the top
    // 0.7. The clamp holds frames beyond the edges to the same range.
    const float row = zoomStatic ? 0.3f + (0.7f - 0.3f) * std::clamp(v, 0.f, 1.f) : 0.5f;
    const Vector3 middle = camera.viewportToWorld({0.5f, row, 0});
    const float z = enlargedZ(zoomStatic ? v : 0.5f);
    // The frame may sit off the object's own position, and that offset grows with the scale. A
    // frame 0.1 units above it at scale 600 lowers the target by 60.
    const Vector3 own = getTransform().position3D();
    // With an orthographic size of 500 the view is 1000 units high, so a _zoomStatic photo becomes
    // 400 units tall. At a size of 1000 it would be 800, and the limit holds it at 700.
    const float scale = std::min(2 * size * (zoomStatic ? 0.4f : 0.6f), MAX_ENLARGED_HEIGHT) / height;
    Vector3 target{zoomStatic ? framePosition.x : middle.x, middle.y - scale * (framePosition.y - own.y), z};
    // Beside the screen's edge, the picture at its frame's x would grow past it: it moves in just far enough to be seen
    // whole, frame and all, or to the middle when it is wider than the screen.
    Bounds drawn = photo().bounds();
    if (hasFrame) {
        if (const auto* frame = _backing->_borders[static_cast<std::size_t>(border)]->component<engine::Renderer>()) {
            drawn = Bounds::fromMinMax(glm::min(drawn.min(), frame->bounds().min()),
                                       glm::max(drawn.max(), frame->bounds().max()));
        }
    }
    // The bounds were measured at the present scale, so this ratio turns present distances into
    // final ones. Left and right are kept apart because the frame need not be centred on the
    // picture.
    const float growth = scale / std::max(std::abs(picture.localScale().x), 1e-6f);
    const float leftOfMiddle = growth * (picture.position().x - drawn.min().x);
    const float rightOfMiddle = growth * (drawn.max().x - picture.position().x);
    const float screenLeft = camera.viewportToWorld({0, row, 0}).x;
    const float screenRight = camera.viewportToWorld({1, row, 0}).x;
    // The HUD's buttons at the screen's sides are drawn over it, so it keeps clear of those beside it where it fits
    // between them.
    const Vector2 reach = reachOfTheButtonsBeside(target.y - growth * (picture.position().y - drawn.min().y),
                                                  target.y + growth * (drawn.max().y - picture.position().y));
    const float clearLeft = camera.viewportToWorld({reach.x, row, 0}).x;
    const float clearRight = camera.viewportToWorld({1 - reach.y, row, 0}).x;
    // The strict test also keeps the lower bound of the clamp below the upper one, as std::clamp
    // requires. With clear edges at -300 and 300 and 100 units on either side, a frame at 260 puts
    // the picture at 200.
    if (leftOfMiddle + rightOfMiddle < clearRight - clearLeft) {
        target.x = std::clamp(target.x, clearLeft + leftOfMiddle, clearRight - rightOfMiddle);
    } else if (leftOfMiddle + rightOfMiddle >= screenRight - screenLeft) {
        // Centres what is drawn rather than the pivot: with 500 units to the left and 700 to the
        // right, the picture goes 100 left of the middle and reaches 600 each way.
        target.x = middle.x - (rightOfMiddle - leftOfMiddle) / 2;
    } else {
        // Fits the screen but not the space between the buttons, so it may pass under them while
        // staying whole on the screen.
        target.x = std::clamp(target.x, screenLeft + leftOfMiddle, screenRight - rightOfMiddle);
    }

    const float duration = _backing->_scaleDuration;
    const float depth = picture.localScale().z;
    _tweenSequence = engine::TweenSequence()
                         .join(engine::tweenScale(picture, {scale, scale, depth}, duration))
                         .join(engine::tweenPosition(picture, target, duration))
                         .linkTo(picture.sceneObject());
    useColliders(true);
    _isEnlarged = true;
    keepInFront(zoomStatic ? v : 0.5f);
}

Vector2 PhotoCameraPhotoInit::reachOfTheButtonsBeside(float bottom, float top) const {
    const CommonArgs common = maybeCommonArgs();
    const float width = static_cast<float>(engine::screen().width());
    const float height = static_cast<float>(engine::screen().height());
    // Without a HUD there is nothing to keep clear of, and the size tests also guard the division
    // by the width at the end.
    if (!common || !common->uiManager || width <= 0 || height <= 0) {
        return Vector2(0);
    }
    const engine::Camera& camera = initParameters().gameCamera->MainCamera();
    // Both heights become pixels, the unit of the button rectangles they are compared with.
    const float low = camera.worldToViewport({0, bottom, 0}).y * height;
    const float high = camera.worldToViewport({0, top, 0}).y * height;
    std::vector<Handle<engine::UiRect>> buttons = common->uiManager->shownButtons();
    if (const Handle<UIButton>& drawer = common->uiManager->characterSelection().button();
        drawer && drawer->sceneObject().isActiveInHierarchy()) {
        buttons.push_back(drawer->sceneObject().component<engine::UiRect>());
    }
    std::vector<Rect> beside;
    for (const Handle<engine::UiRect>& button : buttons) {
        // One that draws nothing, as the timers' while none runs, hides nothing.
        if (!button || !button->sceneObject().isActiveInHierarchy() ||
            button->sceneObject().componentsInChildren<engine::UiImage>().empty()) {
            continue;
        }
        const Rect place = screenRectOf(*button);
        // Touching edges do not count: for a photo from 360 to 700 pixels, a button from 300 to
        // 360 is left out, and one from 300 to 361 is taken.
        if (place.yMax() > low && place.yMin() < high) {
            beside.push_back(place);
        }
    }
    // The gap grows with the screen: at a height of 1080 pixels it is 1.5 times PANEL_GAP. A side
    // without buttons gets no gap, so the photo may go right up to that edge.
    const float gap = PANEL_GAP * height / 720;
    const Vector2 reach = ReachFromTheSides(beside, width);
    return Vector2(reach.x > 0 ? reach.x + gap : 0, reach.y > 0 ? reach.y + gap : 0) / width;
}

// Measured in DEPTH_PADDING beyond the canvas, a frame at the bottom of the screen gives 0.3, one
// in the middle 0.5 and one at the top 0.7, so the result stays inside the one gap.
float PhotoCameraPhotoInit::enlargedZ(float heightOnScreen) const {
    if (!_furthestZoomedPosition) {
        return photo().transform().position().z;
    }
    // The sorting lays the world out from the back towards the camera and puts the canvas in front of it all, one gap
    // further on. The picture and its frame stand in that gap, one that is lower on the screen a little nearer: a
    // unit behind the canvas would put them among the last of the world, and in a house of few things behind its
    // walls.
    return _furthestZoomedPosition->position().z +
           SortingHelpers::DEPTH_PADDING * (0.3f + 0.4f * std::clamp(heightOnScreen, 0.f, 1.f));
}

void PhotoCameraPhotoInit::keepInFront(float heightOnScreen) {
    // Ends the callback of an earlier enlargement, which would go on setting the depth for its own
    // height.
    _inFront.Dispose();
    // Anything that is put down, comes or goes lays the world out again, and moves both its front and the photo.
    kit::ASync::onLateUpdate().Subscribe(_inFront, [self = Handle<PhotoCameraPhotoInit>(*this), heightOnScreen] {
        // The tween test covers the way back, when _isEnlarged is already false. Once the photo is
        // small and still, the callback stays subscribed but changes nothing.
        if (self && (self->_isEnlarged || self->_tweenSequence.isPlaying())) {
            Transform& picture = self->photo().transform();
            picture.setPosition(Vector3(Vector2(picture.position()), self->enlargedZ(heightOnScreen)));
        }
    });
}

SaveDataPtr PhotoCameraPhotoInit::CreateSaveData() const {
    std::string text;
    // The saved text comes first, so a restored picture is not encoded again. A new photo is
    // encoded from its texture at each save, since this const method keeps no copy.
    if (_encodedImage) {
        text = *_encodedImage;
    } else if (_texture) {
        text = PictureText::FromTexture(*_texture);
    }
    // BorderNumber() may draw and store a number, which a const method cannot do, so a frame not
    // drawn yet is saved as 0.
    const int border = _maybeBorderNumber ? *_maybeBorderNumber : 0;
    return makeShared<PhotoCameraPhotoSaveData>(BaseSaveData::of(*this), std::move(text), border);
}

SaveDataPtr PhotoCameraPhotoSaveData::ReadFromJObject(const Json& obj) {
    BaseSaveData base = BaseSaveData::ReadFromJObject(obj);
    // The keys here and in WriteToJObject must stay the same, or existing records can no longer be
    // read.
    const int border = obj.at("brd").asInt();
    return makeShared<PhotoCameraPhotoSaveData>(std::move(base), obj.at("tex").asString(), border);
}

void PhotoCameraPhotoSaveData::WriteToJObject(Json& obj) const {
    baseSaveData.WriteToJObject(obj);
    obj["tex"] = textureString;
    obj["brd"] = borderNumber;
}

// Object ids occur in the base data alone; the picture and the frame number carry over as they
// are.
SaveDataPtr PhotoCameraPhotoSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<PhotoCameraPhotoSaveData>(baseSaveData.MapReferencedObjectIds(mapper), textureString,
                                                borderNumber);
}

void PhotoCameraPhotoSaveData::restore(const RestoreArgs& args) const {
    auto* photo = expect<PhotoCameraPhotoInit>(args.init, "PhotoCameraPhoto");
    // An object of another kind is left entirely as it was, position included.
    if (!photo) {
        return;
    }
    baseSaveData.ApplyPosition(args.init, *args.commonArgs.resolver);
    photo->SetTextureFromSave(textureString);
    // A number that names none of its frames is kept as it was: the photo then shows no frame, and its record keeps
    // the number.
    photo->SetBorderNumber(borderNumber);
}

} // namespace dv::game
