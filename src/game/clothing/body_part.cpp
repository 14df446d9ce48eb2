/*
 * Runs one slot of a character: what it looks like and which colliders its supports listen to.
 * Initialize draws a default look, sets up the supports and spreads trigger roles over the
 * colliders, after which the character is told which of them concern this part. The look is held
 * as a skin and a set of palette choices, which the setters replace and UpdateSkins later hands to
 * the figure. Colours live in two places, in the part itself and as shared ones in the figure, and
 * a change of skin can update both.
 */
#include "game/clothing/body_part.h"

#include "core/collections/random_choice.h"
#include "game/characters/body_part_supports.h"
#include "game/characters/character.h"
#include "game/characters/eyes.h"
#include "game/clothing/clothing_support.h"
#include "game/clothing/palette_choices.h"
#include "game/figures/figure_runtime.h"
#include "game/poses/hand_support.h"
#include "game/poses/mouth_supports.h"
#include "game/snapping/character_snap_types.h"
#include "game/snapping/default_snap_types.h"
#include "game/snapping/trigger_role_rules.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::game {
namespace {

using Role = TriggerForwarderType;

/// The holder's own collider and that of each of its types; empty where none is named.
std::vector<Handle<TriggerForwarder>> collidersNamedBy(const SnapperHolder& holder) {
    // The holder's own entry is there even when empty, so the result has at least one element.
    // Empty and repeated entries are kept; the caller turns an empty one into the part's own
    // collider.
    std::vector named{holder.specificTriggerForwarder()};
    for (const auto& [type, descriptor] : holder.snapTypeTables().defaultTypes) {
        named.push_back(descriptor->specificTriggerForwarder());
    }
    for (const auto& [type, descriptor] : holder.snapTypeTables().characterTypes) {
        named.push_back(descriptor->specificTriggerForwarder());
    }
    return named;
}

void setUpSharedPalettes(IHasSharedPalettes& figure, const Palettes& used, const SetSkinOptions& options) {
    // This is a copy, because the loops below write to the figure from which the choices may come.
    const PaletteChoices source = options.maybeSharedPalettesToCopyFrom ? *options.maybeSharedPalettesToCopyFrom
                                                                        : figure.activeSharedColorPalettes();
    for (const auto& [palette, index] : source) {
        // With a source of A:1 and B:2 and a skin that uses A and C, B is set to 2 because the
        // skin does not use it. A is touched only if overriding is on and the figure has another
        // index for it. C, which the source lacks, is left to the second loop.
        const bool overrides = options.overrideSamePalettes && figure.GetSharedColorPalette(palette) != Some(index);
        if (overrides || !Contains(used, palette)) {
            figure.SetSharedColorPalette(palette, index);
        }
    }
    for (const auto& [palette, index] : choosePalettes(used, source)) {
        if (!source.contains(palette)) {
            figure.SetSharedColorPalette(palette, index);
        }
    }
}

} // namespace

void BodyPart::describe(TypeBuilder<BodyPart>& type) {
    type.field("_name", &BodyPart::_name);
    type.field("_triggerForwarder", &BodyPart::_triggerForwarder);
    type.field("_slot", &BodyPart::_slot).notNull();
    // Drawing a default look takes a random item of this list, so it must hold at least one.
    type.field("_defaultSkins", &BodyPart::_defaultSkins).nonEmpty();
    type.field("_handHeld", &BodyPart::_handHeld);
    type.field("_clothing", &BodyPart::_clothing);
    type.field("_drinking", &BodyPart::_drinking);
    type.field("_eating", &BodyPart::_eating);
    type.field("_eyes", &BodyPart::_eyes);
    type.field("_interactionZone", &BodyPart::_interactionZone);
    type.field("_zoneEntering", &BodyPart::_zoneEntering);
    type.field("_snapperHolder", &BodyPart::_snapperHolder);
    type.field("_saveTag", &BodyPart::_saveTag).nonEmpty();
}

BodyPart::BodyPart() = default;
BodyPart::~BodyPart() = default;

