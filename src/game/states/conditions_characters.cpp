/*
 * Reads the facts that only a character has: its figure's variables and skins, its emotions and
 * disease, and what is attached to or near its body parts. Facts about the figure go through
 * `readFigure`, which builds a fresh record after each event, because the event itself carries no
 * value to convert. The other facts start from reactive values, and `Zip` or `Traverse` joins
 * several of them into one record for the whole character. Each member ends in the same shared
 * reading as the conditions of ordinary objects, so both modes work here too.
 */
#include "core/reactive/join_all.h"
#include "core/reactive/zip.h"
#include "game/characters/body_part_supports.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/skin_presence.h"
#include "game/health/diseases.h"
#include "game/poses/character_runtime.h"
#include "game/states/condition_sources.h"

namespace dv::game {
namespace {

// The name that the log gives when the character, or the part of it that is asked for, is missing.
constexpr std::string_view CHARACTER = "SpineCharacter";

using Figure = TovoSpineAnimationInit;
using TovoSpineConditions::IContainsSkinAsset;
using TovoSpineConditions::SampleFromDictionary;

// The event sits one step below the figure, behind `variables()`, so no member pointer reaches it
// directly. This function gives `readFigure` something to invoke in the same way as
// `&Figure::skinChanged`.
Observable<Unit> variablesChanged(Figure& figure) {
    return figure.variables().variablesChanged();
}

/// What a figure wears when it is asked; nothing once it is gone.
class WornSkins final : public IContainsSkinAsset {
public:
    // Keeps a handle and not the reference, since a record can be asked after its figure has gone.
    explicit WornSkins(Figure& figure) : _figure(figure) {}

