/*
 * Runs a toy robot through a ring of functions, one active at a time. The functions, face and icon
 * live in the MovingRobot component, while MovingRobotInit holds the runtime state: the index of
 * the active function, a handle to it, and a gate that lets one switch through at a time. A click
 * on an arrow goes to MoveFunctions, which closes the old function while the icon slides, then
 * opens the next while the face changes. Saving keeps just the index; restoring sets it, and
 * PostLoad turns it into the active function.
 */
#include "game/moving_toys/moving_robot.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/animation/animator.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/clickables/clickable_part.h"
#include "game/dragging/draggable.h"
#include "game/moving_toys/moving_robot_follow.h"
#include "game/objects/init_parameters.h"
#include "game/snapping/object_group.h"
#include "game/snapping/snapping.h"
#include "game/snapping/visit.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {
namespace {

// Takes both tasks by value, so that they live in this coroutine's own frame for as long as it
// waits. It ends when the slower one has ended.
Task<> whenBoth(Task<> first, Task<> second) {
    co_await whenAll(std::vector<Task<>>{std::move(first), std::move(second)});
}

} // namespace

// Face, icon and the parts that open and close

void MovingRobot::MovingRobotFaceSettings::describe(TypeBuilder<MovingRobotFaceSettings>& type) {
    // The audioTrack is not described as a field, because PostLoad makes it from _audioClip.
    type.field("_sprite", &MovingRobotFaceSettings::_sprite);
    type.field("_color", &MovingRobotFaceSettings::_color);
    type.field("_audioClip", &MovingRobotFaceSettings::_audioClip);
}

// A track that already exists is kept, so a second call does not make another voice.
void MovingRobot::MovingRobotFaceSettings::PostLoad(const PostLoadInitCommonArgs& commonArgs, Transform& transform) {
    if (_audioClip && !audioTrack) {
        audioTrack = commonArgs.audioManager().CreateAudio(transform, *_audioClip);
    }
}

void MovingRobot::MovingRobotFaceSettings::PlayAudio() const {
    if (audioTrack) {
        audioTrack->PlayOnce().forget();
    }
}

void MovingRobot::MovingRobotFunctionAnimatorSettingsDefault::describe(
    TypeBuilder<MovingRobotFunctionAnimatorSettingsDefault>& type) {
    type.field("_animator", &MovingRobotFunctionAnimatorSettingsDefault::_animator).notNull();
    type.field("_changeDelay", &MovingRobotFunctionAnimatorSettingsDefault::_changeDelay);
    type.field("_openParameterName", &MovingRobotFunctionAnimatorSettingsDefault::_openParameterName);
    type.field("_closeParameterName", &MovingRobotFunctionAnimatorSettingsDefault::_closeParameterName);
}

// The wait is a fixed time and is not read from the animator. If _changeDelay is shorter than the
// animation, the switch goes on while the part is still moving; at the default of 0 it hardly
// waits at all.
Task<> MovingRobot::MovingRobotFunctionAnimatorSettingsDefault::SetEnabled(bool isEnabled) {
    _animator->setTrigger(isEnabled ? _openParameterName : _closeParameterName);
    co_await delay(_changeDelay);
}

void MovingRobot::MovingRobotFunctionTweenSettings::describe(TypeBuilder<MovingRobotFunctionTweenSettings>& type) {
    type.field("_flowTweenManager", &MovingRobotFunctionTweenSettings::_flowTweenManager).notNull();
}

// The flag gives the direction of play. The task then looks once a frame whether the tween has
// stopped, so the tween must come to an end: one that loops for ever would hold up MoveFunctions,
// and with it each switch queued behind.
Task<> MovingRobot::MovingRobotFunctionTweenSettings::SetEnabled(bool isEnabled) {
    const kit::TweenManager manager = _flowTweenManager->manager();
    manager.resume(isEnabled);
    while (manager.isPlaying()) {
        co_await nextFrame();
    }
}

