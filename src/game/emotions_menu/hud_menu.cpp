// The emotions menu in a location's HUD: loaded from the clothes settings' template once the location has loaded,
// and fed the location's own streams of clicks, holds, picked-up objects, floors and whatever covers the game.

#include "core/reactive/zip.h"
#include "engine/assets/instantiate.h"
#include "engine/scene/scene_object.h"
#include "game/clothing/clothes_settings.h"
#include "game/emotions_menu/menu_ui.h"
#include "game/floors/floor_manager.h"
#include "game/hud/emotions_menu_hooks.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {

void describeEmotionsMenuTemplate(TypeBuilder<ClothesSettings>& type) {
    type.field("_emotionsMenuUITemplate", &ClothesSettings::emotionsMenuUITemplate);
}

namespace {

class EmotionsMenuInHud final : public HudEmotionsMenu {
public:
    explicit EmotionsMenuInHud(Args args) : _args(std::move(args)), _alive(std::make_shared<bool>(true)) {}
    ~EmotionsMenuInHud() override { *_alive = false; }

    void Start() {
        const Handle<Component> owner = _args.owner;
        if (!owner) {
            return;
        }
        owner->taskScope()->run([this, alive = _alive] { return load(alive); }).forget();
    }

    void TryOpeningMenu(const Handle<SpineCharacter>& character,
                        const Option<std::string>& maybeSpecificCategoryGuid) override {
        if (_init) {
            _init->TryOpeningMenu(character, maybeSpecificCategoryGuid);
        } else {
            _pendingOpen = std::pair(character, maybeSpecificCategoryGuid);
        }
    }

    std::vector<Rect> partsOnScreen() const override { return _init ? _init->partsOnScreen() : std::vector<Rect>(); }

private:
    Task<> load(std::shared_ptr<bool> alive) {
        const Handle<const PostLoadInitCommonArgs> commonArgs = _args.commonArgs;
        Handle<EmotionsMenuUI> menuTemplate;
        try {
            const ClothesSettings& settings = *commonArgs->clothesSettings().backing;
            menuTemplate =
                co_await commonArgs->bundleCache().LoadAsync<EmotionsMenuUI>(settings.emotionsMenuUITemplate.address());
        } catch (const TaskCancelled&) {
            throw;
        } catch (...) {
            Log::Exception(std::current_exception());
        }
        if (!*alive) {
            co_return;
        }
        try {
            if (!menuTemplate || !_args.parent) {
                throw std::runtime_error("the menu's template could not be loaded");
            }
            auto& backing = engine::instantiate(*menuTemplate, {.parent = _args.parent.get()});
            const InteractableObjectInitParameters& parameters = *commonArgs->initParameters;
            EmotionsMenuSelection::Inputs inputs{
                .pickedUpObjectsRx = parameters.pickedUpObjectsRx,
                .startedHolding = parameters.spineCharacterStartedHoldingSomethingInHand,
                .clicked = parameters.clickedOnSpineCharacter,
                .currentFloorIndex =
                    commonArgs->floorManager ? commonArgs->floorManager->currentFloorIndex() : RxValStatic(0),
                .blockers = Zip(_args.characterSelectionActiveRx, _args.popupIsShownRx,
                                _args.characterEditorIsVisibleRx, _args.roomEditorIsOpenRx,
                                [](bool drawer, bool popup, bool characterEditor, bool roomEditor) {
                                    return MenuBlockers{drawer, popup, characterEditor, roomEditor};
                                }),
            };
            _init = makeOwned<EmotionsMenuUIInit>(backing, std::move(inputs), _args.tracker, commonArgs);
            // The character editor's window covers the location, but its wall and floor are drawn with the world,
            // under the HUD, and the room editor's panels come over the location as the rest of the HUD goes: the
            // menu goes at once when either shows, rather than folding away over it, and comes back as it stands
            // then when it has gone.
            Zip(_args.characterEditorIsVisibleRx, _args.roomEditorIsOpenRx, [](bool characterEditor, bool roomEditor) {
                return characterEditor || roomEditor;
            }).Subscribe(_args.tracker, [menu = Handle(&backing.sceneObject())](bool editorIsShown) {
                if (menu) {
                    menu->setActive(!editorIsShown);
                }
            });
        } catch (const TaskCancelled&) {
            throw;
        } catch (...) {
            Log::Exception(std::current_exception());
            Log::Error("Couldn't initialize emotions menu");
            co_return;
        }
        if (auto pending = std::exchange(_pendingOpen, None)) {
            _init->TryOpeningMenu(pending->first, pending->second);
        }
    }

    Args _args;
    std::shared_ptr<bool> _alive;
    Owned<EmotionsMenuUIInit> _init;
    Option<std::pair<Handle<SpineCharacter>, Option<std::string>>> _pendingOpen;
};

} // namespace

std::unique_ptr<HudEmotionsMenu> MakeEmotionsMenuInHud(HudEmotionsMenu::Args args) {
    const Handle<const PostLoadInitCommonArgs> commonArgs = args.commonArgs;
    if (!commonArgs || !commonArgs->initParameters || !commonArgs->initParameters->clothesSettings ||
        !commonArgs->clothesSettings().backing ||
        commonArgs->clothesSettings().backing->emotionsMenuUITemplate.addressStr().empty()) {
        return nullptr;
    }
    auto menu = std::make_unique<EmotionsMenuInHud>(std::move(args));
    menu->Start();
    return menu;
}

} // namespace dv::game
