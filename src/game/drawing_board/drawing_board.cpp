/*
 * Runs a board that a camera paints by drawing into a render texture, and turns that picture into
 * save text and back. The init constructor makes the texture, puts the default picture into it and
 * only then hands it to the camera. After that, paint comes from tools inside the zone and from
 * pooled emitters that follow fingers. Two fields cache the save text: _restoredText has to be
 * cleared by whatever starts to paint, while _encoded is checked against the texture's drawing
 * count.
 */
#include "game/drawing_board/drawing_board.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/assets/instantiate.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "game/objects/init_parameters.h"
#include "game/objects/input_manager.h"
#include "game/objects/touch_result.h"
#include "game/photos/picture_text.h"
#include "game/snapping/object_group.h"
#include "game/zones/interaction_zone.h"

namespace dv::game {

void DrawingTool::describe(TypeBuilder<DrawingTool>& type) {
    type.base<ISerializedInteractable>();
    type.field("_particleEmitter", &DrawingTool::_particleEmitter).notNull();
}

void DrawingTool::SetActive(bool active) {
    if (_particleEmitter) {
        _particleEmitter->sceneObject().setActive(active);
    }
}

void DrawingBoardZones::describe(TypeBuilder<DrawingBoardZones>& type) {
    type.base<ISerializedInteractable>();
    type.field("_specificDrawingBoardZones", &DrawingBoardZones::_specificDrawingBoardZones);
}

void DrawingBoard::describe(TypeBuilder<DrawingBoard>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &DrawingBoard::_properties).notNull();
    type.field("_forwarder", &DrawingBoard::_forwarder).notNull();
    type.field("_meshRenderer", &DrawingBoard::_meshRenderer).notNull();
    type.field("_defaultTexture", &DrawingBoard::_defaultTexture).notNull();
    type.field("_drawingCamera", &DrawingBoard::_drawingCamera).notNull();
    // Not marked notNull, because a board may do without it: the emitter pool is then never made,
    // and GetTouchResult leaves finger touches alone.
    type.field("_paintEmitterForUserFinger", &DrawingBoard::_paintEmitterForUserFinger);
    // Zero is ruled out here, and the init constructor also raises each side to at least 1, which
    // covers negative sizes: -5 by 309 becomes 1 by 309.
    type.field("_renderTextureWidth", &DrawingBoard::_renderTextureWidth).nonZero();
    type.field("_renderTextureHeight", &DrawingBoard::_renderTextureHeight).nonZero();
}

// The order is a contract. The init constructor, PostLoad and interactionZone() reach these by
// index, so a further property belongs at the end.
DrawingBoard::DrawingBoard() {
    _properties.push_back(makeOwned<InteractionZone>());
    _properties.push_back(makeOwned<ObjectGroup>());
    _properties.push_back(makeOwned<DrawingBoardZones>());
}

Owned<InteractableObjectBaseInit> DrawingBoard::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<DrawingBoardInit>(*this, args);
}