void MovingRobot::FaceController::describe(TypeBuilder<FaceController>& type) {
    type.field("_backgroundColor", &FaceController::_backgroundColor).notNull();
    type.field("_face", &FaceController::_face).notNull();
    type.field("_colorSpawnDuration", &FaceController::_colorSpawnDuration);
}

// Fades the background first, and changes the picture and starts the voice only once the fade is
// over. The settings come by reference and the wait lasts many frames, so what is needed
// afterwards is copied into locals beforehand.
Task<> MovingRobot::FaceController::SetNewFace(const MovingRobotFaceSettings& settings) const {
    const Handle<SpriteRenderer> background = _backgroundColor;
    const Handle<SpriteRenderer> face = _face;
    const Handle<Sprite> sprite = settings._sprite;
    const AudioTrack voice = settings.audioTrack;
    co_await tweenValue<Color>([background] { return background->color(); },
                               [background](Color color) { background->setColor(color); }, settings._color,
                               _colorSpawnDuration)
        .linkTo(*background)
        .finished();
    // The renderer may have been destroyed during the fade, so its handle is tested again here.
    if (face) {
        face->setSprite(sprite);
    }
    if (voice) {
        voice->PlayOnce().forget();
    }
}

void MovingRobot::IconChanger::describe(TypeBuilder<IconChanger>& type) {
    type.field("_currentFunction", &IconChanger::_currentFunction).notNull();
    type.field("_secondFunction", &IconChanger::_secondFunction).notNull();
    type.field("_movingRoot", &IconChanger::_movingRoot).notNull();
    type.field("_swapDuration", &IconChanger::_swapDuration);
    type.field("_hiddenDistance", &IconChanger::_hiddenDistance);
}

// Slides the icons by moving their common root, with the second renderer carrying the new sprite
// in from the side. With _hiddenDistance 1 and a switch to the left, the second icon is put at x =
// 1 and the root travels to x = -1, so the new icon ends at 1 - 1 = 0, where the old one was, and
// the old one ends at -1. To the right, the signs are swapped.
Task<> MovingRobot::IconChanger::ChangeCurrentFunction(Handle<Sprite> sprite, bool isToTheLeft) const {
    const Handle<SpriteRenderer> second = _secondFunction;
    const Handle<SpriteRenderer> current = _currentFunction;
    const Handle<Transform> root = _movingRoot;
    second->setEnabled(true);
    Vector3 hidden = second->transform().localPosition();
    hidden.x = isToTheLeft ? _hiddenDistance : -_hiddenDistance;
    second->transform().setLocalPosition(hidden);
    second->setSprite(sprite);
    Vector3 end = root->localPosition();
    end.x = isToTheLeft ? -_hiddenDistance : _hiddenDistance;
    // When the slide ends, the first renderer takes over the new sprite and the root jumps back,
    // which shows the same picture and leaves everything ready for the next swap. The jump goes to
    // the local origin on all three axes, so the root has to be authored there. The handles are
    // tested because the objects may be gone by then.
    co_await tweenLocalPosition(*root, end, _swapDuration)
        .onComplete([second, current, root, sprite] {
            if (second) {
                second->setEnabled(false);
            }
            if (current) {
                current->setSprite(sprite);
            }
            if (root) {
                root->setLocalPosition({0, 0, 0});
            }
        })
        .finished();
}

// The slide works only if both renderers move with the root, so each must be its direct child. One
// error is enough for the pair, hence the break; an unset renderer is passed over here.
ValidationErrors MovingRobot::IconChanger::Validate() const {
    ValidationErrors errors;
    for (const Handle<SpriteRenderer>& renderer : {_currentFunction, _secondFunction}) {
        if (renderer && renderer->transform().parent() != _movingRoot.get()) {
            errors.emplace_back("Sprite renderers for Moving Robot icon changer should be children of moving root",
                                ErrorCategory::TodoForRelease_MightCauseVisualBugs);
            break;
        }
    }
    return errors;
}

void MovingRobot::RobotPath::describe(TypeBuilder<RobotPath>& type) {
    type.field("_transforms", &RobotPath::_transforms);
}

// Functions

