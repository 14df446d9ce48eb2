#pragma once

// The classes that meet all over the game, so that a header can hold handles to them without including them.

namespace dv::engine {
class Camera;
class Collider;
class SceneObject;
class Transform;
} // namespace dv::engine

namespace dv::services {
class GameSceneSettings;
class IBundleCache;
class ZoneManager;
} // namespace dv::services

namespace dv::game {

// Objects
class CustomInteractable;
class GameSettings;
class IInputManager;
class InteractableObjectBase;
class InteractableObjectBaseInit;
class InteractableObjectHolder;
class InteractableObjectHolderInit;
class InteractableObjectInitParameters;
class ISerializedInteractable;
class PostLoadInitCommonArgs;
class SortingData;

// Saving
class ISaveData;
class ISerializedInteractableSaveData;
class ObjectResolver;
class PatientsInit;

// The location
class AudioContainer;
class AudioManagerInit;
class CameraControllerInit;
class FloorManagerInit;
class ObjectCullingManager;
class ParticlesPoolInit;
class TimerController;
class UIManagerInit;

// Touch, dragging and snapping
class CharacterSnapType;
class ClickablePart;
class ICustomSnapper;
class ICustomSnapperHolder;
class IDraggable;
class IHandHeld;
class Interactions;
class IObjectGroup;
class ISnapperSnapType;
class ISurface;
class ITriggerConsumer;
class SnapType;
class SortingEventHandler;
class SortingManager;
class SurfaceForwarder;
class TriggerForwarder;
class ZoneTypeObject;

// Features
class BurnableSettings;
class CharacterSelectionInit;
class CharacterSelection;
class CharacterSelectionInit;
class CharacterSelectionSettings;
class CharacterSelectionWorldCanvasPart;
class ClothesSettingsInit;
class FloatersInLiquidTypeSettings;
class FoodSettings;
class ITemplatesCache;
class RecipesSO;
class RoomEditorDataForCurrentScene;
class RoomEditorSettingsInit;
class RoomEditorWholeFloor;
class SpineCharacter;
class SpineMaterialsCache;
class Transporter;
class TransporterForwarder;

/// How an object keeps the arguments of its post-load step for later.
using CommonArgs = Handle<const PostLoadInitCommonArgs>;

} // namespace dv::game
