/*
 * Fills a type registry with the prop types, each under a string name, and adds the readers that
 * turn saved JSON back into their records. registerPropTypes is the single way in: it adds the
 * plain types itself, passes the same registry on to a helper for the timed family and one for the
 * transmuting family, and ends with the record readers. Those readers do not land in the registry
 * but in two separate converters, so a type that has saved state needs a line in both places.
 */
#include "core/types/type_registry.h"
#include "game/props/animator_effects.h"
#include "game/props/color_changer.h"
#include "game/props/displays.h"
#include "game/props/door.h"
#include "game/props/laptop_and_chair.h"
#include "game/props/many_variants.h"
#include "game/props/resizable.h"
#include "game/props/snail.h"
#include "game/props/texture_moving_uv.h"
#include "game/props/timed_interactable.h"
#include "game/props/transmute_on_condition.h"
#include "game/props/ui_button_interface.h"
#include "game/props/wire_element.h"

namespace dv::game {
namespace {

// TimedEntry owns its rules through IFrequency pointers and TimedInteractable its steps through
// SwitchAnimationStep pointers, so the concrete classes are added as kinds, each paired with the
// base it stands in for.
void registerTimedTypes(TypeRegistry& types) {
    types.add<TimedInteractable>("TimedInteractable");
    types.addKind<IFrequency, Frequency::Constant>("Constant");
    types.addKind<IFrequency, Frequency::DaysInYear>("DaysInYear");
    types.addKind<IFrequency, Frequency::Minute>("Minute");
    types.addKind<IFrequency, Frequency::SecondsRange>("SecondsRange");
    types.addKind<IFrequency, Frequency::WeekOfDay>("WeekOfDay");
    // The order of these lines has no bearing on a switch of entries. The steps run in the order
    // of the list held by each TimedInteractable.
    types.addKind<SwitchAnimationStep, SwitchStep::ClearOldItems>("ClearOldItems");
    types.addKind<SwitchAnimationStep, SwitchStep::RunEntryTriggerActions>("RunEntryTriggerActions");
    types.addKind<SwitchAnimationStep, SwitchStep::RunTriggeredActions>("RunTriggeredActions");
    types.addKind<SwitchAnimationStep, SwitchStep::SetStateToggle>("SetStateToggle");
    types.addKind<SwitchAnimationStep, SwitchStep::SpawnNewItems>("SpawnNewItems");
}

// The family shares one record reader, TransmuteSaveData, added in registerRecords. The variants
// here get none of their own.
void registerTransmuteTypes(TypeRegistry& types) {
    types.add<TransmuteOnCondition>("TransmuteOnCondition");
    types.add<TransmuteOnConditionForwarder>("TransmuteOnConditionForwarder");
    types.add<DontTransmuteAutomatically>("DontTransmuteAutomatically");
    types.add<TransmuteOnDemandWithFoodIsSlicedCheck>("TransmuteOnDemandWithFoodIsSlicedCheck");
    types.add<TransmuteOnEnteringInteractionZone>("TransmuteOnEnteringInteractionZone");
    types.add<TransmuteOnSnap>("TransmuteOnSnap");
    types.add<TransmuteOnSomethingEnteringInteractionZone>("TransmuteOnSomethingEnteringInteractionZone");
    types.add<TransmuteOnStart>("TransmuteOnStart");
    types.add<TransmuteOnSurfaceSnap>("TransmuteOnSurfaceSnap");
    types.add<TransmuteOnUnSnap>("TransmuteOnUnSnap");
}

// Takes no registry, because the converters are called by name and not through an object. A tag
// has to match what the record's GetDataType returns, as ResizableSaveData does with Resizable.
void registerRecords() {
    using Tag = SerializedPropertyType;
    using SerializedInteractableConverter::add;
    add(Tag::ColorChanger, ColorChangerSaveData::ReadFromJObject);
    add(Tag::DisplayedNumber, DisplayedNumberSaveData::ReadFromJObject);
    add(Tag::Door, DoorSaveData::ReadFromJObject);
    add(Tag::ManyVariantsProperty, ManyVariantsSaveData::ReadFromJObject);
    add(Tag::OverlaySprites, OverlaySpritesSaveData::ReadFromJObject);
    add(Tag::Resizable, ResizableSaveData::ReadFromJObject);
    add(Tag::TimedInteractable, TimedInteractableSaveData::ReadFromJObject);
    // The tag says Transform while the record says Transmute; the two belong together all the
    // same.
    add(Tag::TransformOnCondition, TransmuteSaveData::ReadFromJObject);
    // This record is filed under a SaveDataType in SaveDataConverter, not under a
    // SerializedPropertyType like the ones above.
    SaveDataConverter::add(SaveDataType::LaptopAndChair, LaptopAndChairSaveData::ReadFromJObject);
}

} // namespace

void registerPropTypes(TypeRegistry& types) {
    types.add<AnimationStateEffects>("AnimationStateEffects");
    types.add<AnimatorEffects>("AnimatorEffects");
    types.add<ColorChanger>("ColorChanger");
    types.add<ColorChangerForwarder>("ColorChangerForwarder");
    types.add<ColorSource>("ColorSource");
    types.add<DisplayedNumber>("DisplayedNumber");
    types.add<Door>("Door");
    types.add<DoorForwarder>("DoorForwarder");
    types.add<LaptopAndChair>("LaptopAndChair");
    types.add<LineRendererFromTransforms>("LineRendererFromTransforms");
    types.add<ManyVariantsProperty>("ManyVariantsProperty");
    types.add<ManyVariantsPropertyForwarder>("ManyVariantsPropertyForwarder");
    types.add<OverlaySprites>("OverlaySprites");
    types.add<Resizable>("Resizable");
    types.add<Snail>("Snail");
    types.add<TextureMovingUV>("TextureMovingUV");
    types.add<UiButtonInterface>("UiButtonInterface");
    types.add<WireElement>("WireElement");
    registerTimedTypes(types);
    registerTransmuteTypes(types);
    registerRecords();
}

} // namespace dv::game