void MovingRobot::MovingRobotFunction::describe(TypeBuilder<MovingRobotFunction>& type) {
    type.field("_disableObject", &MovingRobotFunction::_disableObject);
    type.field("_faceSettings", &MovingRobotFunction::_faceSettings);
    type.field("_functionSprite", &MovingRobotFunction::_functionSprite);
    type.field("_animatorSettings", &MovingRobotFunction::_animatorSettings).notNull();
    type.field("_startActions", &MovingRobotFunction::_startActions);
    type.field("_endActions", &MovingRobotFunction::_endActions);
}

void MovingRobot::MovingRobotFunction::Initialize(InteractableObjectBaseInit&) {}

// Empty action lists are left uninitialized, which is fine because runActions applies the same
// hasActions test before it invokes them. The second test keeps a repeated call from initializing
// a list twice.
void MovingRobot::MovingRobotFunction::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    for (TriggeredActions* actions : {&_startActions, &_endActions}) {
        if (actions->hasActions() && !actions->isInitialized()) {
            actions->InitializeWithAudio(commonArgs.audioManager());
        }
    }
}

// The actions are held by reference across the wait, so the function that owns them must outlive
// the task.
Task<> MovingRobot::MovingRobotFunction::runActions(TriggeredActions& actions, CommonArgs commonArgs) {
    if (actions.hasActions()) {
        co_await actions.InvokeAction(TriggerActionsParams(commonArgs), {.isImmediate = false});
    }
}

// SetState takes "blocked", the opposite of enabled, hence false here and true in Disable. The
// part and the actions run side by side, and the task ends when both are done.
Task<> MovingRobot::MovingRobotFunction::Enable(CommonArgs commonArgs) {
    return whenBoth(SetState(false), runActions(_startActions, commonArgs));
}

Task<> MovingRobot::MovingRobotFunction::Disable(CommonArgs commonArgs) {
    return whenBoth(SetState(true), runActions(_endActions, commonArgs));
}

// Deals with the tool first and the robot's part second, so a tool has been told to drop before
// its part begins to close. Without a tool, or with one that has no parent object, only the part
// moves.
Task<> MovingRobot::MovingRobotFunction::SetState(bool blocked) {
    if (_disableObject && _disableObject->parentObject()) {
        // The walk covers the tool and whatever is snapped to it. The same key is used to block
        // and to free, so the two calls must stay a pair.
        RunActionOnThisAndAllSnappedObjectsRecursive(
            *_disableObject->parentObject(), [blocked](InteractableObjectBaseInit& tool) {
                if (blocked) {
                    SnappingExts::UnsnapThisFromEverythingAndFall(tool, false, true);
                }
                tool.SetInteractionsBlockState(BLOCK_KEY, blocked);
                if (const Handle<IDraggable> draggable = tool.GetProperty<IDraggable>()) {
                    blocked ? draggable->Disable(BLOCK_KEY) : draggable->Enable(BLOCK_KEY);
                }
                // An object that holds a custom snapper is itself still blocked or freed, and only
                // then breaks off the walk.
                return tool.HasProperty<ICustomSnapperHolder>() ? VisitResult::Break : VisitResult::Continue;
            });
    }
    co_await _animatorSettings->SetEnabled(!blocked);
}

// The robot

void MovingRobot::describe(TypeBuilder<MovingRobot>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &MovingRobot::_properties).notNull();
    type.field("_leftButton", &MovingRobot::_leftButton).notNull();
    type.field("_rightButton", &MovingRobot::_rightButton).notNull();
    type.field("_functions", &MovingRobot::_functions).nonEmpty();
    type.field("_robotFaceController", &MovingRobot::_robotFaceController);
    type.field("_iconChanger", &MovingRobot::_iconChanger);
    type.field("_clothesHandlerChild", &MovingRobot::_clothesHandlerChild);
}

// The order matters: draggable() reads entry 0 and objectGroup() entry 1. The list is also a
// described field, so data that fills it must keep to the same order.
MovingRobot::MovingRobot() {
    _properties.push_back(makeOwned<Draggable>());
    _properties.push_back(makeOwned<ObjectGroup>());
}

MovingRobot::~MovingRobot() = default;

