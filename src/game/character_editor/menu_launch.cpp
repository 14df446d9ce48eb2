// The character editor opened from the main menu. The menu has no location, so a launch builds a small stage of its
// own (a world camera, a world canvas, the editor's screen, the clothing and the slots from the editor's file) and
// takes it down again when the editor closes, writing the slots back.

#include "game/character_editor/menu_launch.h"

#include "engine/assets/instantiate.h"
#include "engine/loop/waits.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_manager_for_ui_only.h"
#include "game/camera/full_screen_world_canvas.h"
#include "game/character_editor/openers.h"
#include "game/character_editor/window.h"
#include "game/clothing/clothes_settings.h"
#include "game/figures/skin_templates.h"
#include "game/location/loading_screen.h"
#include "kit/scheduling/async.h"
#include "services/ads/interstitial_trigger.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {
namespace {

constexpr auto TAG = "OpenCharacterEditor";
/// The slot list of the menu's editor belongs to no location.
constexpr auto NO_SCENE = "";

/// What one launch made, until the editor closes.
struct Launch {
    MenuCharacterEditorArgs args;
    DisposableTracker subTracker;
    Handle<SceneObject> worldCamera;
    Handle<SceneObject> worldCanvas;
    Owned<FullScreenWorldCanvasInit> worldCanvasInit;
    Handle<SceneObject> editor;
    std::shared_ptr<const ClothesCatalogue> clothing;
    Owned<TemplatesCache> templatesCache;
    /// The menu has no location, so the editor's characters take their colours from a cache of their own.
    Owned<SpineMaterialsCache> materials;
    /// The title has no location's sounds: its characters speak through a manager of the screen's own, whose sources
    /// sit on the world canvas.
    Owned<AudioManagerForUiOnly> uiAudio;
    Owned<AudioManagerInit> audio;
    RxRef<CharactersState> savedCharsRx;
    /// What the file did not tell, which the title does not know either unless nobody has it in the saves: it is
    /// written back as not known.
    UnknownSlots unknownSlots;
    /// Of those, the slots whose ids somebody has in the saves, where no new character goes.
    std::set<std::size_t> heldInTheSaves;
    Option<PopupWrapper<Unit>> window;
    DisposableTracker whileVisible;
    bool written = false;
};

void setLoading(const Launch& launch, bool enabled) {
    if (launch.args.loadingScreen) {
        launch.args.loadingScreen->SetEnabled(enabled, TAG);
    }
}

void destroyStage(Launch& launch) {
    for (Handle<SceneObject>* made : {&launch.editor, &launch.worldCamera, &launch.worldCanvas}) {
        if (*made) {
            (*made)->destroy();
        }
        *made = {};
    }
    launch.audio.reset();
    launch.uiAudio.reset();
    launch.worldCanvasInit.reset();
    launch.window = None;
    launch.clothing.reset();
}

void restoreMenu(const Launch& launch) {
    launch.args.commonMenuItemsEnabled.setValue(true);
    launch.args.characterEditorIsOpenRx.setValue(false);
    setLoading(launch, false);
}

/// What was made goes, the menu comes back and the loading screen lifts.
void giveUp(Launch& launch, const std::string& why) {
    Log::Error("MenuFlooredController: " + why);
    destroyStage(launch);
    launch.subTracker.Dispose();
    restoreMenu(launch);
}

Task<> cleanUp(std::shared_ptr<Launch> launch) {
    co_await nextFrame();
    // The engine keeps what it has loaded, so there is nothing to release: a frame lets the destroyed stage go.
    co_await nextFrame();
    restoreMenu(*launch);
}

/// A file that cannot be written (a full disk) keeps its last slots.
void writeSlots(const Launch& launch) {
    try {
        WriteMenuSlots(launch.savedCharsRx.value(), launch.unknownSlots);
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

void close(const std::shared_ptr<Launch>& launch) {
    setLoading(*launch, true);
    ASync::NextFrame([launch] {
        destroyStage(*launch);
        // The title is drawn again without the editor's pages, which then go.
        engine::renderSystem().releaseSoonWhatIsLeft();
        // The title comes back also when the file cannot be written.
        writeSlots(*launch);
        launch->written = true;
        launch->subTracker.Dispose();
        if (const Handle<Component>& owner = launch->args.owner) {
            owner->taskScope()->run([&] { return cleanUp(launch); }).forget();
        } else {
            restoreMenu(*launch);
        }
    });
}

template <class A>
Task<Handle<A>> loadTemplate(const MenuCharacterEditorArgs& args, TemplateAddress address) {
    try {
        co_return co_await args.bundleCache->LoadAsync<A>(address);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    co_return Handle<A>();
}

Task<> show(std::shared_ptr<Launch> launch) {
    const MenuCharacterEditorArgs& args = launch->args;
    co_await nextFrame();
    const ClothesSettings* settings = args.clothesSettings ? args.clothesSettings->backing.get() : nullptr;
    if (!settings || !args.bundleCache || !args.uiParent) {
        giveUp(*launch, "there are no clothes settings to open the character editor with.");
        co_return;
    }

    const Handle<Camera> cameraTemplate =
        co_await loadTemplate<Camera>(args, settings->worldCameraTemplateSameAsInGame.address());
    if (!cameraTemplate) {
        giveUp(*launch, format("the world camera `{}` could not be loaded.",
                               settings->worldCameraTemplateSameAsInGame.address().v));
        co_return;
    }
    Camera& camera = instantiate(*cameraTemplate);
    launch->worldCamera = camera.sceneObject();

    const Handle<FullScreenWorldCanvas> canvasTemplate =
        co_await loadTemplate<FullScreenWorldCanvas>(args, settings->worldCanvasTemplate.address());
    if (!canvasTemplate) {
        giveUp(*launch,
               format("the world canvas `{}` could not be loaded.", settings->worldCanvasTemplate.address().v));
        co_return;
    }
    FullScreenWorldCanvas& canvas = instantiate(*canvasTemplate);
    launch->worldCanvas = canvas.sceneObject();
    launch->worldCanvasInit = makeOwned<FullScreenWorldCanvasInit>(canvas, camera);
    launch->uiAudio = makeOwned<AudioManagerForUiOnly>(canvas.sceneObject(), *args.bundleCache);
    launch->audio = makeOwned<AudioManagerInit>(*launch->uiAudio, *launch->uiAudio);

    const Handle<CharacterEditorUI> editorTemplate =
        co_await loadTemplate<CharacterEditorUI>(args, settings->characterEditorUITemplate.address());
    if (!editorTemplate) {
        giveUp(*launch, format("the character editor's window `{}` could not be loaded.",
                               settings->characterEditorUITemplate.address().v));
        co_return;
    }
    CharacterEditorUI& editor = instantiate(*editorTemplate, {.parent = &args.uiParent->sceneObject()});
    launch->editor = editor.sceneObject();

    try {
        launch->clothing = std::make_shared<const ClothesCatalogue>(
            co_await ClothesCatalogue::Create(args.clothesSettings, args.bundleCache));
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    if (!launch->clothing) {
        giveUp(*launch, "the clothing of the character editor could not be loaded.");
        co_return;
    }

    launch->templatesCache = makeOwned<TemplatesCache>();
    launch->materials = makeOwned<SpineMaterialsCache>(launch->subTracker);
    const LogError logError = [](const std::string& text, ErrorCategory) { Log::Error(text); };
    const CharacterEditorSaveFile file = CharacterEditorSaveFile::LoadCharacterEditorSaveFile();
    launch->unknownSlots = UnknownSlots(file);
    SlotsInTheSaves inTheSaves = SlotsHeldInTheSaves(launch->unknownSlots, DEFAULT_CHARACTER_SLOTS);
    // A slot that nobody has in any of the saves is free, and is written so.
    launch->unknownSlots.learnFree(inTheSaves.heldByNobody);
    launch->heldInTheSaves = std::move(inTheSaves.held);
    launch->savedCharsRx.setValue(CharactersState::Create(file, *args.bundleCache, logError, *launch->templatesCache));
    const RxVal<std::uint32_t> count = RxValStatic(DEFAULT_CHARACTER_SLOTS);
    CharacterEditorTabData::PrepareCharactersStateRx(count, launch->subTracker, launch->savedCharsRx);
    // A slot of which the file told nothing, and that the title shows empty, is the file's to tell of again; once a
    // character is made or kept in it here, it is known.
    launch->savedCharsRx.Subscribe(launch->subTracker,
                                   [weak = std::weak_ptr<Launch>(launch)](const CharactersState& state) {
                                       if (const std::shared_ptr<Launch> open = weak.lock()) {
                                           open->unknownSlots.learn(state);
                                       }
                                   });

    // The slots are written when the editor closes, and also whenever the game goes to the background or quits while
    // it is open, since then it may never close: the characters saved in it meanwhile would be lost.
    const auto writeOpenSlots = [weak = std::weak_ptr<Launch>(launch)] {
        if (const std::shared_ptr<Launch> open = weak.lock(); open && !open->written) {
            writeSlots(*open);
        }
    };
    ASync::onAppPause().FilterTrue().Subscribe(launch->subTracker, writeOpenSlots);
    ASync::onAppQuit().Subscribe(launch->subTracker, writeOpenSlots);

    const RxRef<CharactersState> savedCharsRx = launch->savedCharsRx;
    ShowWindowArgs windowArgs{
        .inGameCommonArgs = {},
        .savedCharsRx = savedCharsRx,
        .setSlot =
            [savedCharsRx, held = launch->heldInTheSaves](int idx, const ICharacterSlotResult& result) {
                const CharactersState& state = savedCharsRx.value();
                if (const Option<int> slot = SlotForWhatTheEditorGives(state, idx, result, [&held] { return held; })) {
                    savedCharsRx.setValue(WithSlot(state, *slot, result));
                }
            },
        .slotForANewCharacter = [savedCharsRx, held = launch->heldInTheSaves](
                                    int idx) { return SlotForANewCharacter(savedCharsRx.value(), idx, held); },
        .worldCanvasRt = launch->worldCanvasInit->rt(),
        .worldSpaceCamera = camera,
        .worldSpaceCanvasSize = launch->worldCanvasInit->rectSizeRx(),
        .maxCharactersCountNowRx = count};
    const PopupWrapper<Unit> window =
        editor.AsWindow(std::move(windowArgs), None, None,
                        WindowServices(*args.clothesSettings, launch->clothing, *args.bundleCache,
                                       *launch->templatesCache, launch->materials.handle(), launch->audio.handle()),
                        args.characterEditorIsVisibleRx);
    launch->window = window;
    // The launch lives until the editor has closed.
    window.finalResultFuture().Subscribe([launch](const Unit&) {
        if (!launch->written) {
            close(launch);
        }
    });
    // Shown without the popup manager, the window can only be closed through the instance that showing it gives. The
    // menu may go while the editor is open (as when the game quits): the window closes with it.
    const PopupWrapper<Unit>::VisibleInstance shown = window.ShowPopupWithoutPopupManager(launch->whileVisible);
    launch->subTracker.Track([weak = std::weak_ptr<Launch>(launch), shown, handler = window.handler()] {
        if (handler->isFinished()) {
            return;
        }
        shown.closeInvokedWithResultP.TryComplete(Some(Unit()));
        // Nothing is left to finish the closing then: what the launch made goes now, and with it the window, which
        // would otherwise keep the launch alive for ever.
        if (const std::shared_ptr<Launch> open = weak.lock()) {
            open->whileVisible.Dispose();
            destroyStage(*open);
        }
    });

    // The advert's turn comes while the editor is built and still hidden.
    co_await delayFrames(2);
    try {
        co_await services::InterstitialTrigger::ShowInterstitial();
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    co_await nextFrame();
    setLoading(*launch, false);
}

} // namespace

CharactersState WithSlot(const CharactersState& state, int idx, const ICharacterSlotResult& result) {
    if (idx < 0) {
        return state;
    }
    std::vector<ICharacterSlotResult> characters = state.characters;
    while (static_cast<int>(characters.size()) <= idx) {
        characters.emplace_back(ICharacterSlotResult::Empty{});
    }
    characters[idx] = result;
    return state.WithCharacters(std::move(characters));
}

void WriteMenuSlots(const CharactersState& state, const UnknownSlots& unknown) {
    CharacterEditorSaveFile file = state.ToSaveFile(NO_SCENE, {});
    unknown.markIn(file);
    file.SaveCharacterEditorSaveFile();
}

void LaunchCharacterEditorInMenu(const MenuCharacterEditorArgs& args) {
    auto launch = std::make_shared<Launch>();
    launch->args = args;
    args.menuTracker.Track(launch->subTracker);
    args.characterEditorIsOpenRx.setValue(true);
    args.commonMenuItemsEnabled.setValue(false);
    setLoading(*launch, true);
    if (const Handle<Component>& owner = args.owner) {
        owner->taskScope()->run([&] { return show(launch); }).forget();
    } else {
        giveUp(*launch, "the menu is gone.");
    }
}

} // namespace dv::game
