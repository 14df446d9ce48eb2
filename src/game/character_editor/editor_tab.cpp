/*
 * Keeps the slots of the editor's characters in step with the scene and turns them into a row of
 * buttons, arguments for the editor's window and a save file. `PostPostLoad` builds the reactive
 * state from the file and makes the subscriptions; before it, code that needs the slots returns
 * early or gives a neutral answer. Scene events just raise a flag, and the late update recomputes
 * the slots from it. Edits from the window come in through a callback that chooses a slot before
 * `SetSlot` publishes the new list. `_unknownSlots` and `_heldInTheSaves` together decide which
 * empty slots may be given out.
 */
#include "game/character_editor/editor_tab.h"

#include "game/character_editor/form_data.h"
#include "game/characters/character.h"
#include "game/clothing/clothes_settings.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/saving/object_id.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/visit.h"
#include "game/transporter/transporter.h"
#include "kit/scheduling/async.h"
#include "services/analytics/analytics.h"
#include "services/bundles/game_scene_settings.h"

namespace dv::game {

std::string CharacterEditorTab::RowItem::ToString() const {
    switch (kind) {
    case Kind::OpenEditor:
        return "OpenEditor";
    case Kind::Character:
        return format("Character({})", idx);
    case Kind::EmptySlot:
        return "EmptySlot";
    }
    // Reached for a value outside the enum; the switch has no default.
    throw UnmatchedCase(kind);
}

// With slots saved at 5, empty, 9 and 5, the pairs are (5,0), (9,2) and (5,3). They sort to slots
// 2, 0, 3, and the row becomes OpenEditor, Character(2), Character(0), Character(3), EmptySlot. If
// slot 1 is in `heldElsewhere`, the last button is left out.
std::vector<CharacterEditorTab::RowItem> CharacterEditorTab::Row(const CharactersState& state,
                                                                 const std::set<std::size_t>& heldElsewhere) {
    std::vector<std::pair<std::int64_t, int>> characters;
    bool anyEmpty = false;
    for (int idx = 0; idx < static_cast<int>(state.characters.size()); idx++) {
        if (const Option<ICharacterSlotResultNonEmpty> slot = state.characters[idx].asNonEmpty()) {
            characters.emplace_back(slot->entry().lastModificationAt, idx);
        } else if (!heldElsewhere.contains(static_cast<std::size_t>(idx))) {
            anyEmpty = true;
        }
    }
    // The pairs were added by rising index and the comparison looks at the time alone, so it is
    // the stable sort that keeps equal times in slot order.
    std::ranges::stable_sort(characters, [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<RowItem> row{{RowItem::Kind::OpenEditor}};
    for (const auto& [at, idx] : characters) {
        row.push_back({RowItem::Kind::Character, idx});
    }
    if (anyEmpty) {
        // `idx` stays -1 here, so a reader of the row must check the kind before indexing the
        // slots with it.
        row.push_back({RowItem::Kind::EmptySlot});
    }
    return row;
}

CharacterEditorTab::CharacterEditorTab(const ITracker& mainTracker, std::shared_ptr<const CharacterSelectionData> ced)
    : _mainTracker(mainTracker), _ced(std::move(ced)) {}

// Before the post-load the row is wholly empty, without even the open-editor button. Later each
// mapping asks `HeldElsewhere`, so the first one may read the saves.
RxVal<std::vector<CharacterEditorTab::RowItem>> CharacterEditorTab::rowRx() const {
    return _stateRx.Map([this](const Option<CharactersState>& state) {
        return state ? Row(*state, HeldElsewhere()) : std::vector<RowItem>();
    });
}

void CharacterEditorTab::PostPostLoad(CommonArgs commonArgs, Handle<UiRect> worldCanvasRt, Handle<Camera> worldCamera,
                                      RxVal<Vector2> worldCanvasSize) {
    // A second setup would double every subscription below. A call with null arguments leaves the
    // tab untouched, so a later call with real ones can still set it up.
    if (_commonArgs || !commonArgs) {
        return;
    }
    _commonArgs = commonArgs;
    const LogError logError = [](const std::string& text, ErrorCategory) { Log::Error(text); };
    const CharacterEditorSaveFile file = CharacterEditorSaveFile::LoadCharacterEditorSaveFile();
    _unknownSlots = UnknownSlots(file);
    _charsStateRx.emplace(CharactersState::Create(*commonArgs, file, logError));
    const RxRef<CharactersState> charsStateRx = *_charsStateRx;

    // Characters come and go, and the drawer takes them in and gives them out: the slots follow once a frame, when
    // the frame's work is done.
    const ObjectResolver& resolver = *commonArgs->resolver;
    // Ten characters added in one frame raise the same flag ten times and cost one re-evaluation.
    const auto ask = [this] { _reevaluationPending = true; };
    // Only skeletal characters can be the editor's. One that is gone already may have been.
    const auto mayBeMade = [](const ObjectResolver::InitHandle& init) {
        return !init || init->HasProperty<SpineCharacter>();
    };
    resolver.objectWasAdded().Filter(mayBeMade).Subscribe(_mainTracker, ask);
    resolver.objectWasRemoved().Filter(mayBeMade).Subscribe(_mainTracker, ask);
    _ced->characterSelectionChanged.Subscribe(_mainTracker, ask);
    ASync::onLateUpdate().Subscribe(_mainTracker, [this] {
        // The flag is cleared before the work, so a change that `reevaluate` itself causes is kept
        // for a later update instead of being wiped out.
        if (std::exchange(_reevaluationPending, false)) {
            reevaluate();
        }
    });
    CharacterEditorTabData::KeepRecordsOfLeavingCharacters(charsStateRx, resolver, _mainTracker);

    _ced->saveCharactersToDisk.Subscribe(_mainTracker, [this] { Save(); });
    CharacterEditorTabData::PrepareCharactersStateRx(_ced->currentCharactersCountRx, _mainTracker, charsStateRx);
    // The slots that the file left empty without saying so, past its end or unreadable, take now whom they find
    // standing here, as they would at the next change of the scene. Else the world's saves before that change would
    // store them empty, and the next visit would destroy her as one whom the editor deleted.
    reevaluate();

    // Filled by position, so the order must follow the fields of `ShowWindowArgs`. The two
    // callbacks hold a bare `this`: the arguments may be used only while the tab lives.
    _showWindowArgs = {commonArgs,
                       charsStateRx,
                       [this](int idx, const ICharacterSlotResult& result) { SetSlotFromTheEditor(idx, result); },
                       [this](int idx) { return SlotForANewCharacter(idx); },
                       std::move(worldCanvasRt),
                       std::move(worldCamera),
                       std::move(worldCanvasSize),
                       _ced->currentCharactersCountRx};
    charsStateRx.Subscribe(_mainTracker, [state = _stateRx](const CharactersState& value) { state.setValue(value); });
    // A slot of which the file told nothing, and whose character is not here, may have her in another location: the
    // file tells of it so again until a character comes into the slot.
    charsStateRx.Subscribe(_mainTracker, [this](const CharactersState& value) { _unknownSlots.learn(value); });
}

// `Update` makes a new state out of the old one, and `setValue` hands it to the subscribers. The
// method can be const because `RxRef` is a handle to the value, not the value itself.
void CharacterEditorTab::reevaluate() const {
    if (!_charsStateRx || !_commonArgs) {
        return;
    }
    const RxRef<CharactersState>& charsStateRx = *_charsStateRx;
    charsStateRx.setValue(
        charsStateRx.value().Update(*_commonArgs->resolver, *_commonArgs->initParameters->clothesSettings));
}

// Builds the id of each pair of form and slot and compares it with the given one: two forms and
// three slots make at most six ids. With a count of zero nothing matches.
bool CharacterEditorTab::IsPartOfCharacterEditor(const SpawnableObjectId& id) const {
    if (!_ced->clothesSettings || !_ced->clothesSettings->backing) {
        return false;
    }
    const std::uint32_t count = _ced->currentCharactersCountRx.value();
    for (const CharacterEditorFormDataWithCharacterRef& form : _ced->clothesSettings->backing->characterForms) {
        for (std::uint32_t idx = 0; idx < count; idx++) {
            if (CharacterEditorSaveFile::CharacterId(static_cast<int>(idx), form.characterTemplateMesh().address()) ==
                id) {
                return true;
            }
        }
    }
    return false;
}

bool CharacterEditorTab::HandleItemDropIntoThisTab(InteractableObjectBaseInit& droppedItem) {
    // The id is tested first because the next condition dereferences it. On false the object has
    // not been touched.
    const Option<SpawnableObjectId> id = droppedItem.objectId().AsSpawnableObjectId();
    if (!id || !IsPartOfCharacterEditor(*id) || !_commonArgs) {
        return false;
    }
    // Copied before the object is destroyed, since the analytics event below still needs it.
    const std::string name = droppedItem.name();
    CharacterEditorTabData::Instance::UnsnapAndDestroy(droppedItem, *_commonArgs,
                                                       Spawning::DeletePurpose::ForceDestroy);
    Analytics::instance().LogEvent(
        Analytics::ANALYTICS_EVENT_SNAPPED,
        {{Analytics::ANALYTICS_CODE_SNAPPER, name}, {Analytics::ANALYTICS_CODE_HOLDER, ANALYTICS_NAME}});
    return true;
}

void CharacterEditorTab::SetSlot(int idx, const ICharacterSlotResult& result) {
    if (!_charsStateRx || idx < 0) {
        return;
    }
    // Works on a copy and publishes it once, so subscribers don't see a list that is padded but
    // not yet filled.
    std::vector<ICharacterSlotResult> characters = _charsStateRx->value().characters;
    // With two slots and `idx` 4, three empty ones are added, and the write below then lands on
    // the last of five.
    while (static_cast<int>(characters.size()) <= idx) {
        characters.emplace_back(ICharacterSlotResult::Empty{});
    }
    characters[idx] = result;
    _charsStateRx->setValue(_charsStateRx->value().WithCharacters(std::move(characters)));
}

// `HeldElsewhere` is passed as a function, not as a result, so the saves are read only if the
// choice of slot asks for them. When no slot is found, the result is dropped and the state stays
// as it was.
void CharacterEditorTab::SetSlotFromTheEditor(int idx, const ICharacterSlotResult& result) {
    if (!_charsStateRx) {
        return;
    }
    // Whoever stands here under a slot's ids has it already; one who stands in another location is known only by the
    // saves.
    const Option<int> slot =
        SlotForWhatTheEditorGives(_charsStateRx->value(), idx, result, [this] { return HeldElsewhere(); });
    if (slot) {
        SetSlot(*slot, result);
    }
}

std::set<std::size_t> CharacterEditorTab::HeldElsewhere() const {
    if (!_charsStateRx) {
        return {};
    }
    const std::vector<ICharacterSlotResult>& characters = _charsStateRx->value().characters;
    std::set<std::size_t> held;
    const auto unknownAndEmpty = [&](std::size_t idx) {
        // An index past the end of the list counts as empty, because the remembered set may name
        // slots that the present list doesn't reach.
        return _unknownSlots.contains(idx) && (idx >= characters.size() || characters[idx].isEmpty());
    };
    // A sound file tells of every slot, and the saves need not be read.
    bool anyUnknown = false;
    for (std::size_t idx = 0; idx < characters.size() && !anyUnknown; ++idx) {
        anyUnknown = unknownAndEmpty(idx);
    }
    if (!anyUnknown) {
        return held;
    }
    // The search is done once and its result kept, even if it is an empty set; the Option tells
    // "not asked yet" from "nobody found".
    if (!_heldInTheSaves) {
        SlotsInTheSaves found = SlotsHeldInTheSaves(_unknownSlots, characters.size());
        _unknownSlots.learnFree(found.heldByNobody);
        _heldInTheSaves = std::move(found.held);
    }
    // The remembered set is filtered again on each call, as slots fill up meanwhile: with {1, 3}
    // remembered and a character now in slot 1, the answer is {3}.
    for (const std::size_t idx : *_heldInTheSaves) {
        if (unknownAndEmpty(idx)) {
            held.insert(idx);
        }
    }
    return held;
}

Option<int> CharacterEditorTab::SlotForANewCharacter(int idx) const {
    if (!_charsStateRx) {
        // Without slots there is nothing to check against, so the asked index goes back unchanged.
        return idx;
    }
    // The full qualification is needed: inside the class the plain name finds this member, which
    // hides the free function.
    return ::dv::game::SlotForANewCharacter(_charsStateRx->value(), idx, HeldElsewhere());
}

bool CharacterEditorTab::CanKeepANewCharacter() const {
    if (!_charsStateRx) {
        return false;
    }
    const std::vector<ICharacterSlotResult>& characters = _charsStateRx->value().characters;
    // An empty slot that the file told of keeps her, and the saves need not be read.
    for (std::size_t idx = 0; idx < characters.size(); ++idx) {
        if (characters[idx].isEmpty() && !_unknownSlots.contains(idx)) {
            return true;
        }
    }
    // Reached when each empty slot is one the file didn't tell of. If slot 1 is the only empty
    // one, the answer is false when the saves hold it and true when they don't.
    const std::set<std::size_t> held = HeldElsewhere();
    for (std::size_t idx = 0; idx < characters.size(); ++idx) {
        if (characters[idx].isEmpty() && !held.contains(idx)) {
            return true;
        }
    }
    return false;
}

Option<ShowWindowArgs> CharacterEditorTab::ShowPopupArgs() const {
    return _charsStateRx ? Some(_showWindowArgs) : None;
}

Future<Unit> CharacterEditorTab::OpenEditor() const {
    Analytics::instance().LogEvent("CE_open", {{"place", std::string("char_select_menu_button")}});
    const Option<ShowWindowArgs> args = ShowPopupArgs();
    if (!args || !_ced->openPopup) {
        // An already finished future, so the caller can wait on it just as on a closed window.
        return Future<Unit>(Unit());
    }
    // The callback keeps its own share of the data and doesn't capture `this`, so it still works
    // if the tab is gone when the window closes.
    const std::shared_ptr<const CharacterSelectionData> ced = _ced;
    Future<Unit> closed = ced->openPopup(*args, CharacterSelectionData::Target::EmptySlot{},
                                         CharacterToEditData::RegularSceneEdit(None, Future<CommonArgs>(_commonArgs)));
    closed.Subscribe([ced] { ced->OpenCharacterEditorTabInCharacterSelectionMenuIfNeeded(); });
    return closed;
}

void CharacterEditorTab::Save() const {
    if (!_charsStateRx || !_commonArgs) {
        return;
    }
    const PostLoadInitCommonArgs& commonArgs = *_commonArgs;
    std::vector<Handle<InteractableObjectBaseInit>> transporterInits;
    // A location without a transporter is told of by the registry, and its characters are saved all the same.
    if (const auto init = commonArgs.resolver->TryGetObjectInit(commonArgs.transporter, true)) {
        // The visit starts with the transporter itself and goes down through whatever is snapped
        // to it, at any depth.
        RunActionOnThisAndAllSnappedObjectsRecursive(*init, [&](InteractableObjectBaseInit& object) {
            transporterInits.emplace_back(object);
            return VisitResult::Continue;
        });
    }
    const std::string sceneAddress = commonArgs.gameSceneSettings().sceneAddress().value;
    CharacterEditorSaveFile file = _charsStateRx->value().ToSaveFile(sceneAddress, transporterInits);
    // Must come before the file is handed over. Otherwise a slot that is still unknown would be
    // stored as plainly empty, and a character who stands in another location would count as
    // deleted.
    _unknownSlots.markIn(file);
    file.SaveCharacterEditorSaveFileWithNextSave();
}

} // namespace dv::game