    // The active skins are sampled at each call and not when the record is made. A record that was
    // built earlier therefore also answers with what the figure wears now.
    bool ContainsSkinAsset(const Handle<TovoSpineAnimationSkinAssetBase>& asset) const override {
        return _figure && SampleFromDictionary(_figure->activeSkins()).ContainsSkinAsset(asset);
    }
    bool ContainsTemplateAsset(const Handle<TovoSpineAnimationSkinTemplatesAsset>& asset,
                               const Option<Handle<TovoSpineAnimationSkinPartsGroup>>& maybeGroup) const override {
        return _figure && SampleFromDictionary(_figure->activeSkins()).ContainsTemplateAsset(asset, maybeGroup);
    }

private:
    Handle<Figure> _figure;
};

// Repeated items collapse, so the order and number in which the figure lists them do not affect
// the record.
template <class Range>
auto frozenSetOf(const Range& items) {
    using Item = std::ranges::range_value_t<Range>;
    return FrozenSet<Item>(std::set<Item>(items.begin(), items.end()));
}

} // namespace

template <class Changes, class Make>
auto IConditions::readFigure(std::string_view member, Changes changes, Make make) {
    using Record = std::invoke_result_t<Make&, Figure&>;
    // A look builds the record once and subscribes to nothing. It must return here, because the
    // code below uses `_sources`.
    if (!isWatching()) {
        const auto character = _item->GetProperty<SpineCharacter>();
        return character ? Some(make(character->animationInit())) : Option<Record>();
    }
    return readProperty<SpineCharacter>({member, CHARACTER, {}, true}, [&](const SpineCharacter& character) {
        // Taken as a handle because the subscription below copies it and uses it long after this
        // call has returned.
        const Handle<Figure> figure = character.animationInit();
        // Every event counts as a change, whether or not the record shows it.
        const RxRef<Record> record(make(*figure), [](const Record&, const Record&) { return false; });
        // The closure holds its own copies of `record`, `figure` and `make`, none of which would
        // otherwise last beyond this call. The subscription ends with the main tracker, after
        // which the last record stays as it is.
        std::invoke(changes, *figure).Subscribe(_sources->mainTracker, [=] { record.setValue(make(*figure)); });
        return record.AsVal();
    });
}

Option<SpineCharacterBoolVariableCondition> IConditions::spineCharacterBoolVariable() {
    return readFigure("spineCharacterBoolVariable", variablesChanged,
                      [](Figure& figure) { return SpineCharacterBoolVariableCondition{figure.getBools()}; });
}

Option<SpineCharacterEnumVariableCondition> IConditions::spineCharacterEnumVariable() {
    return readFigure("spineCharacterEnumVariable", variablesChanged, [](Figure& figure) {
        return SpineCharacterEnumVariableCondition{frozenSetOf(figure.getEnums())};
    });
}

Option<SpineCharacterSkinPresentCondition> IConditions::spineCharacterSkinPresent() {
    return readFigure("spineCharacterSkinPresent", &Figure::skinChanged, [](Figure& figure) {
        // The record holds a view of the figure, not a list of skins, so two records of the same
        // figure answer alike. That is why `readFigure` must not rely on comparing them.
        return SpineCharacterSkinPresentCondition{std::make_shared<WornSkins>(figure)};
    });
}

Option<SpineCharacterEmotionCondition> IConditions::spineCharacterEmotion() {
    const auto find = [](const InteractableObjectBaseInit& init) {
        const auto character = init.GetProperty<SpineCharacter>();
        const Handle<SpineCharacterInit> emotions = character ? character->emotions() : nullptr;
        // The two states serve only as signals and their values are ignored. The record is taken
        // from the emotions that are running at that moment, or is the default one if the handle
        // has become empty.
        const auto make = [emotions](const HandsState&, const NonHandsState&) {
            return emotions ? SpineCharacterEmotionCondition{frozenSetOf(emotions->runningEmotions())}
                            : SpineCharacterEmotionCondition();
        };
        // A character without emotions counts as having no source, just like an object without a
        // character.
        return emotions ? Some(Zip(emotions->handsStateRx(), emotions->nonHandsStateRx(), make)) : None;
    };
    return read({"spineCharacterEmotion", CHARACTER}, find);
}

Option<SpineCharacterDiseaseCondition> IConditions::spineCharacterDisease() {
    const auto find = [](const InteractableObjectBaseInit& init) {
        const auto character = init.GetProperty<SpineCharacter>();
        const Handle<IDiseasesController> health = character ? character->diseasesControllerInit() : nullptr;
        // No diseases controller means no answer. With a controller there is always a record, even
        // if the disease handle in it is empty.
        return health ? Some(health->currentDiseaseData()) : None;
    };
    return read({"spineCharacterDisease", CHARACTER}, find,
                [](const Handle<DiseaseData>& disease) { return SpineCharacterDiseaseCondition{disease}; });
}

Option<SpineCharacterHasSomethingSnappedCondition> IConditions::spineCharacterHasSomethingSnapped() {
    return readProperty<SpineCharacter>(
        {"spineCharacterHasSomethingSnapped", CHARACTER}, [](SpineCharacter& character) {
            // Body parts without a snapper holder are left out, so the joined value depends only
            // on parts that can carry something.
            std::vector<RxVal<SnappedList>> lists;
            for (const Owned<BodyPart>& part : character.bodyParts()) {
                if (part->snapperHolder()) {
                    lists.push_back(part->snapperHolder()->snapperHolder().currentlySnapped());
                }
            }
            // The record holds a handle to the character and none of the contents of the lists.
            return Traverse(lists, [sc = Handle(&character)](const auto&) {
                return SpineCharacterHasSomethingSnappedCondition{sc};
            });
        });
}

Option<HasObjectsInZoneCharacterCondition> IConditions::objectsInZoneCharacter() {
    return readProperty<SpineCharacter>({"objectsInZoneCharacter", CHARACTER}, [](const SpineCharacter& character) {
        // Both vectors grow in the same branch, so index i means the same body part in each. If
        // the head and a leg have zones and an arm has none, there are two tags and two zones, and
        // index 1 is the leg in both.
        std::vector<std::string> tags;
        std::vector<RxVal<HasObjectsInZoneCondition>> zones;
        for (const Owned<BodyPart>& part : character.bodyParts()) {
            if (part->interactionZone() && part->interactionZone()->interactionZone()) {
                tags.push_back(part->saveTag());
                zones.push_back(part->interactionZone()->interactionZone()->zoneCondition());
            }
        }
        // `tags` is copied into the closure because the function runs again when a zone changes,
        // after the local vector is gone.
        return Traverse(zones, [tags](const std::vector<RxVal<HasObjectsInZoneCondition>>& all) {
            std::map<std::string, HasObjectsInZoneCondition> byTag;
            for (std::size_t i = 0; i < all.size(); ++i) {
                // `emplace` does not overwrite, so if two parts share a tag, the first one's
                // condition is kept.
                byTag.emplace(tags[i], all[i].value());
            }
            return HasObjectsInZoneCharacterCondition{std::move(byTag)};
        });
    });
}

} // namespace dv::game
