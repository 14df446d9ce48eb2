/*
 * Applies pictures to the places that a templates asset lists under names. `allTemplates` gathers
 * the names with their places, `buildReplacements` pairs them with the pictures that an
 * `ImplementTemplates` has for those names, and a templates cache keeps that list or builds it
 * anew. Applying and querying both work from the list, so after a change to the templates or
 * pictures a kept one must be invalidated. Guards stop assets that lead back to themselves from
 * recursing without end.
 */
#include "game/figures/skin_templates.h"

#include "core/types/type_builder.h"
#include "engine/loop/application.h"
#include "engine/render/material.h"
#include "game/figures/textures_provider.h"

namespace dv::game {

using SkinTemplates = TovoSpineAnimationSkinTemplatesAsset;

void SkinTemplates::describe(TypeBuilder<SkinTemplates>& type) {
    type.field("_templates", &SkinTemplates::_templates);
    type.field("_inheritTemplates", &SkinTemplates::_inheritTemplates).notNull();
    type.field("_additionalSkins", &SkinTemplates::_additionalSkins).notNull();
}

void SkinTemplates::EntryData::describe(TypeBuilder<EntryData>& type) {
    type.base<Conditional>();
    type.field("_locator", &EntryData::_locator);
    type.field("_otherEntries", &EntryData::_otherEntries);
    type.field("_materialOverride", &EntryData::_materialOverride);
}

// Own templates come first, then those of each inherited asset in turn. A name that occurs in
// several assets is listed once for each, and all its places are kept.
std::vector<SkinTemplates::Template> SkinTemplates::allTemplates() const {
    std::vector<Template> all;
    // If A inherits B and B inherits A, the second visit to A adds nothing and the walk ends.
    if (const auto visit = _inheriting.enter(*this)) {
        for (const auto& [name, head] : _templates) {
            // The head entry is a place too, so a head with two other entries gives three places.
            // The handles point into this asset and do not copy the entries.
            std::vector places{Handle<const EntryDataBase>::within(AnyHandle(this), &head)};
            for (const EntryDataBase& other : head.otherEntries()) {
                places.push_back(Handle<const EntryDataBase>::within(AnyHandle(this), &other));
            }
            all.emplace_back(name, std::move(places));
        }
        for (const Handle<SkinTemplates>& inherited : _inheritTemplates) {
            std::ranges::move(inherited->allTemplates(), std::back_inserter(all));
        }
    }
    return all;
}

bool SkinTemplates::ContainsTemplateAsset(const Handle<SkinTemplates>& asset) const {
    // Matches by name, so a different object with the same asset name counts as the same
    // templates.
    if (ByAssetName()(AnyHandle(this), asset)) {
        return true;
    }
    const auto visit = _inheriting.enter(*this);
    return visit && std::ranges::any_of(_inheritTemplates, [&](const Handle<SkinTemplates>& inherited) {
               return inherited->ContainsTemplateAsset(asset);
           });
}

TemplateReplacements TemplatesCache::GetCached(const ImplementTemplates& implementTemplates) {
    // The reference stays valid during the build because `buildReplacements` does not touch this
    // map. An empty list is still a non-null result and is not built again; if the build throws,
    // the entry stays null and the next call retries.
    TemplateReplacements& kept = _replacements[implementTemplates];
    if (!kept) {
        kept = implementTemplates.buildReplacements();
    }
    return kept;
}

void TemplatesCache::InvalidateCache(const ImplementTemplates& implementTemplates) {
    _replacements.erase(implementTemplates);
}

NoOpTemplatesCache& NoOpTemplatesCache::instance() {
    return app().local<NoOpTemplatesCache>();
}

TemplateReplacements NoOpTemplatesCache::GetCached(const ImplementTemplates& implementTemplates) {
    // Nothing is kept, so each call pays for a full build and sees the current data.
    return implementTemplates.buildReplacements();
}

void ImplementTemplates::describe(TypeBuilder<ImplementTemplates>& type) {
    type.base<Conditional>();
    type.field("_templates", &ImplementTemplates::_templates).notNull();
    type.field("_templateDatas", &ImplementTemplates::_templateDatas);
}

void ImplementTemplates::EntryData::describe(TypeBuilder<EntryData>& type) {
    describeIn(type);
    type.field("_disable", &EntryData::_disable);
}

// Never returns null: without templates the list is empty, and callers can dereference it
// unchecked.
TemplateReplacements ImplementTemplates::buildReplacements() const {
    auto replacements = std::make_shared<std::vector<SpriteReplacementImpl>>();
    if (!_templates) {
        return replacements;
    }
    for (const auto& [name, places] : _templates->allTemplates()) {
        // Names without a picture, or with a disabled one, are left out. One enabled picture for a
        // template with three places gives three replacements that share it.
        if (const EntryData* data = _templateDatas.find(name); data && data->enabled()) {
            for (const Handle<const AuthoredPlace>& place : places) {
                replacements->emplace_back(place, Handle<const AuthoredPicture>::within(AnyHandle(this), data));
            }
        }
    }
    return replacements;
}

void ImplementTemplates::ApplyToSkin(SkinArgs& args, SkinDebugPath& debugId, const SkinOverrides& overrides,
                                     const PaletteChoices& thisSlotPalettes) const {
    // Leaving here skips the additional skins as well as the replacements.
    if (!conditionsAreMet(args, true)) {
        if (args.logState) {
            Log::Error(format("[ApplyToSkin] ImplementTemplates SKIPPED name={} debugId={} {}", templatesName(),
                              debugId, conditionsLabel(args, true)));
        }
        return;
    }
    if (args.logState) {
        Log::Error(format("[ApplyToSkin] ImplementTemplates name={} debugId={}", templatesName(), debugId));
    }

    // This local holds the list for the whole loop, even if an operation causes the cache to drop
    // its entry.
    const TemplateReplacements replacements = args.templatesCache->GetCached(*this);
    for (int i = 0; i < std::ssize(*replacements); ++i) {
        const SpriteReplacementImpl& replacement = (*replacements)[i];
        // Each replacement has its own try: if number 1 of three throws, number 2 still runs. The
        // scope is unwound before the handler, so `debugId` no longer contains the index and the
        // message adds `i` itself.
        try {
            const SkinDebugPath::Scope inEntry = debugId.Push(i);
            replacement.ApplyToSkin(args, debugId, overrides, thisSlotPalettes);
        } catch (...) {
            Log::Error(format("Error while applying skin `{}`[{}] to `{}` for `{}`: {}", templatesName(), i, debugId,
                              replacement.locator(), messageOf(std::current_exception())));
            Log::Exception(std::current_exception());
        }
    }
    // Comes last, so where an additional skin and a replacement draw in the same place, the
    // additional skin is reported later and wins.
    applyAdditionalSkins(args, debugId, overrides, thisSlotPalettes);
}

void ImplementTemplates::applyAdditionalSkins(SkinArgs& args, SkinDebugPath& debugId, const SkinOverrides& overrides,
                                              const PaletteChoices& thisSlotPalettes) const {
    if (!_templates) {
        return;
    }
    try {
        // The guard belongs to the templates asset, not to this object. If an additional skin
        // leads back to the same templates, their additional skins are not applied a second time
        // within the first.
        if (const auto visit = _templates->_applying.enter(*_templates)) {
            // One try surrounds the whole loop, so an operation that throws also ends those after
            // it, unlike the replacements above.
            for (const Owned<ITovoSpineAnimationSkin>& operation : _templates->additionalSkins()) {
                operation->ApplyToSkin(args, debugId, overrides, thisSlotPalettes);
            }
        }
    } catch (...) {
        Log::Error(format("Error while applying skin `{}` to `{}`: {}", templatesName(), debugId,
                          messageOf(std::current_exception())));
        Log::Exception(std::current_exception());
    }
}

void ImplementTemplates::visitParts(ITemplatesCache& templatesCache, const PartVisitor& visit) const {
    const TemplateReplacements replacements = templatesCache.GetCached(*this);
    for (const SpriteReplacementImpl& replacement : *replacements) {
        visit(replacement);
    }
}

auto ImplementTemplates::AllLocatorsWithCheckedConditions(const TovoSpineConditions::Data& args) const -> Locators {
    // This object's conditions come first; if they hold, each replacement is asked with `args` and
    // can check its own.
    return conditionsAreMet(args, true) ? Part::AllLocatorsWithCheckedConditions(args) : Locators();
}

bool ImplementTemplates::implementsTemplates(const Handle<SkinTemplates>& templates) const {
    // Inherited templates count too, and the conditions are not consulted.
    return _templates && _templates->ContainsTemplateAsset(templates);
}

} // namespace dv::game