void BodyPart::Initialize(SpineCharacter& sc, const ITracker& tracker, bool setupEyeFollowTarget,
                          const AddTriggerForwarder& addTriggerForwarder, ITemplatesCache& templatesCache) {
    // Comes first, so that the part has a skin before any support is set up. The palettes stay
    // empty, and UpdateSkins sees to it that the figure has shared colours to fall back on.
    SetRandomDefaultEmptyPalette();
    if (_clothing) {
        _clothing->Initialize(sc, templatesCache);
    }
    if (_handHeld) {
        _handHeld->Initialize(sc);
    }
    if (_eyes) {
        _eyes->Initialize(sc, tracker, setupEyeFollowTarget);
    }
    if (const auto init = sc.interactableObjectInit()) {
        initInObject(*init, addTriggerForwarder);
    }
    // The part's own collider is announced here, once, however many roles it was given above. This
    // also happens for a character without an object, which has no roles to give.
    if (needsTriggerForwarder()) {
        addTriggerForwarder(_triggerForwarder, *this);
    }
}

void BodyPart::initInObject(InteractableObjectBaseInit& init, const AddTriggerForwarder& addTriggerForwarder) {
    TriggerRoles& roles = init.triggerForwardersToChange();
    // To a collider that a support names, or else to its own.
    const auto give = [&](Role role, const Handle<TriggerForwarder>& specific = {}) {
        if (specific) {
            AddToTriggerForwarderStatic(role, roles, specific);
            addTriggerForwarder(specific, *this);
        } else if (_triggerForwarder) {
            // Only the role is added, since Initialize itself announces the part's own collider to
            // the character.
            AddToTriggerForwarderStatic(role, roles, _triggerForwarder);
        }
    };

    if (_handHeld) {
        give(Role::HandHeldReceiver, _handHeld->additionalTriggerForwarderForNonClothing());
    }
    if (_drinking) {
        give(Role::LiquidContainer);
    }
    // Clothing without equip data takes no role. The same condition stands in
    // needsTriggerForwarder, and the two must stay in step.
    if (_clothing && _clothing->equipData()) {
        give(Role::ClothingReceiver);
    }
    if (_eating) {
        _eating->Initialize(init.audio());
        give(Role::Eating);
    }
    if (_snapperHolder) {
        _snapperHolder->Initialize(init);
        // An empty entry is passed on as it is, which makes `give` fall back on the part's own
        // collider.
        for (const auto& forwarder : collidersNamedBy(_snapperHolder->snapperHolder())) {
            give(Role::SnapperHolder, forwarder);
        }
    }
    if (_zoneEntering) {
        _zoneEntering->Initialize(init);
        // This role goes to the object's whole table and not to a collider of the part, so `give`
        // is not used.
        AddToAllTriggerForwardersStatic(Role::ZoneEntering, roles);
    }
    if (_interactionZone) {
        _interactionZone->Initialize(init, _triggerForwarder);
        // A zone that names a collider confines the role to that one; otherwise the role is spread
        // over the whole table, as for zone entering.
        if (const auto specific = _interactionZone->interactionZone()->specificTriggerForwarder()) {
            give(Role::InteractionZone, specific);
        } else {
            AddToAllTriggerForwardersStatic(Role::InteractionZone, roles);
        }
    }
}

void BodyPart::PostLoadInit(const PostLoadInitCommonArgs& commonArgs, const ITracker& tracker) {
    if (_snapperHolder) {
        _snapperHolder->PostLoadInit(commonArgs, tracker);
    }
    if (_zoneEntering) {
        _zoneEntering->PostLoadInit(commonArgs, *this);
    }
}

// The skin must not be null while either palette option is on, and the one for the part's own
// palettes is on by default: both look into the skin for the palettes it uses.
void BodyPart::SetSkin(const Handle<TovoSpineAnimationSkinAssetBase>& skin, ITemplatesCache& templatesCache,
                       const SetSkinOptions& options) {
    _skin.setValue(skin);
    if (options.setupSharedPalettes) {
        Palettes used;
        skin->GetSharedColorPalettes_CanHaveDuplicates(used, templatesCache);
        setUpSharedPalettes(*options.setupSharedPalettes, used, options);
    }
    if (options.setupThisPalettes) {
        const PaletteChoices* source = options.maybeThisPalettesToCopyFrom;
        _palettes.setValue(
            choosePalettes(thisSlotPalettesOf(*skin, templatesCache), source ? *source : _palettes.value()));
    }
}

void BodyPart::SetPalette(const Handle<TovoAnimationColorsPalette>& palette,
                          const TovoAnimationColorsPaletteIndex& idx) {
    // The choices are copied, changed and set as a whole, so that the change passes through the
    // reactive value instead of going behind its back.
    PaletteChoices choices = _palettes.value();
    choices.set(palette, idx);
    _palettes.setValue(std::move(choices));
}

