#pragma once

// Conditions on what a figure wears.

#include "game/figures/skin_assets.h"

namespace dv::game::TovoSpineConditions {

/// Answers from a figure's active skins. It is cheap enough to make for one update, and must not outlive them.
class SampleFromDictionary final : public IContainsSkinAsset {
public:
    explicit SampleFromDictionary(const ActiveSkins& skinsPresent) : _skinsPresent(skinsPresent) {}

    bool ContainsSkinAsset(const Handle<TovoSpineAnimationSkinAssetBase>& asset) const override;
    bool ContainsTemplateAsset(const Handle<TovoSpineAnimationSkinTemplatesAsset>& asset,
                               const Option<Handle<TovoSpineAnimationSkinPartsGroup>>& maybeGroup) const override;

private:
    const ActiveSkins& _skinsPresent;
};

/// Answers from the skins that take part in one composition.
class HashSet final : public IContainsSkinAsset {
public:
    void Add(const Handle<TovoSpineAnimationSkinAssetBase>& asset) { _assets.insert(asset); }
    void AddRange(std::span<const Handle<TovoSpineAnimationSkinAssetBase>> assets) { _assets.insertAll(assets); }

    bool ContainsSkinAsset(const Handle<TovoSpineAnimationSkinAssetBase>& asset) const override;
    bool ContainsTemplateAsset(const Handle<TovoSpineAnimationSkinTemplatesAsset>& asset,
                               const Option<Handle<TovoSpineAnimationSkinPartsGroup>>& maybeGroup) const override;

private:
    OrderedSet<Handle<TovoSpineAnimationSkinAssetBase>> _assets;
};

class SkinIsPresentCondition final : public ICondition {
public:
    static void describe(TypeBuilder<SkinIsPresentCondition>& type);

    std::string ToString() const override;

private:
    bool test(const Data& data, bool isForSkin) const override;

    Handle<TovoSpineAnimationSkinAssetBase> _skinAsset;
};

/// Holds while a skin that implements the templates is worn; with a group, as the skin of that group.
class TemplateIsPresentCondition final : public ICondition {
public:
    static void describe(TypeBuilder<TemplateIsPresentCondition>& type);

    std::string ToString() const override;

private:
    bool test(const Data& data, bool isForSkin) const override;

    Handle<TovoSpineAnimationSkinTemplatesAsset> _asset;
    Option<Handle<TovoSpineAnimationSkinPartsGroup>> _group;
};

} // namespace dv::game::TovoSpineConditions