DrawingBoardInit::DrawingBoardInit(DrawingBoard& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    // The group first, then the zone.
    backing._properties.at(1)->initializeFor(*this);
    backing._properties.at(0)->initializeFor(*this);
    backing._properties.at(2)->initializeFor(*this);

    // The option may be empty or may hold a null handle. Both leave the pool unset.
    if (const auto& emitter = backing._paintEmitterForUserFinger; emitter && *emitter) {
        const Handle<engine::ParticleSystem> model = *emitter;
        const Handle<Transform> parent = backing._forwarder;
        const Handle<DrawingBoardInit> self(*this);
        // The factory captures handles and tests them when it runs, which can be long after this
        // constructor has returned. It gives an empty handle if one of them is null or the limit
        // is reached.
        paintEmittersForUserFingersPool = kit::ObjectPool<engine::ParticleSystem>(
            [model, parent, self]() -> Handle<engine::ParticleSystem> {
                if (!model || !parent || !self || self->_emittersMade >= MAX_EMITTERS) {
                    return {};
                }
                // Counts emitters made and is not lowered when one is returned, so the limit is on
                // copies created over the board's life, not on those in use.
                ++self->_emittersMade;
                auto& made = engine::instantiate(*model, {.parent = &parent->sceneObject()});
                made.sceneObject().setActive(false);
                return Handle(made);
            },
            [](engine::ParticleSystem& emitter) { emitter.sceneObject().setActive(true); },
            [](engine::ParticleSystem& emitter) { emitter.sceneObject().setActive(false); },
            {.collectionCheck = true, .maxSize = MAX_EMITTERS});
    }

    // A picture of its own, in a material of its own, so that boards of one template never share one.
    _renderTexture = makeOwned<engine::RenderTexture>(
        Vector2Int(std::max(backing._renderTextureWidth, 1), std::max(backing._renderTextureHeight, 1)));
    _renderTexture->setName("DrawingBoardRenderTexture");
    // Has to come before the default picture: PutTextureOntoDrawingBoard finds its target through
    // this renderer's material, and would log an error and return if the render texture were not
    // there yet.
    backing._meshRenderer->ownMaterial().setTexture(engine::MAIN_TEXTURE, _renderTexture.handle());
    if (backing._defaultTexture) {
        PutTextureOntoDrawingBoard(*backing._defaultTexture);
    }
    backing._drawingCamera->setTargetTexture(_renderTexture.handle());

    // The zone's enter event also comes for what is inside already, and its exit only once.
    const Handle<DrawingBoardInit> self(*this);
    // Only a drawing tool makes the restored text stale. Any other object may enter without
    // costing the board its unchanged save record.
    interactionZone().onEnter().Subscribe(sceneObjectTracker(), [self](const InteractionZone::Event& event) {
        if (event.first) {
            if (self && event.first->HasProperty<IDrawingTool>()) {
                self->_restoredText = None;
            }
            EnablePaintEmitter(*event.first, true);
        }
    });
    interactionZone().onExit().Subscribe(sceneObjectTracker(), [](const InteractionZone::Event& event) {
        if (event.first) {
            EnablePaintEmitter(*event.first, false);
        }
    });
    // Fingers still down when the tracker is disposed are lifted, which returns their emitters and
    // ends their subscriptions. The loop asks for begin() afresh each time because lift() erases
    // the entry.
    sceneObjectTracker().Track([self] {
        while (self && !self->_fingers.empty()) {
            self->lift(self->_fingers.begin()->first);
        }
    });
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

// The cast is to a reference, so it throws std::bad_cast if index 0 holds anything but the zone.
InteractionZone& DrawingBoardInit::interactionZone() const {
    return dynamic_cast<InteractionZone&>(*_backing->_properties.at(0));
}

// After the base class, this keeps the constructor's order: group before zone.
void DrawingBoardInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    InteractableObjectBaseInit::PostLoad(commonArgs);
    _backing->_properties.at(1)->PostLoadInit(commonArgs);
    _backing->_properties.at(0)->PostLoadInit(commonArgs);
}

// Needs nothing from the board, so the zone callbacks can call it without testing their handle to
// the board.
void DrawingBoardInit::EnablePaintEmitter(InteractableObjectBaseInit& baseInit, bool active) {
    if (const auto tool = baseInit.GetProperty<IDrawingTool>()) {
        tool->SetActive(active);
    }
}

// Paints into whatever render texture the mesh shows at the moment. The blit makes the restored
// text stale, so it is dropped here; on the early return both picture and text stay as they were.
void DrawingBoardInit::PutTextureOntoDrawingBoard(const engine::Texture& texture) {
    const Handle<engine::Texture> shown = _backing->_meshRenderer->sharedMaterial().texture(engine::MAIN_TEXTURE);
    auto* target = dynamic_cast<engine::RenderTexture*>(shown.get());
    if (!target) {
        Log::Error("DrawingBoard has no RenderTexture assigned!", _backing);
        return;
    }
    engine::renderSystem().blit(texture, *target);
    _restoredText = None;
}

// Halfway between the clip planes, so that paint lies within the camera's range: a camera at z 10
// with planes at 1 and 5 gives 10 + 3 = 13. The offset is added to z, which suits a camera that
// looks along positive z.
float DrawingBoardInit::emitterDepth() const {
    const engine::Camera& camera = *_backing->_drawingCamera;
    return camera.transform().position().z + (camera.nearClip() + camera.farClip()) / 2;
}

// The touch is reported as consumed even when no emitter could be had, so a query without side
// effects and the one that counts get the same answer here.
Option<TouchResult> DrawingBoardInit::GetTouchResult(const TouchQuery& touch, bool isSpecific,
                                                     bool shouldBlockClickable) {
    if (Option<TouchResult> standard =
            InteractableObjectBaseInit::GetTouchResult(touch, isSpecific, shouldBlockClickable)) {
        return standard;
    }
    if (shouldBlockInteractions() || !paintEmittersForUserFingersPool) {
        return None;
    }
    // A query that may change nothing is asked again, with side effects, when it counts.
    if (touch.doSideEffects) {
        const int finger = touch.fingerId;
        // Read before paintWith, which adds the entry. Subscriptions are thus made once per
        // finger, and not at all if paintWith got no emitter and left the map as it was.
        const bool isNew = !_fingers.contains(finger);
        paintWith(finger, touch.position());
        const Handle<DrawingBoardInit> self(*this);
        if (const auto found = _fingers.find(finger); isNew && found != _fingers.end()) {
            // Both subscriptions belong to the finger's own tracker, so lifting the finger ends
            // them too. The id is compared because other fingers raise the same events.
            touch.inputManager.touchHeld().Subscribe(found->second.tracker, [self, finger](const FingerEvent& event) {
                if (self && event.fingerId == finger) {
                    self->paintWith(finger, Vector2(event.positions.ray.origin));
                }
            });
            touch.inputManager.touchUp().Subscribe(found->second.tracker, [self, finger](const FingerEvent& event) {
                if (self && event.fingerId == finger) {
                    self->lift(finger);
                }
            });
        }
    }
    return TouchResult(TouchResult::Consumed{this});
}

