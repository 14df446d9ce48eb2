/*
 * Dresses a spawned character at random from a form, and gathers the services that the editor's
 * window needs. Both parts draw on the clothes catalogue: the randomizer waits for one of its own,
 * while the window shares one that the caller has already made. The window's interstitial callback
 * turns a task into a future that the window can wait on.
 */
#include "game/character_editor/openers.h"
#include "game/character_editor/editing_parts.h"

#include "game/characters/character.h"
#include "game/characters/character_save_data.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothes_settings.h"
#include "game/figures/palettes.h"
#include "game/figures/skin_templates.h"
#include "game/objects/init_parameters.h"
#include "services/ads/interstitial_trigger.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {
namespace {

/// Whatever becomes of the task, the promise is kept.
Task<> completeAfter(Task<> task, Promise<Unit> done) {
    try {
        co_await task;
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        // A failed ad counts as finished: the error is logged and control goes on to the promise,
        // so whoever waits is not held up by it.
        Log::Exception(std::current_exception());
    }
    done.TryComplete({});
}

} // namespace

Task<> RandomizeSpawnedCharacter(Handle<SpineCharacter> character, Handle<Asset> formAsset, CommonArgs commonArgs) {
    const Handle<CharacterEditorFormData> form = formAsset.as<CharacterEditorFormData>();
    // A missing asset is passed over silently below; only one of the wrong type is worth an error.
    if (formAsset && !form) {
        Log::Error(format("SpawnSpineCharacter: `{}` is no form of the character editor.", formAsset->name()));
    }
    if (!character || !form || !commonArgs) {
        co_return;
    }
    const InteractableObjectInitParameters& parameters = *commonArgs->initParameters;
    const ClothesCatalogue catalogue = co_await ClothesCatalogue::Create(parameters.clothesSettings, parameters.cache);
    // Checked again because the character, the form or the arguments may have gone while the
    // catalogue was loading.
    if (!character || !form || !commonArgs) {
        co_return;
    }
    ActiveClothing worn;
    // Only parts that support clothing are listed, whether or not they wear something.
    for (const Owned<BodyPart>& bodyPart : character->bodyParts()) {
        if (bodyPart->clothing()) {
            worn.insert(bodyPart->slot(), bodyPart->clothing());
        }
    }
    // Ignores the group, so two groups with the same palette may get different colours.
    const GetCachedColorPalette anyColour = [](const Handle<TovoSpineAnimationSkinPartsGroup>&,
                                               const Handle<TovoAnimationColorsPalette>& palette) {
        return palette->randomEntryOrDefaultIdx();
    };
    form->Randomize(*character, catalogue, anyColour, worn, &character->init(), commonArgs->templatesCache());
}

CharacterEditorUIInit::Services WindowServices(const ClothesSettingsInit& clothesSettings,
                                               std::shared_ptr<const ClothesCatalogue> catalogue,
                                               IBundleCache& bundleCache, ITemplatesCache& templatesCache,
                                               Handle<SpineMaterialsCache> materials, Handle<AudioManagerInit> audio) {
    CharacterEditorUIInit::Services services;
    services.spineMaterialsCache = std::move(materials);
    services.audio = std::move(audio);
    services.bundleCache = bundleCache;
    services.formDatas = ResolveCharacterForms(clothesSettings, bundleCache, templatesCache);
    services.clothesSettings = std::move(catalogue);
    services.templatesCache = templatesCache;
    services.showInterstitial = [] {
        const Promise<Unit> over;
        // The task runs on by itself after the callback returns. This relies on the copy given to
        // completeAfter sharing its state with `over`, whose future the caller receives; each call
        // makes a new promise.
        completeAfter(services::InterstitialTrigger::ShowInterstitial(), over).forget();
        return over.future();
    };
    return services;
}

} // namespace dv::game