Owned<InteractableObjectBaseInit> MovingRobot::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<MovingRobotInit>(*this, args);
}

// Sets up the properties, buttons and functions, and leaves the trigger setup to the very end,
// when the members it may reach are in place.
MovingRobotInit::MovingRobotInit(MovingRobot& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    _leftButtonInit = makeOwned<ClickablePartInit>(*backing._leftButton, *this);
    _rightButtonInit = makeOwned<ClickablePartInit>(*backing._rightButton, *this);
    for (const auto& property : backing.properties()) {
        property->initializeFor(*this);
    }
    for (const auto& function : backing._functions) {
        function->Initialize(*this);
    }
    // The first function holds the place until PostLoad picks the one for the index. An empty ring
    // would make at() throw, which is why describe() asks for a non-empty list.
    _currentFunction = *backing._functions.at(0);
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

MovingRobotInit::~MovingRobotInit() = default;

// The cast is to a reference, so an entry of another type throws std::bad_cast instead of giving
// null.
Draggable& MovingRobotInit::draggable() const {
    return dynamic_cast<Draggable&>(*_backing->_properties.at(0));
}

ObjectGroup& MovingRobotInit::objectGroup() const {
    return dynamic_cast<ObjectGroup&>(*_backing->_properties.at(1));
}

// With 5 functions the indices 0 to 4 are kept, while -1 or 5 is logged and becomes 0. Only the
// number changes here; _currentFunction stays as it is until PostLoad looks it up.
void MovingRobotInit::setCurrentFunctionIndex(int index) {
    const int count = static_cast<int>(_backing->_functions.size());
    if (index < 0 || index >= count) {
        Log::Warning(format("MovingRobot: the saved function {} of `{}` is not one of its {}; it does the first.",
                            index, name(), count));
        index = 0;
    }
    _currentFunctionIndex = index;
}

void MovingRobotInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    for (const auto& property : _backing->properties()) {
        property->PostLoadInit(commonArgs);
    }
    for (const auto& function : _backing->_functions) {
        function->PostLoad(commonArgs);
    }
    for (const auto& function : _backing->_functions) {
        function->faceSettings().PostLoad(commonArgs, draggable().GetTransform());
    }
    const CommonArgs args(commonArgs);
    // The click handlers may run long after this call, so they hold a handle that they test, and
    // their own copy of the arguments, not the reference passed in.
    const Handle<MovingRobotInit> self(*this);
    _leftButtonInit->onClick().Subscribe(sceneObjectTracker(), [self, args](const Handle<ClickablePartInit>&) {
        if (self) {
            self->MoveFunctions(args, true).forget();
        }
    });
    _rightButtonInit->onClick().Subscribe(sceneObjectTracker(), [self, args](const Handle<ClickablePartInit>&) {
        if (self) {
            self->MoveFunctions(args, false).forget();
        }
    });
    // Passes the index through the range check once more, so the lookup below is given one inside
    // the ring whatever set it.
    setCurrentFunctionIndex(_currentFunctionIndex);
    MovingRobot::MovingRobotFunction& function = *_backing->_functions.at(_currentFunctionIndex);
    _currentFunction = function;
    // The starting function is shown in the same way as a switch, with fade, voice and icon slide,
    // but there is no old function to close. PostLoad does not wait for any of it.
    _backing->_robotFaceController.SetNewFace(function.faceSettings()).forget();
    _backing->_iconChanger.ChangeCurrentFunction(function.getSprite(), true).forget();
    function.Enable(args).forget();
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

Task<> MovingRobotInit::MoveFunctions(CommonArgs commonArgs, bool isToTheLeft) {
    // The pass is given back however this ends, so that the switches queued behind it still run.
    const Gate::Pass pass = co_await semaphore.enter();
    // The index is read only after the pass is held, so two quick clicks to the right move two
    // places and not twice to the same one. With 5 functions, left from 0 gives (0 + 5 - 1) % 5 =
    // 4 and right from 4 gives 5 % 5 = 0. Adding count matters, since -1 % 5 is -1 in C++. A ring
    // of one closes its function and opens it again.
    const int count = static_cast<int>(_backing->_functions.size());
    const int newIndex =
        isToTheLeft ? (_currentFunctionIndex + count - 1) % count : (_currentFunctionIndex + 1) % count;
    MovingRobot::MovingRobotFunction& next = *_backing->_functions.at(newIndex);

    Task<> icon = _backing->_iconChanger.ChangeCurrentFunction(next.getSprite(), isToTheLeft);
    Task<> disabling = _currentFunction->Disable(commonArgs);
    // Until both are done the old function stays current: it still gets its updates, and a save
    // made now records its index.
    co_await whenBoth(std::move(icon), std::move(disabling));

    Task<> face = _backing->_robotFaceController.SetNewFace(next.faceSettings());
    _currentFunctionIndex = newIndex;
    Task<> enabling = next.Enable(commonArgs);
    _currentFunction = next;
    co_await whenBoth(std::move(face), std::move(enabling));
}

// A robot that is inactive in the hierarchy does not update its function. FixedUpdate has no such
// test and passes on each call it gets.
void MovingRobotInit::Update() {
    if (getTransform().sceneObject().isActiveInHierarchy() && _currentFunction) {
        _currentFunction->Update();
    }
}

void MovingRobotInit::FixedUpdate() {
    if (_currentFunction) {
        _currentFunction->FixedUpdate();
    }
}

// Both arrows are offered whatever the function. The cast asks the function's runtime type whether
// it has clickable parts too; for a kind that does not, it gives null and nothing is added.
std::vector<ClickableData> MovingRobotInit::GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) {
    std::vector<ClickableData> parts{ClickableData(*_rightButtonInit, true), ClickableData(*_leftButtonInit, true)};
    if (auto* clickables = dynamic_cast<IClickablePartSerializedInteractable*>(_currentFunction.get())) {
        for (ClickableData& part : clickables->GetActiveClickableParts(commonArgs)) {
            parts.push_back(part);
        }
    }
    return parts;
}