// The first call for a finger borrows an emitter and adds the entry; later calls only move the
// emitter.
void DrawingBoardInit::paintWith(int fingerId, Vector2 at) {
    auto found = _fingers.find(fingerId);
    if (found == _fingers.end()) {
        const kit::ObjectPool<engine::ParticleSystem> pool = *paintEmittersForUserFingersPool;
        const Handle<engine::ParticleSystem> emitter = [&] {
            try {
                // An exception from the pool becomes an empty handle, so the touch goes on without
                // paint.
                return Handle(pool.get());
            } catch (const std::exception& failure) {
                Log::Warning(format("DrawingBoard: there is no emitter for another finger: {}", failure.what()));
                return Handle<engine::ParticleSystem>();
            }
        }();
        if (!emitter) {
            return;
        }
        // Dropped only once an emitter is in hand: a touch that could not paint leaves the
        // restored text valid.
        _restoredText = None;
        DisposableTracker tracker;
        // The callback holds its own copy of the pool, so the return does not go through the
        // board.
        tracker.Track([pool, emitter] { pool.release(emitter); });
        found = _fingers.emplace(fingerId, Finger{tracker, emitter}).first;
    }
    if (const Handle<engine::ParticleSystem>& emitter = found->second.emitter) {
        emitter->transform().setPosition({at.x, at.y, emitterDepth()});
    }
}

// Lifting a finger that is not in the map has no effect, so a second call for the same finger does
// nothing.
void DrawingBoardInit::lift(int fingerId) {
    const auto lifted = _fingers.find(fingerId);
    if (lifted == _fingers.end()) {
        return;
    }
    // It may end inside one of its own subscribers, so it leaves the map first.
    const DisposableTracker tracker = lifted->second.tracker;
    _fingers.erase(lifted);
    tracker.Dispose();
}

SaveDataPtr DrawingBoardInit::CreateSaveData() const {
    return makeShared<DrawingBoardSaveData>(BaseSaveData::of(*this), _restoredText ? *_restoredText : pictureText());
}

std::string DrawingBoardInit::pictureText() const {
    const Handle<engine::RenderTexture>& picture = _backing->_drawingCamera->targetTexture();
    // What the camera would add now counts as drawn, as it does when the picture is read.
    engine::renderSystem().refresh(*picture);
    // Compared after the refresh, which may itself add to the picture. Text encoded at drawing
    // count 7 is reused while the count stays 7 and made again at 8, or when the camera has
    // another texture.
    if (!_encoded || _encoded->texture != picture || _encoded->drawings != picture->drawings()) {
        std::string text = PictureText::FromTexture(*picture);
        _encoded = Encoded{picture, picture->drawings(), std::move(text)};
    }
    return _encoded->text;
}

void DrawingBoardInit::SetPictureFromSave(const std::string& text) {
    if (Option<engine::Image> picture = PictureText::Read(text, {1, 1}, "DrawingBoard `" + name() + "`")) {
        // Needed only as the source of the blit, and freed at the end of this block.
        const Owned<engine::Texture> texture = makeOwned<engine::Texture>(std::move(*picture));
        PutTextureOntoDrawingBoard(*texture);
    }
    // Set last, because PutTextureOntoDrawingBoard clears it. It is set for an unreadable text
    // too, so the next save writes that text back instead of an encoding of the picture that
    // stayed.
    _restoredText = Some(text);
}

SaveDataPtr DrawingBoardSaveData::ReadFromJObject(const Json& obj) {
    BaseSaveData base = BaseSaveData::ReadFromJObject(obj);
    return makeShared<DrawingBoardSaveData>(std::move(base), obj.at("tex").asString());
}

// The base data and the picture share one JSON object, so "tex" must stay distinct from the keys
// that the base writes.
void DrawingBoardSaveData::WriteToJObject(Json& obj) const {
    baseSaveData.WriteToJObject(obj);
    obj["tex"] = textureString;
}

// Object ids occur only in the base data; the picture text is carried over as it is.
SaveDataPtr DrawingBoardSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<DrawingBoardSaveData>(baseSaveData.MapReferencedObjectIds(mapper), textureString);
}

void DrawingBoardSaveData::restore(const RestoreArgs& args) const {
    if (auto* board = expect<DrawingBoardInit>(args.init, "DrawingBoard")) {
        baseSaveData.ApplyPosition(args.init, *args.commonArgs.resolver);
        board->SetPictureFromSave(textureString);
    }
}

} // namespace dv::game
