// The character editor's side of a location's HUD: the data that its drawer tab and its window share, the window over
// the HUD with the loading screen before and after it, the HUD's editor button, and the drawer's opening on the
// editor's tab when the editor asks for that.

#include "game/character_editor/hud_opener.h"

#include "core/async/future.h"
#include "engine/assets/instantiate.h"
#include "engine/loop/waits.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"
#include "game/camera/camera_controller.h"
#include "game/camera/full_screen_world_canvas.h"
#include "game/character_editor/drawer_tab.h"
#include "game/character_editor/openers.h"
#include "game/character_editor/window.h"
#include "game/clothing/clothes_settings.h"
#include "game/drawer/character_selection.h"
#include "game/location/loading_screen.h"
#include "kit/buttons/ui_button.h"
#include "kit/preferences/pref_val.h"
#include "kit/scheduling/async.h"
#include "services/analytics/analytics.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {
namespace {

// The loading screen is switched on and off under the same tag: this one from the request until
// the window shows or the opening fails, the other during the teardown.
constexpr auto SHOW_TAG = "ShowCharacterEditorUI";
constexpr auto HIDE_TAG = "HideCharacterEditorUI";
// The wait between selecting the editor's tab in the drawer and opening the drawer.
constexpr float OPEN_TAB_DELAY = 0.25f;

using Target = CharacterSelectionData::Target;

/// One opening of the window, from the request until it is torn down.
struct Request {
    // Completed through TryComplete, on failure as well as after a normal close, with the same
    // empty result. A caller can't tell the two apart by the future; the difference is in the log.
    Promise<Unit> promise;
    ShowWindowArgs args;
    Option<CharacterToEditData> toEdit;
    // None when the window is opened through editCharacter, set when it is opened through
    // openPopup.
    Option<Target> target;
    Handle<CharacterEditorUI> windowTemplate;
    // Shared with the services of the window, and let go here once the window has been destroyed.
    std::shared_ptr<const ClothesCatalogue> clothing;
    Handle<SceneObject> instance;
    // Lives as long as the request, which the subscriber to the popup's result holds on to after
    // showFlow has returned.
    DisposableTracker whileVisible;
};

void setLoading(const HudCharacterEditor::Args& args, bool enabled, const char* tag) {
    // A HUD without a loading screen goes through the same steps, just uncovered.
    if (args.loadingScreen) {
        args.loadingScreen->SetEnabled(enabled, tag);
    }
}

/// Whatever became of the window, what was made goes, the loading screen lifts and the caller hears the end.
void giveUp(const HudCharacterEditor::Args& args, Request& request, const std::string& why) {
    Log::Error("UIManager: " + why);
    if (request.instance) {
        request.instance->destroy();
    }
    request.instance = {};
    request.windowTemplate = {};
    request.clothing.reset();
    // Lifted before the promise completes, so the caller goes on with the location in view.
    setLoading(args, false, SHOW_TAG);
    request.promise.TryComplete({});
}

// Both parameters are taken by value: the coroutine goes on over several frames, long after the
// subscriber that started it has returned.
Task<> tearDown(HudCharacterEditor::Args args, std::shared_ptr<Request> request) {
    setLoading(args, true, HIDE_TAG);
    // Gives the loading screen a frame to come up before the window disappears beneath it.
    co_await nextFrame();
    if (request->instance) {
        request->instance->destroy();
    }
    // The instance goes first, then the template it was made from and the clothing that its
    // services use.
    request->instance = {};
    request->windowTemplate = {};
    request->clothing.reset();
    // The window covered the location, and returning to it is no panning back: its pages go once the location is
    // drawn again without them.
    engine::renderSystem().releaseSoonWhatIsLeft();
    // Destruction ends with the frame; the caller hears of the end only once the window is gone.
    co_await nextFrame();
    co_await nextFrame();
    // Here the caller hears of the end before the loading screen lifts, the reverse of giveUp, so
    // what it starts at once is still covered.
    request->promise.TryComplete({});
    setLoading(args, false, HIDE_TAG);
}

// Each step that can fail ends in giveUp, which lifts the loading screen and completes the
// promise. A new early return has to do the same, or the caller would wait on under a loading
// screen.
Task<> showFlow(HudCharacterEditor::Args args, std::shared_ptr<Request> request) {
    co_await nextFrame();
    const ClothesSettings* settings = args.clothesSettings ? args.clothesSettings->backing.get() : nullptr;
    if (!settings || !args.bundleCache) {
        giveUp(args, *request, "there are no clothes settings to open the character editor with.");
        co_return;
    }
    const TemplateAddress address = settings->characterEditorUITemplate.address();
    try {
        request->windowTemplate = co_await args.bundleCache->LoadAsync<CharacterEditorUI>(address);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        // After any other exception the template stays empty, so the check below handles a throw
        // and an empty result alike.
        Log::Exception(std::current_exception());
    }
    if (!request->windowTemplate) {
        giveUp(args, *request, format("the character editor's window `{}` could not be loaded.", address.v));
        co_return;
    }
    try {
        request->clothing = std::make_shared<const ClothesCatalogue>(
            co_await ClothesCatalogue::Create(args.clothesSettings, args.bundleCache));
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    // Still null only when Create threw, since the pointer is set from its result.
    if (!request->clothing) {
        giveUp(args, *request, "the clothing of the character editor could not be loaded.");
        co_return;
    }
    co_await nextFrame();
    CharacterEditorUIInit::Services services =
        WindowServices(*args.clothesSettings, request->clothing, *args.bundleCache, *args.templatesCache,
                       args.spineMaterialsCache, args.audio);
    // Awaited before the window is made and while the services are still here; they are moved into
    // the window further down.
    co_await services.showInterstitial();
    co_await nextFrame();
    // The canvas is looked at only now because frames, loads and the interstitial have passed
    // since the request, and the HUD may have gone in the meantime.
    if (!args.canvasFullHeightScaling) {
        giveUp(args, *request, "the HUD is gone.");
        co_return;
    }

    CharacterEditorUI& window =
        instantiate(*request->windowTemplate, {.parent = &args.canvasFullHeightScaling->sceneObject()});
    // Recorded before the popup can end, because tearDown finds the window to destroy through it.
    request->instance = window.sceneObject();
    const PopupWrapper<Unit> popup = window.AsWindow(request->args, request->toEdit, request->target,
                                                     std::move(services), args.characterEditorIsVisibleRx);
    // Subscribed before the popup is shown, so that its end finds the teardown in place. The
    // captured request keeps the template, the clothing and the tracker alive while the window is
    // open.
    popup.finalResultFuture().Subscribe([args, request](const Unit&) {
        if (const Handle<Component>& owner = args.owner) {
            owner->taskScope()->run([&] { return tearDown(args, request); }).forget();
        } else {
            // Without the owner there is no task scope to run the teardown in, so only the caller
            // is told.
            request->promise.TryComplete({});
        }
    });
    popup.ShowPopupWithoutPopupManager(request->whileVisible);
    // The loading screen stays until the popup has been shown, so the location doesn't flash up in
    // between.
    setLoading(args, false, SHOW_TAG);
    // The window covers the location, which is not drawn again until it closes: once the window has been drawn a
    // moment, the location's pages go, as the window's own go once it has closed.
    co_await nextFrame();
    engine::renderSystem().releaseSoonWhatIsLeft();
}

} // namespace

// Returns null when the clothes settings, the bundle cache or one of the three tab pictures is
// lacking; callers must expect a HUD without the editor.
std::unique_ptr<HudCharacterEditor> CharacterEditorHudOpener::Create(Args args) {
    const ClothesSettings* settings = args.clothesSettings ? args.clothesSettings->backing.get() : nullptr;
    if (!settings || !args.bundleCache) {
        return nullptr;
    }
    const auto load = [&](const BundleAssetRef<Sprite>& ref) {
        // An empty address is not sent to the bundle cache; it counts as a missing picture in the
        // check below.
        return ref.address().v.empty() ? Handle<Sprite>() : args.bundleCache->LoadSprite(ref.address());
    };
    TabData tab{.id = "",
                .analyticsName = CharacterEditorTab::ANALYTICS_NAME,
                .icon = load(settings->characterSelectionTabIcon),
                .iconSelected = load(settings->characterSelectionTabIconSelected),
                .background = load(settings->characterSelectionTabBackground)};
    if (!tab.icon || !tab.iconSelected || !tab.background) {
        return nullptr;
    }
    return std::make_unique<CharacterEditorHudOpener>(std::move(args), std::move(tab));
}

CharacterEditorHudOpener::CharacterEditorHudOpener(Args args, TabData tabData) : _args(std::move(args)) {
    auto ced = std::make_shared<CharacterSelectionData>();
    ced->tabData = std::move(tabData);
    ced->patients = _args.patients;
    ced->spineMaterialsCache = _args.spineMaterialsCache;
    ced->clothesSettings = _args.clothesSettings;
    ced->audio = _args.audio;
    ced->characterSelectionChanged = _args.characterSelectionChanged;
    // The callbacks hold this copy of the arguments and not the opener itself, so they don't
    // depend on its lifetime. They don't hold the shared data either, which would make it own
    // itself.
    const Args shared = _args;
    ced->editCharacter = [shared](const ShowWindowArgs& windowArgs, const CharacterToEditData& toEdit) {
        return ShowCharacterEditorUI(shared, windowArgs, toEdit, None);
    };
    ced->openPopup = [shared](const ShowWindowArgs& windowArgs, const Target& target,
                              const CharacterToEditData& toEdit) {
        return ShowCharacterEditorUI(shared, windowArgs, toEdit, target);
    };
    ced->gameSceneSettings = _args.gameSceneSettings;
    // Without a camera controller the place for test items is left unset.
    if (_args.cameraController) {
        ced->placeToSpawnTestItemsAtThisPosition = _args.cameraController->fullScreenWorldCanvasInit().rt().transform();
    }
    ced->templatesCache = _args.templatesCache;
    ced->currentCharactersCountRx = RxValStatic(DEFAULT_CHARACTER_SLOTS);
    _ced = std::move(ced);
}

Future<Unit> CharacterEditorHudOpener::ShowCharacterEditorUI(const Args& args, const ShowWindowArgs& windowArgs,
                                                             Option<CharacterToEditData> toEdit,
                                                             Option<Target> target) {
    auto request = std::make_shared<Request>();
    request->args = windowArgs;
    request->toEdit = std::move(toEdit);
    request->target = std::move(target);
    // Switched on at once, while showFlow begins with a wait of one frame, so the screen can be up
    // before the loading starts.
    setLoading(args, true, SHOW_TAG);
    args.dropAllDraggedObjects.Push();
    if (const Handle<Component>& owner = args.owner) {
        // The flow runs in the owner's task scope and so is tied to the owner and not to the
        // caller, who only holds the future.
        owner->taskScope()->run([&] { return showFlow(args, request); }).forget();
    } else {
        // This completes the promise at once, so the future returned below is already finished.
        giveUp(args, *request, "the HUD is gone.");
    }
    return request->promise.future();
}

// The factory carries its own tracker and shared data. Each tab that it makes works on the same
// data as the window and the HUD button.
MakeCharacterEditorTab CharacterEditorHudOpener::drawerTab() {
    const ITracker tracker = _args.tracker;
    const std::shared_ptr<const CharacterSelectionData> ced = _ced;
    return [tracker, ced](ICharacterEditorTabData::Args args) -> Owned<ICharacterEditorTabData> {
        return makeOwned<CharacterEditorDrawerTab>(std::move(args), tracker, ced);
    };
}

void CharacterEditorHudOpener::Bind(Handle<UIButton> charEditorButton, CharacterSelectionInit& drawer,
                                    std::function<bool()> openDrawer) {
    // Empty when the drawer has no editor tab or one of another class; then neither the button nor
    // the opening of the drawer is bound.
    const Handle<CharacterEditorDrawerTab> tab = drawer.characterEditorTab().as<CharacterEditorDrawerTab>();
    if (!tab) {
        return;
    }
    const ITracker tracker = _args.tracker;
    const std::shared_ptr<CharacterSelectionData> ced = _ced;

    // A player who has never been in the editor sees its button in the other style; where there is a room editor,
    // only once that has been visited.
    const bool roomEditorEntered = PrefVal::Bool("RoomEditorUI.wasEnteredOnce", false).Get();
    // With a room editor not yet visited the style is fixed to normal. With it visited, or with
    // none, a player new to the character editor gives false here and so the alternative style.
    const RxVal<bool> normalStyle = _args.hasRoomEditor && !roomEditorEntered
                                        ? RxValStatic(true)
                                        : RxVal<bool>(CharacterEditorPrefs::wasEnteredOnce().rx());
    if (charEditorButton) {
        const Future<CommonArgs> commonArgsFtr = _args.commonArgsFtr;
        // Every new set of window arguments applies the button anew, so a click opens the window
        // with the latest ones.
        tab->showPopupArgs().Subscribe([charEditorButton, normalStyle, tracker, ced,
                                        commonArgsFtr](const ShowWindowArgs& windowArgs) {
            // The button may have been destroyed between the subscription and this call.
            if (!charEditorButton) {
                return;
            }
            const auto click = [windowArgs, ced, commonArgsFtr] {
                Analytics::instance().LogEvent("CE_open", {{"place", std::string("in_game_button")}});
                // Opens on the first character, index 0. Once the window is gone, the drawer is
                // asked to open on the editor's tab if that is needed.
                ced->openPopup(windowArgs, Target::CharacterIdx{0},
                               CharacterToEditData::RegularSceneEdit(None, commonArgsFtr))
                    .Subscribe([ced](const Unit&) { ced->OpenCharacterEditorTabInCharacterSelectionMenuIfNeeded(); });
            };
            charEditorButton->Apply(UIButton::Data(click, normalStyle.Map([](bool normal) {
                                        return normal ? None : Some(UIButton::StateOverride::Alternative);
                                    })),
                                    tracker);
        });
    }

    // A handle and not the reference, because the callbacks below run later and have to notice
    // when the drawer is gone.
    const Handle<CharacterSelectionInit> drawerHandle(drawer);
    const RxRef<bool> editorVisible = _args.characterEditorIsVisibleRx;
    ced->openCharacterEditorTabInCharacterSelectionMenu.Subscribe(
        tracker, [drawerHandle, editorVisible, openDrawer, tracker] {
            if (!drawerHandle || !drawerHandle->characterEditorTab()) {
                return;
            }
            // The tab is selected before the wait, so the drawer already stands on it when it
            // opens.
            drawerHandle->SelectCharacterEditorTab();
            ASync::WithDelayTracked(
                OPEN_TAB_DELAY,
                [drawerHandle, editorVisible, openDrawer] {
                    // Asked again, since the drawer can go away during the delay.
                    if (!drawerHandle) {
                        return;
                    }
                    // Both are judged after the delay: an editor that has been opened again
                    // meanwhile keeps the drawer shut.
                    if (drawerHandle->menuCanBeOpenedRx().value() && !editorVisible.value()) {
                        openDrawer();
                    }
                    // The list goes back to its start whether or not the drawer was opened here.
                    drawerHandle->scrollRect().setNormalizedPosition(AXIS_X, 0);
                },
                tracker);
        });
}

void CharacterEditorHudOpener::SaveCharactersToDisk() {
    // Only sends the signal; the saving is done by whoever listens to it on the shared data.
    _ced->saveCharactersToDisk.Push();
}

void CharacterEditorHudOpener::OpenCharacterEditorTabIfNeeded() {
    // The same step that the HUD button takes after its window has closed, for callers outside
    // this class.
    _ced->OpenCharacterEditorTabInCharacterSelectionMenuIfNeeded();
}

} // namespace dv::game
