/*
 * Tells whether a certain skin, or one that implements certain templates, is being worn. The two
 * conditions ask through `data.skinsPresent` and so need not know whether a figure's active skins
 * or a plain set of skins answers. Their tests return the bare answer and leave negation out; only
 * the texts mention it.
 */
#include "game/figures/skin_presence.h"

#include "core/types/type_builder.h"
#include "game/figures/skin_templates.h"

namespace dv::game::TovoSpineConditions {
namespace {

// An empty handle implements nothing, so an entry without a skin is no match and is not
// dereferenced.
bool implements(const Handle<TovoSpineAnimationSkinAssetBase>& skin,
                const Handle<TovoSpineAnimationSkinTemplatesAsset>& templates) {
    return skin && skin->implementsTemplates(templates);
}

} // namespace

bool SampleFromDictionary::ContainsSkinAsset(const Handle<TovoSpineAnimationSkinAssetBase>& asset) const {
    // The map is keyed by group, so finding a skin takes a walk over the values.
    return std::ranges::any_of(_skinsPresent, [&](const auto& worn) { return worn.second.asset == asset; });
}

bool SampleFromDictionary::ContainsTemplateAsset(
    const Handle<TovoSpineAnimationSkinTemplatesAsset>& asset,
    const Option<Handle<TovoSpineAnimationSkinPartsGroup>>& maybeGroup) const {
    // With a group, only the skin worn for that group counts. If another group's skin implements
    // the templates, the answer is still false.
    if (maybeGroup) {
        const SkinEntry* entry = _skinsPresent.find(*maybeGroup);
        return entry && implements(entry->asset, asset);
    }
    return std::ranges::any_of(_skinsPresent, [&](const auto& worn) { return implements(worn.second.asset, asset); });
}

bool HashSet::ContainsSkinAsset(const Handle<TovoSpineAnimationSkinAssetBase>& asset) const {
    return _assets.contains(asset);
}

bool HashSet::ContainsTemplateAsset(const Handle<TovoSpineAnimationSkinTemplatesAsset>& asset,
                                    const Option<Handle<TovoSpineAnimationSkinPartsGroup>>& maybeGroup) const {
    return std::ranges::any_of(_assets, [&](const Handle<TovoSpineAnimationSkinAssetBase>& skin) {
        if (maybeGroup) {
            // A set has no group keys, so the group is read from the skin itself. A skin that is
            // not a `TovoSpineAnimationSkinAsset` has none and never matches a wanted group.
            // Groups are compared by name, as the map of active skins does.
            const auto part = skin.as<TovoSpineAnimationSkinAsset>();
            if (!part || !ByAssetName()(part->group(), *maybeGroup)) {
                return false;
            }
        }
        return implements(skin, asset);
    });
}

void SkinIsPresentCondition::describe(TypeBuilder<SkinIsPresentCondition>& type) {
    type.base<ICondition>();
    type.field("_skinAsset", &SkinIsPresentCondition::_skinAsset).notNull();
}

bool SkinIsPresentCondition::test(const Data& data, bool) const {
    return data.skinsPresent.ContainsSkinAsset(_skinAsset);
}

std::string SkinIsPresentCondition::ToString() const {
    return format("`{}` skin is {}present", assetNameOr(_skinAsset, "NULL"), notIfNegated());
}

void TemplateIsPresentCondition::describe(TypeBuilder<TemplateIsPresentCondition>& type) {
    type.base<ICondition>();
    type.field("_asset", &TemplateIsPresentCondition::_asset).notNull();
    type.field("_group", &TemplateIsPresentCondition::_group);
}

bool TemplateIsPresentCondition::test(const Data& data, bool) const {
    // Without a group, one matching skin anywhere is enough.
    return data.skinsPresent.ContainsTemplateAsset(_asset, _group);
}

std::string TemplateIsPresentCondition::ToString() const {
    return format("`{}` template is {}present", assetNameOr(_asset, "NULL"), notIfNegated());
}

} // namespace dv::game::TovoSpineConditions
