/*
 * Authored actions that change a character, and two that spawn garments or a whole character. Most
 * changes are written as small effect structs, where describeEffect names the authored fields and
 * apply does the work on a character it is given. ForThisCharacter and ForNamedCharacter turn an
 * effect into an action, so one effect can serve both, as Cure does. The spawning actions are
 * written out in full, because they create their object first and then prepare it in a fixed
 * order.
 */
#include "game/actions/character_action.h"
#include "game/actions/giving.h"
#include "game/actions/triggered_actions.h"
#include "game/actions/world/character_randomizer.h"
#include "game/actions/world/placing.h"
#include "game/actions/world/spawn_row.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothes_settings.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_item.h"
#include "game/clothing/clothing_support.h"
#include "game/clothing/palette_choices.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/skin_assets.h"
#include "game/health/diseases.h"
#include "game/poses/hand_support.h"
#include "game/poses/hands_state.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper_holder.h"

namespace dv::game {
namespace {

/// Extra skins go by their name, so the action that takes them off needs no more than that.
template <bool ADD>
struct ExtraSkins : CharacterEffect {
    // Must not be null, since apply dereferences it unchecked.
    static void describeEffect(auto& type) { type.field("_skins", &ExtraSkins::skins).notNull(); }

    void apply(SpineCharacter& character, const ActionRun&) const {
        TovoSpineAnimationInit& figure = character.animationInit();
        ADD ? figure.AddAdditionalSkinToAppend(*skins) : figure.RemoveAdditionalSkinToAppend(*skins);
    }

    Owned<TovoSpineAnimationSkins> skins;
};

// A character without a disease controller cannot fall ill and is left as it is.
struct FallIll : CharacterEffect {
    void apply(SpineCharacter& character, const ActionRun&) const {
        if (const auto health = character.diseasesControllerInit()) {
            health->StartRandomDisease();
        }
    }
};

/// Of whatever it has, unless a disease is named.
struct Cure : CharacterEffect {
    // The authored name of the character's field when the effect is wrapped in ForNamedCharacter.
    static constexpr std::string_view CHARACTER_FIELD = "_target";

    static void describeEffect(auto& type) { type.field("_specificDisease", &Cure::specificDisease); }

    void apply(SpineCharacter& character, const ActionRun&) const {
        if (const auto health = character.diseasesControllerInit()) {
            // The handle is passed on even when it is null, which is how an action with no named
            // disease reaches the controller.
            health->ForceCureCurrent(specificDisease);
        }
    }

    Handle<DiseaseData> specificDisease;
};

struct DropFromHand : CharacterEffect {
    static constexpr std::string_view CHARACTER_FIELD = "_target";

    static void describeEffect(auto& type) { type.field("_hand", &DropFromHand::hand); }

    void apply(SpineCharacter& character, const ActionRun& run) const {
        character.TryDropItemFromHand(hand, run.isImmediate);
    }

    HoldingHandSpine_3 hand = HoldingHandSpine_3::CloserHand_Right;
};

/// The garment falls at the character's feet.
struct Undress : CharacterEffect {
    static void describeEffect(auto& type) { type.field("_group", &Undress::group).notNull(); }

    void apply(SpineCharacter& character, const ActionRun& run) const {
        // RemoveClothing needs the common arguments, so nothing is taken off before they are
        // initialised.
        if (!run.args.isInitialized) {
            return;
        }
        // The loop does not stop at the first match: every body part in the group that wears
        // something is undressed.
        for (const auto& part : character.bodyParts()) {
            if (part->clothing() && part->slot() == group) {
                part->clothing()->RemoveClothing(*run.args.commonArgs,
                                                 CreateClothingItemPositionArgs(character.init().sortingPosition()),
                                                 run.isImmediate);
            }
        }
    }

    Handle<TovoSpineAnimationSkinPartsGroup> group;
};

struct BlockBodyPart : CharacterEffect {
    static void describeEffect(auto& type) {
        // Here `_target` names the body part, not the character as it does in Cure and
        // DropFromHand.
        type.field("_target", &BlockBodyPart::tag);
        type.field("_blockInteractions", &BlockBodyPart::blockInteractions);
        type.field("_dropHandHeldItems", &BlockBodyPart::dropHandHeldItems);
        type.field("_key", &BlockBodyPart::key);
    }

    // A tag that finds no body part on this character makes the action do nothing. The key is set
    // or lifted before any item is dropped.
    void apply(SpineCharacter& character, const ActionRun& run) const {
        if (const Handle<BodyPart> part = tag.GetBodyPart(character)) {
            part->SetInteractionsBlockedState(key, blockInteractions);
            // Only blocking can drop an item. With `blockInteractions` false and
            // `dropHandHeldItems` true, the key is lifted and the hand keeps what it holds.
            if (blockInteractions && dropHandHeldItems && part->handHeld()) {
                character.TryDropItemFromHand(placeOf(part->handHeld()->type()), run.isImmediate);
            }
        }
    }