// Unlike SetSkin, this carries no present colour over: the choices are made from the drawn skin's
// palettes alone.
void BodyPart::SetRandomDefault(ITemplatesCache& templatesCache) {
    const auto skin = RandomItem(_defaultSkins);
    SetStateFromSave(skin, choosePalettes(thisSlotPalettesOf(*skin, templatesCache)));
}

void BodyPart::SetRandomDefaultEmptyPalette() {
    SetStateFromSave(RandomItem(_defaultSkins), {});
}

void BodyPart::SetStateFromSave(const Handle<TovoSpineAnimationSkinAssetBase>& skin, PaletteChoices palettes) {
    _skin.setValue(skin);
    _palettes.setValue(std::move(palettes));
}

void BodyPart::UpdateSkins(TovoSpineAnimationInit& init, bool enableClothing) const {
    // Clothing that reports success has filled the slot, so the part's own skin is not set as
    // well. With clothing disabled or nothing to show, control goes on to the skin.
    if (enableClothing && _clothing && _clothing->UpdateSkins(init, _slot)) {
        return;
    }
    const Handle<TovoSpineAnimationSkinAssetBase> skin = _skin.value();
    // One that failed to initialise has none, and must not keep the others from being drawn.
    if (!skin) {
        return;
    }
    init.SetSkin(_slot, skin, _palettes.value());
    // The figure falls back on these while the part has no choice of its own.
    for (const auto& palette : thisSlotPalettesOf(*skin, init.templatesCache())) {
        // Only gaps are filled, so parts that use the same palette agree: if the first one updated
        // draws an entry, the next finds it set and leaves it.
        if (!init.GetSharedColorPalette(palette)) {
            init.SetSharedColorPalette(palette, palette->randomEntryOrDefaultIdx());
        }
    }
}

// Keys form a set, so blocking twice under one key needs only one release. With two different
// keys, releasing one leaves the part blocked. Releasing a key that is not held does nothing.
void BodyPart::SetInteractionsBlockedState(const std::string& key, bool shouldBlock) {
    if (shouldBlock) {
        _interactionsBlockers.insert(key);
    } else {
        _interactionsBlockers.erase(key);
    }
}

// Eyes are absent because they take no trigger role. A snapper holder counts only if it names no
// collider of its own. Initialize and Validate both rely on this answer.
bool BodyPart::needsTriggerForwarder() const {
    return _handHeld || (_clothing && _clothing->equipData()) ||
           (_snapperHolder && !_snapperHolder->snapperHolder().specificTriggerForwarder()) || _drinking || _eating ||
           _interactionZone || _zoneEntering;
}

std::string BodyPart::label() const {
    const std::pair<AnyHandle, std::string_view> markers[] = {
        {handHeld(), " HH"}, {clothing(), " C"},         {drinking(), " D"},      {eating(), " E"},
        {eyes(), " EY"},     {interactionZone(), " IZ"}, {zoneEntering(), " ZE"}, {snapperHolder(), " SH"}};
    std::string text = _name;
    for (const auto& [support, marker] : markers) {
        text += support ? marker : "";
    }
    return text;
}

ValidationErrors BodyPart::Validate() const {
    // A part that is only for show, or has only eyes, passes without a collider. For the others,
    // Initialize would announce an empty handle.
    if (needsTriggerForwarder() && !_triggerForwarder) {
        return {{"Trigger forwarder is required for this body part", ErrorCategory::Critical_NullReference}};
    }
    return {};
}

void TovoSpineBodyPartTag::describe(TypeBuilder<TovoSpineBodyPartTag>& type) {
    // The field is described as `_tag` but stored in the `_name` of the base.
    type.field("_tag", &TovoSpineBodyPartTag::_name).nonEmpty();
}

Handle<BodyPart> TovoSpineBodyPartTag::GetBodyPart(const SpineCharacter& sc) const {
    const auto parts = sc.bodyParts();
    // The match is exact, capitals included, and the parts are searched anew on each call.
    const auto found = std::ranges::find(parts, _name, [](const Owned<BodyPart>& part) { return part->saveTag(); });
    return found == parts.end() ? nullptr : found->handle();
}

} // namespace dv::game
