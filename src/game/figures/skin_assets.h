#pragma once

#include "game/figures/skin_operation.h"

namespace dv::game {

/// A figure wears one skin for each group. Its name is its identity (`ByAssetName`), as is that of a subgroup.
class TovoSpineAnimationSkinPartsGroup final : public Asset {};
class TovoSpineAnimationSkinPartsSubGroup final : public Asset {};

/// A skin: operations that are applied in order. One that fails is logged, and the rest go on. Its address is its
/// identity, so two handles are equal exactly when they mean the same skin.
class TovoSpineAnimationSkinAssetBase : public Asset, public ITovoSpineAnimationSkinNonSerializeReference {
public:
    static void describe(TypeBuilder<TovoSpineAnimationSkinAssetBase>& type);

    using ITovoSpineAnimationSkin = game::ITovoSpineAnimationSkin;
    using MaterialBlock = game::MaterialBlock;
    using PaletteSettings = game::PaletteSettings;

    BundleAssetRef<TovoSpineAnimationSkinAssetBase> assetId() const {
        return BundleAssetRef<TovoSpineAnimationSkinAssetBase>(address());
    }
    const SkinOperations& skins() const { return _skins; }
    const std::string& labelText() const { return name(); }

    const Option<TovoAnimationColorsPaletteIndexReferenceSerialized>& defaultColorInCharacterEditor() const {
        return _defaultColorInCharacterEditor;
    }
    bool hideInCharacterEditor() const { return _hideInCharacterEditor; }
    float weightToRandomize() const { return _weightToRandomize; }
    int orderInCharacterEditor() const { return _orderInCharacterEditor; }
    void setHideInCharacterEditor(bool hide) { _hideInCharacterEditor = hide; }
    void setWeightToRandomize(float weight) { _weightToRandomize = weight; }
    void setOrderInCharacterEditor(int order) { _orderInCharacterEditor = order; }

    void ApplyToSkin(SkinArgs& args, SkinDebugPath& debugId, const SkinOverrides& overrides,
                     const PaletteChoices& thisSlotPalettes) const override;
    bool implementsTemplates(const Handle<TovoSpineAnimationSkinTemplatesAsset>& templates) const override;

private:
    void visitParts(ITemplatesCache& templatesCache, const PartVisitor& visit) const override;

    SkinOperations _skins;
    Option<TovoAnimationColorsPaletteIndexReferenceSerialized> _defaultColorInCharacterEditor;
    bool _hideInCharacterEditor = false;
    float _weightToRandomize = 100;
    int _orderInCharacterEditor = 0;

    // A skin's conditions may well ask about that very skin while it is applied, so each walk has its own guard.
    CycleGuard _applying;
    CycleGuard _querying;
    CycleGuard _searching;
};

/// The skin of one part of a character.
class TovoSpineAnimationSkinAsset final : public TovoSpineAnimationSkinAssetBase {
public:
    static void describe(TypeBuilder<TovoSpineAnimationSkinAsset>& type);

    BundleAssetRef<TovoSpineAnimationSkinAsset> assetId() const {
        return BundleAssetRef<TovoSpineAnimationSkinAsset>(address());
    }
    /// Logs an error when there is none.
    const Handle<TovoSpineAnimationSkinPartsGroup>& group() const;
    bool hasGroup() const { return static_cast<bool>(_forGroup); }
    void setGroup(Handle<TovoSpineAnimationSkinPartsGroup> group) { _forGroup = group; }
    Option<Handle<TovoSpineAnimationSkinPartsSubGroup>> subGroup() const { return OptionA(_subGroup); }
    void setSubGroup(Option<Handle<TovoSpineAnimationSkinPartsSubGroup>> group) { _subGroup = group.GetOrElse({}); }

private:
    Handle<TovoSpineAnimationSkinPartsGroup> _forGroup;
    Handle<TovoSpineAnimationSkinPartsSubGroup> _subGroup;
};

/// A skin as it is worn, with its own colours.
struct SkinEntry {
    Handle<TovoSpineAnimationSkinAssetBase> asset;
    PaletteChoices thisSlotPalettes;

    std::string ToString() const;
};

struct SkinEntrySerialized {
    static void describe(TypeBuilder<SkinEntrySerialized>& type);

    Handle<TovoSpineAnimationSkinAssetBase> asset;
    SerializableDictionary<Handle<TovoAnimationColorsPalette>, TovoAnimationColorsPaletteIndex> thisSlotPalettes;

    operator SkinEntry() const;
};

/// In the order in which they are applied.
using ActiveSkins = OrderedMap<Handle<TovoSpineAnimationSkinPartsGroup>, SkinEntry, ByAssetName, ByAssetName>;

/// A named list of operations, inside a skin or appended to a figure.
class TovoSpineAnimationSkins final : public ITovoSpineAnimationSkin {
public:
    static void describe(TypeBuilder<TovoSpineAnimationSkins>& type);

    TovoSpineAnimationSkins() = default;
    TovoSpineAnimationSkins(std::string name, SkinOperations skins)
        : _name(std::move(name)), _skins(std::move(skins)) {}

    const std::string& name() const { return _name; }
    std::string labelText() const override { return _name; }
    void ApplyToSkin(SkinArgs& args, SkinDebugPath& debugId, const SkinOverrides& overrides,
                     const PaletteChoices& thisSlotPalettes) const override;

private:
    void visitParts(ITemplatesCache& templatesCache, const PartVisitor& visit) const override;

    std::string _name;
    SkinOperations _skins;
};

/// All of another skin, while the conditions hold. Its queries do not look at them.
class TovoSpineAnimationSkinAssetWrapper final : public ITovoSpineAnimationSkin,
                                                 public TovoSpineConditions::Conditional {
public:
    static void describe(TypeBuilder<TovoSpineAnimationSkinAssetWrapper>& type);

    TovoSpineAnimationSkinAssetWrapper() = default;
    explicit TovoSpineAnimationSkinAssetWrapper(Handle<TovoSpineAnimationSkinAssetBase> asset) : _asset(asset) {}

    const Handle<TovoSpineAnimationSkinAssetBase>& asset() const { return _asset; }
    std::string labelText() const override;
    void ApplyToSkin(SkinArgs& args, SkinDebugPath& debugId, const SkinOverrides& overrides,
                     const PaletteChoices& thisSlotPalettes) const override;
    bool implementsTemplates(const Handle<TovoSpineAnimationSkinTemplatesAsset>& templates) const override;

private:
    void visitParts(ITemplatesCache& templatesCache, const PartVisitor& visit) const override;

    Handle<TovoSpineAnimationSkinAssetBase> _asset;
};

/// Shows one of the rig's own skins.
class UseSkeletonVisual final : public ITovoSpineAnimationSkin {
public:
    static void describe(TypeBuilder<UseSkeletonVisual>& type);

    UseSkeletonVisual() = default;
    explicit UseSkeletonVisual(std::string skinName) : _skinName(std::move(skinName)) {}

    std::string labelText() const override { return _skinName; }
    void ApplyToSkin(SkinArgs& args, SkinDebugPath& debugId, const SkinOverrides&,
                     const PaletteChoices&) const override;

private:
    std::string _skinName;
};

class InspectorComment final : public ITovoSpineAnimationSkin {
public:
    static void describe(TypeBuilder<InspectorComment>& type);

    std::string labelText() const override { return "----------" + _comment + "----------"; }
    void ApplyToSkin(SkinArgs&, SkinDebugPath&, const SkinOverrides&, const PaletteChoices&) const override {}

private:
    std::string _comment;
};

} // namespace dv::game
