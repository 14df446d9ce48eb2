#pragma once

#include "game/figures/sprite_replacement.h"

namespace dv::game {

class ImplementTemplates;

/// Names the places that a kind of skin fills, so that each skin need only list its pictures. Its name is its identity
/// (`ByAssetName`).
class TovoSpineAnimationSkinTemplatesAsset final : public Asset {
public:
    static void describe(TypeBuilder<TovoSpineAnimationSkinTemplatesAsset>& type);

    using EntryDataBase = AuthoredPlace;

    /// A template's first place, and its others.
    class EntryData : public EntryDataBase {
    public:
        static void describe(TypeBuilder<EntryData>& type);

        std::span<const EntryDataBase> otherEntries() const { return _otherEntries; }

    private:
        std::vector<EntryDataBase> _otherEntries;
    };

    using Template = std::pair<std::string, std::vector<Handle<const EntryDataBase>>>;

    /// Its own and then the inherited ones. A name may come up more than once.
    std::vector<Template> allTemplates() const;
    /// Whether it is that asset or inherits from it.
    bool ContainsTemplateAsset(const Handle<TovoSpineAnimationSkinTemplatesAsset>& asset) const;
    /// Every skin that implements the templates applies these after its pictures.
    const SkinOperations& additionalSkins() const { return _additionalSkins; }

private:
    friend class ImplementTemplates;

    SerializableDictionary<std::string, EntryData> _templates;
    std::vector<Handle<TovoSpineAnimationSkinTemplatesAsset>> _inheritTemplates;
    SkinOperations _additionalSkins;

    CycleGuard _inheriting;
    CycleGuard _applying;
};

using TemplateReplacements = std::shared_ptr<const std::vector<SpriteReplacementImpl>>;

/// Keeps, or does not, the replacements that an `ImplementTemplates` comes to.
class ITemplatesCache : public Object {
public:
    virtual TemplateReplacements GetCached(const ImplementTemplates& implementTemplates) = 0;
    virtual void InvalidateCache(const ImplementTemplates& implementTemplates) = 0;
};

/// A location has one.
class TemplatesCache final : public ITemplatesCache {
public:
    TemplateReplacements GetCached(const ImplementTemplates& implementTemplates) override;
    void InvalidateCache(const ImplementTemplates& implementTemplates) override;
    void Clear() { _replacements.clear(); }

private:
    std::unordered_map<Handle<const ImplementTemplates>, TemplateReplacements> _replacements;
};

/// For a question asked once, outside any location.
class NoOpTemplatesCache final : public ITemplatesCache {
public:
    static NoOpTemplatesCache& instance();

    TemplateReplacements GetCached(const ImplementTemplates& implementTemplates) override;
    void InvalidateCache(const ImplementTemplates&) override {}
};

/// Fills the places of some templates with pictures.
class ImplementTemplates final : public ITovoSpineAnimationSkin, public TovoSpineConditions::Conditional {
public:
    static void describe(TypeBuilder<ImplementTemplates>& type);

    using ICache = ITemplatesCache;
    using Cache = TemplatesCache;
    using NoOpCache = NoOpTemplatesCache;

    class EntryData : public AuthoredPicture {
    public:
        static void describe(TypeBuilder<EntryData>& type);

        bool enabled() const { return !_disable; }

    private:
        bool _disable = false;
    };

    const Handle<TovoSpineAnimationSkinTemplatesAsset>& templates() const { return _templates; }
    /// One for each place of each template that it has a picture for.
    TemplateReplacements buildReplacements() const;

    std::string labelText() const override { return format("Template `{}`", templatesName()); }
    void ApplyToSkin(SkinArgs& args, SkinDebugPath& debugId, const SkinOverrides& overrides,
                     const PaletteChoices& thisSlotPalettes) const override;
    Locators AllLocatorsWithCheckedConditions(const TovoSpineConditions::Data& args) const override;
    bool implementsTemplates(const Handle<TovoSpineAnimationSkinTemplatesAsset>& templates) const override;

private:
    void visitParts(ITemplatesCache& templatesCache, const PartVisitor& visit) const override;
    void applyAdditionalSkins(SkinArgs& args, SkinDebugPath& debugId, const SkinOverrides& overrides,
                              const PaletteChoices& thisSlotPalettes) const;
    std::string templatesName() const { return assetNameOr(_templates, "???"); }

    Handle<TovoSpineAnimationSkinTemplatesAsset> _templates;
    SerializableDictionary<std::string, EntryData> _templateDatas;
};

} // namespace dv::game