// Stores the place in the ring and not the function itself, so reordering _functions changes what
// an existing save brings back.
SaveDataPtr MovingRobotInit::CreateSaveData() const {
    return makeShared<MovingRobotSaveData>(BaseSaveData::of(*this), _currentFunctionIndex);
}

// A missing or non-integer entry counts as 0, the first function. The upper limit cannot be tested
// here, where no robot is at hand; setCurrentFunctionIndex does that.
SaveDataPtr MovingRobotSaveData::ReadFromJObject(const Json& obj) {
    std::int32_t index = 0;
    if (const Json* saved = obj.find(CURRENT_FUNCTION); saved && saved->isInteger()) {
        index = static_cast<std::int32_t>(saved->asInt());
    }
    return makeShared<MovingRobotSaveData>(BaseSaveData::ReadFromJObject(obj), index);
}

// Base data and index share one JSON object, so the key must differ from those the base writes.
void MovingRobotSaveData::WriteToJObject(Json& obj) const {
    baseSaveData.WriteToJObject(obj);
    obj[CURRENT_FUNCTION] = currentFunctionIndex;
}

// The index is not an object id and is carried over unchanged. The fields are const, so the result
// is a new record.
SaveDataPtr MovingRobotSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<MovingRobotSaveData>(baseSaveData.MapReferencedObjectIds(mapper), currentFunctionIndex);
}

// If the object is not a MovingRobotInit, nothing is applied, not even the position. The index
// takes effect when PostLoad reads it, so this has to run before that.
void MovingRobotSaveData::restore(const RestoreArgs& args) const {
    if (auto* robot = expect<MovingRobotInit>(args.init, "MovingRobot")) {
        baseSaveData.ApplyPosition(args.init, *args.commonArgs.resolver);
        robot->setCurrentFunctionIndex(currentFunctionIndex);
    }
}

std::string MovingRobotSaveData::ToString() const {
    return "[baseSaveData=" + baseSaveData.ToString() +
           ", currentFunctionIndex=" + std::to_string(currentFunctionIndex) + "]";
}

} // namespace dv::game
