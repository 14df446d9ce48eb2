#pragma once

#include "game/figures/skin_composition.h"

namespace dv::game {

/// Anything that takes part in dressing a figure: a skin, or one operation in its list.
///
/// The queries answer without a figure. Unless a kind says otherwise, each gives the answers of its parts in order.
class ITovoSpineAnimationSkinNonSerializeReference {
public:
    using Args = SkinArgs;
    using Palettes = std::vector<Handle<TovoAnimationColorsPalette>>;
    using Locators = std::vector<AttachmentLocator>;

    virtual ~ITovoSpineAnimationSkinNonSerializeReference() = default;

    /// `thisSlotPalettes` are the colours chosen for the skin that is being put on.
    virtual void ApplyToSkin(SkinArgs& args, SkinDebugPath& debugId, const SkinOverrides& overrides,
                             const PaletteChoices& thisSlotPalettes) const = 0;

    /// These two append the palettes that need a choice: for this skin, and for the whole figure.
    void GetThisSlotColorPalettes_CanHaveDuplicates(Palettes& setToPopulate, ITemplatesCache& templatesCache) const {
        appendPalettes(setToPopulate, false, templatesCache);
    }
    void GetSharedColorPalettes_CanHaveDuplicates(Palettes& setToPopulate, ITemplatesCache& templatesCache) const {
        appendPalettes(setToPopulate, true, templatesCache);
    }
    virtual void appendPalettes(Palettes& palettes, bool shared, ITemplatesCache& templatesCache) const;

    virtual std::vector<Handle<Material>> GetSourceMaterials(ITemplatesCache& templatesCache) const;
    virtual std::vector<Handle<TexturesProviderForTovo>> GetTextures(ITemplatesCache& templatesCache) const;
    std::vector<TovoSpineBoolSerialized> GetBoolVariableDependencies(ITemplatesCache& templatesCache) const;
    std::vector<TovoSpineEnumCase> GetEnumVariableDependencies(ITemplatesCache& templatesCache) const;
    /// Every place that it can touch, whatever its conditions.
    virtual Locators GetAllLocators(ITemplatesCache& templatesCache) const;
    /// `args` needs a templates cache.
    virtual Locators AllLocatorsWithCheckedConditions(const TovoSpineConditions::Data& args) const;

    virtual bool implementsTemplates(const Handle<TovoSpineAnimationSkinTemplatesAsset>& templates) const {
        return false;
    }

protected:
    using Part = ITovoSpineAnimationSkinNonSerializeReference;
    using PartVisitor = std::function<void(const Part&)>;

    virtual void visitParts(ITemplatesCache& templatesCache, const PartVisitor& visit) const {}
    /// The conditions whose variables count as its dependencies.
    virtual TovoSpineConditions::ConditionList dependencyConditions() const { return {}; }

private:
    template <class Query>
    auto askParts(ITemplatesCache& templatesCache, Query query) const;
};

/// One entry of a skin's list.
class ITovoSpineAnimationSkin : public Object, public ITovoSpineAnimationSkinNonSerializeReference {
public:
    virtual std::string labelText() const = 0;
};

using SkinOperations = std::vector<Owned<ITovoSpineAnimationSkin>>;

/// An operation that does its work only while its conditions hold, and depends on their variables.
class ConditionalSkinOperation : public ITovoSpineAnimationSkin, public TovoSpineConditions::Conditional {
public:
    static void describe(TypeBuilder<ConditionalSkinOperation>& type);

    void ApplyToSkin(SkinArgs& args, SkinDebugPath& debugId, const SkinOverrides&, const PaletteChoices&) const final;

private:
    virtual void apply(SkinArgs& args, const SkinDebugPath& debugId) const = 0;
    TovoSpineConditions::ConditionList dependencyConditions() const final { return conditions(); }
};

} // namespace dv::game
