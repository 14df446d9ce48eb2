/*
 * Answers questions about a skin or operation by putting the same question to each part that
 * `visitParts` yields and joining the answers in that order. A kind without parts thus answers
 * with an empty list. The two variable queries are not virtual; a kind shapes them through its
 * parts and `dependencyConditions`. Conditional operations check their conditions here, before
 * their own work starts.
 */
#include "game/figures/skin_operation.h"

#include "core/collections/sequences.h"
#include "core/types/type_builder.h"
#include "game/figures/skin_templates.h"

namespace dv::game {

using SkinPart = ITovoSpineAnimationSkinNonSerializeReference;

// The result has the type that the query returns for one part. Duplicates are kept.
template <class Query>
auto SkinPart::askParts(ITemplatesCache& templatesCache, Query query) const {
    std::invoke_result_t<Query, const Part&> all;
    visitParts(templatesCache, [&](const Part& part) { std::ranges::move(query(part), std::back_inserter(all)); });
    return all;
}

// Parts append straight to the caller's list, so whatever it already holds stays in front.
void SkinPart::appendPalettes(Palettes& palettes, bool shared, ITemplatesCache& templatesCache) const {
    visitParts(templatesCache, [&](const Part& part) { part.appendPalettes(palettes, shared, templatesCache); });
}

std::vector<Handle<Material>> SkinPart::GetSourceMaterials(ITemplatesCache& templatesCache) const {
    return askParts(templatesCache, [&](const Part& part) { return part.GetSourceMaterials(templatesCache); });
}

std::vector<Handle<TexturesProviderForTovo>> SkinPart::GetTextures(ITemplatesCache& templatesCache) const {
    return askParts(templatesCache, [&](const Part& part) { return part.GetTextures(templatesCache); });
}

std::vector<TovoSpineBoolSerialized> SkinPart::GetBoolVariableDependencies(ITemplatesCache& templatesCache) const {
    auto variables =
        askParts(templatesCache, [&](const Part& part) { return part.GetBoolVariableDependencies(templatesCache); });
    // The parts' variables come first, then those of this object's own conditions. Conditions of
    // other kinds add nothing.
    for (const auto& condition : FilterCast<TovoSpineConditions::BoolCondition>(dependencyConditions())) {
        variables.push_back(condition->variable());
    }
    return variables;
}

std::vector<TovoSpineEnumCase> SkinPart::GetEnumVariableDependencies(ITemplatesCache& templatesCache) const {
    auto cases =
        askParts(templatesCache, [&](const Part& part) { return part.GetEnumVariableDependencies(templatesCache); });
    for (const auto& condition : FilterCast<TovoSpineConditions::EnumCondition>(dependencyConditions())) {
        cases.push_back(condition->variable());
    }
    return cases;
}

SkinPart::Locators SkinPart::GetAllLocators(ITemplatesCache& templatesCache) const {
    return askParts(templatesCache, [&](const Part& part) { return part.GetAllLocators(templatesCache); });
}

// Checks no conditions itself: a kind that has some must override this, or its places are listed
// even while they fail.
SkinPart::Locators SkinPart::AllLocatorsWithCheckedConditions(const TovoSpineConditions::Data& args) const {
    return askParts(*args.templatesCache,
                    [&](const Part& part) { return part.AllLocatorsWithCheckedConditions(args); });
}

void ConditionalSkinOperation::describe(TypeBuilder<ConditionalSkinOperation>& type) {
    type.base<Conditional>();
}

// Final, so a derived operation cannot skip the check. Overrides and palettes stop here and do not
// reach `apply`.
void ConditionalSkinOperation::ApplyToSkin(SkinArgs& args, SkinDebugPath& debugId, const SkinOverrides&,
                                           const PaletteChoices&) const {
    if (conditionsAreMet(args, true)) {
        apply(args, debugId);
    }
}

} // namespace dv::game