    TovoSpineBodyPartTag tag;
    bool blockInteractions = false;
    bool dropHandHeldItems = false;
    std::string key;
};

// Each pairing of an effect and a wrapper gets a class of its own, so that it can be registered as
// a separate action type.
class AddAdditionalSkin final : public ForThisCharacter<ExtraSkins<true>> {};
class RemoveAdditionalSkin final : public ForThisCharacter<ExtraSkins<false>> {};
class StartRandomDisease final : public ForThisCharacter<FallIll> {};
class CureDisease final : public ForThisCharacter<Cure> {};
class CureDiseaseFor final : public ForNamedCharacter<Cure> {};
class DropItemFromHandSpine final : public ForNamedCharacter<DropFromHand> {};
class RemoveClothing final : public ForThisCharacter<Undress> {};
class ChangeBlockedInteractionsForCharacterBodyPart final : public ForThisCharacter<BlockBodyPart> {};

/// A row of loose garments, in a random order and in random colours.
class SpawnClothingObjectsAtTransform final : public SpawnRowAction {
public:
    static void describe(TypeBuilder<SpawnClothingObjectsAtTransform>& type) {
        type.base<SpawnRowAction>();
        type.field("_clothing", &SpawnClothingObjectsAtTransform::_clothing).notNull();
    }

private:
    Row row() const override {
        // As many pieces as there are garments listed; spawn uses its index in the same list.
        return {.available = _clothing.size(), .pausesAfterLast = true, .allowsStartOffsets = false};
    }

    Handle<InteractableObjectBaseInit> spawn(std::size_t index, const PostLoadInitCommonArgs& commonArgs) override {
        ClothingLibraryAssetSpineBase& garment = *_clothing[index];
        // Every garment starts as the same template item and becomes a particular piece of
        // clothing only through SetState below.
        const auto& itemTemplate = commonArgs.clothesSettings().backing->defaultClothingItemTemplate;
        const auto item = itemTemplate.Spawn({}, commonArgs);
        // A failed spawn is logged and gives an empty handle in place of an item.
        if (!item) {
            Log::Error(format("Failed to spawn object `{}`", itemTemplate));
            return {};
        }
        Palettes palettes;
        // Fills the local list with all palettes of the garment, repeats included, and
        // choosePalettes then picks from it.
        garment.AllPalettes_canHaveDuplicates(palettes, commonArgs.templatesCache());
        item->SetState(garment, choosePalettes(palettes), commonArgs.clothesSettings());
        return item->GetInit();
    }

    std::vector<Handle<ClothingLibraryAssetSpineBase>> _clothing;
};

/// At a place, or into a seat. One that the seat refuses stays at it.
class SpawnSpineCharacter final : public TriggeredAction, public IGivingAction {
public:
    static void describe(TypeBuilder<SpawnSpineCharacter>& type) {
        type.base<TriggeredAction>();
        type.field("_template", &SpawnSpineCharacter::_template);
        type.field("_destination", &SpawnSpineCharacter::_destination).notNull();
        type.field("_propertiesRandomizer", &SpawnSpineCharacter::_propertiesRandomizer);
        type.field("_actions", &SpawnSpineCharacter::_actions);
    }

private:
    // The order matters: spawn, move to the seat, give the random look and wait for it, start the
    // actions, then snap. `run` is taken by value, so it is still there after the wait.
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (!run.args.isInitialized) {
            co_return;
        }
        // Null when the destination is a plain place, and the later steps use that to tell the two
        // cases apart.
        const Handle<SnapperHolder> seat =
            _destination.isRight() ? (*_destination.ifRight())->GetProperty() : Handle<SnapperHolder>();
        const Transform& place = seat ? seat->GetSnapParent() : **_destination.ifLeft();
        const Handle<SpineCharacter> character = _template.Spawn(place.position(), *run.args.commonArgs);
        if (!character) {
            co_return;
        }
        // The seat can be asked for the point meant for this very character only once it exists,
        // so it is spawned at the general point and then moved. This is also where it remains if
        // the seat does not take it.
        if (seat) {
            character->init().getTransform().SetPosition3D(seat->GetSnapParent(&character->init()).position());
        }
        if (_propertiesRandomizer) {
            // Empty when no randomizer is registered. The character then keeps its spawned look,
            // and its actions and seat follow as usual.
            if (const RandomizeCharacterWithForm& randomize = CharacterRandomizer()) {
                co_await randomize(character, *_propertiesRandomizer, run.args.commonArgs);
            } else {
                Log::Error("SpawnSpineCharacter: this build cannot give a character a random look.");
            }
            // The character may have been destroyed during the wait, so its handle is checked
            // again before use.
            if (!character) {
                co_return;
            }
        }
        InteractableObjectBaseInit& init = character->init();
        // The list belongs to this action and outlasts a single play, so it is initialised on the
        // first play that gets this far and reused afterwards.
        if (!_actions.isInitialized()) {
            _actions.InitializeWithAudio(run.args.commonArgs->audioManager());
        }
        // Started but not waited for: the snap below does not depend on the actions having ended,
        // and their result is dropped.
        _actions.InvokeAction(character, run.args, {.isImmediate = run.isImmediate}).forget();
        if (seat) {
            snapIfItFits(*seat, init, run.isImmediate);
        }
    }

    SpineCharacterAddressableRef _template;
    Either<Handle<Transform>, Handle<SnapperHolderForwarder>> _destination;
    /// A form of the character editor that gives the new character a random look before its actions run.
    Option<Handle<Asset>> _propertiesRandomizer;
    TriggeredActionsWithSpineCharacter _actions;
};

} // namespace

// An action type defined above has to be listed here as well to be added to the registry.
void registerCharacterActions(TypeRegistry& types) {
    addActions<AddAdditionalSkin, RemoveAdditionalSkin, StartRandomDisease, CureDisease, CureDiseaseFor,
               DropItemFromHandSpine, RemoveClothing, ChangeBlockedInteractionsForCharacterBodyPart,
               SpawnClothingObjectsAtTransform, SpawnSpineCharacter>(types);
}

} // namespace dv::game
