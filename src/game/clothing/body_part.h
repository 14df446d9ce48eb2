#pragma once

#include "core/reactive/rx_ref.h"
#include "game/characters/forward.h"
#include "game/figures/names.h"
#include "game/figures/palettes.h"

#include <set>

namespace dv::game {

class IHasSharedPalettes;

/// What happens to the colours when a body part gets another skin.
struct SetSkinOptions {
    /// The figure whose shared colours are brought in line; null leaves them alone.
    IHasSharedPalettes* setupSharedPalettes = nullptr;
    /// Keeps the part's colours that the new skin uses too, draws those that are new and forgets the rest.
    bool setupThisPalettes = true;
    /// Null for the present ones.
    const PaletteChoices* maybeThisPalettesToCopyFrom = nullptr;
    const PaletteChoices* maybeSharedPalettesToCopyFrom = nullptr;
    /// Also copies the shared colours that the new skin uses.
    bool overrideSamePalettes = false;
};

/// One slot of a character's look: its skin, the colours of that, and the supports that give it something to do.
///
/// Nothing here redraws the character. Whoever changes a skin or a colour sets its `skinsAreDirty`.
class BodyPart final : public Object, public ICustomValidation {
public:
    /// Tells the character that this body part listens to that collider.
    using AddTriggerForwarder = std::function<void(Handle<TriggerForwarder>, BodyPart&)>;

    static void describe(TypeBuilder<BodyPart>& type);

    BodyPart();
    ~BodyPart() override;

    /// The character has its figure by now, and its object unless it is only a picture. Throws without a default skin.
    void Initialize(SpineCharacter& sc, const ITracker& tracker, bool setupEyeFollowTarget,
                    const AddTriggerForwarder& addTriggerForwarder, ITemplatesCache& templatesCache);
    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs, const ITracker& tracker);

    const std::string& name() const { return _name; }
    const Handle<TovoSpineAnimationSkinPartsGroup>& slot() const { return _slot; }
    const Handle<TriggerForwarder>& triggerForwarder() const { return _triggerForwarder; }
    /// The key of its record, and what a `TovoSpineBodyPartTag` matches.
    const std::string& saveTag() const { return _saveTag; }
    std::span<const Handle<TovoSpineAnimationSkinAssetBase>> defaultSkins() const { return _defaultSkins; }

    // Each is empty unless it is authored.
    const Handle<HandHeldSupport>& handHeld() const { return _handHeld.handle(); }
    const Handle<ClothingSupport>& clothing() const { return _clothing.handle(); }
    const Handle<DrinkingSupport>& drinking() const { return _drinking.handle(); }
    const Handle<EatingSupport>& eating() const { return _eating.handle(); }
    const Handle<EyesSupport>& eyes() const { return _eyes.handle(); }
    const Handle<InteractionZoneSupport>& interactionZone() const { return _interactionZone.handle(); }
    const Handle<ZoneEnteringSupport>& zoneEntering() const { return _zoneEntering.handle(); }
    const Handle<SnapperHolderSupport>& snapperHolder() const { return _snapperHolder.handle(); }

    // Its look

    RxVal<Handle<TovoSpineAnimationSkinAssetBase>> skin() const { return _skin; }
    RxVal<PaletteChoices> palettes() const { return _palettes; }
    void SetSkin(const Handle<TovoSpineAnimationSkinAssetBase>& skin, ITemplatesCache& templatesCache,
                 const SetSkinOptions& options = {});
    void SetPalette(const Handle<TovoAnimationColorsPalette>& palette, const TovoAnimationColorsPaletteIndex& idx);
    void SetRandomDefault(ITemplatesCache& templatesCache);
    void SetRandomDefaultEmptyPalette();
    /// Takes both as they are.
    void SetStateFromSave(const Handle<TovoSpineAnimationSkinAssetBase>& skin, PaletteChoices palettes);
    /// Gives the figure what this slot shows: what it wears, or else its own skin.
    void UpdateSkins(TovoSpineAnimationInit& init, bool enableClothing) const;

    /// While any key blocks it, it takes no clothes, items, food or drink.
    void SetInteractionsBlockedState(const std::string& key, bool shouldBlock);
    bool interactionsBlocked() const { return !_interactionsBlockers.empty(); }

    bool needsTriggerForwarder() const;
    /// Its name, and a marker for each support: "Head C EY".
    std::string label() const;
    ValidationErrors Validate() const override;
    std::string ToString() const { return _name; }
    std::string debugName() const override { return _name; }

private:
    void initInObject(InteractableObjectBaseInit& init, const AddTriggerForwarder& addTriggerForwarder);

    std::string _name;
    Handle<TriggerForwarder> _triggerForwarder;
    Handle<TovoSpineAnimationSkinPartsGroup> _slot;
    std::vector<Handle<TovoSpineAnimationSkinAssetBase>> _defaultSkins;
    Owned<HandHeldSupport> _handHeld;
    Owned<ClothingSupport> _clothing;
    Owned<DrinkingSupport> _drinking;
    Owned<EatingSupport> _eating;
    Owned<EyesSupport> _eyes;
    Owned<InteractionZoneSupport> _interactionZone;
    Owned<ZoneEnteringSupport> _zoneEntering;
    Owned<SnapperHolderSupport> _snapperHolder;
    std::string _saveTag;

    std::set<std::string> _interactionsBlockers;
    RxRef<Handle<TovoSpineAnimationSkinAssetBase>> _skin;
    RxRef<PaletteChoices> _palettes;
};

/// Names a body part of any character, by its save tag.
struct TovoSpineBodyPartTag : TovoSpineAnimationStringWrapper<TovoSpineBodyPartTag> {
    using TovoSpineAnimationStringWrapper::TovoSpineAnimationStringWrapper;
    static void describe(TypeBuilder<TovoSpineBodyPartTag>& type);

    const std::string& tag() const { return _name; }
    /// The first with that tag; empty when there is none.
    Handle<BodyPart> GetBodyPart(const SpineCharacter& sc) const;

    std::string ToString() const { return "`" + _name + "`"; }
};

} // namespace dv::game
