/*
 * Runs one opening of the character editor, from the strip of saved slots to the editing screen
 * and back. Tapping a slot leads to StartEditing, which resets the history; the history's latest
 * entry decides which form is shown, and the shown instance feeds the main data and the analytics
 * names. Save takes a snapshot of that instance and writes it to a slot or to a character in the
 * scene. Late answers from adverts and confirmations check a shared alive flag before they touch
 * the window. The rest keeps a few stored preferences, the snapping of the strip, and a
 * replaceable factory for the editing parts.
 */
#include "game/character_editor/screen.h"

#include "core/reactive/zip.h"
#include "engine/loop/application.h"
#include "game/characters/character.h"
#include "game/clothing/clothes_settings.h"
#include "game/saving/object_id.h"
#include "kit/preferences/pref_val.h"
#include "services/analytics/analytics.h"

#include <cmath>

namespace dv::game {

namespace {

constexpr auto NEWLY_CREATED_CHARACTER_IDS_KEY = "CharacterEditorUI.newlyCreatedCharacterIds";

void logEvent(const std::string& name) {
    Analytics::instance().LogEvent(name);
}

void timeSpent(const std::string& place, bool isActive) {
    Analytics::instance().LogEventTimeSpent(place, isActive);
}

} // namespace

// Stored preferences

namespace CharacterEditorPrefs {

kit::StoredValue<bool> wasEnteredOnce() {
    // One shared value, so that the menu's and the HUD's buttons see the change while they are shown.
    struct Shared {
        kit::StoredValue<bool> value = kit::PrefVal::Bool("CharacterEditorUI.wasEnteredOnce", false);
    };
    return app().local<Shared>().value;
}

bool newCharacterWasCreated() {
    return kit::PrefVal::Int(CharacterSelectionData::NEW_CHARACTER_WAS_CREATED_KEY, 0).Get() == 1;
}

void setNewCharacterWasCreated(bool value) {
    kit::PrefVal::Int(CharacterSelectionData::NEW_CHARACTER_WAS_CREATED_KEY, 0).Set(value ? 1 : 0);
}

// Text such as "1,x,3" gives the ids 1 and 3, so one damaged part doesn't cost the others. A
// repeated id is kept once.
OrderedSet<int> ParseCharacterIds(const std::string& text) {
    OrderedSet<int> ids;
    for (const auto& part : Split(text, ",")) {
        if (const Option<int> id = ParseInt(part)) {
            ids.insert(*id);
        }
    }
    return ids;
}

std::string CharacterIdsText(const OrderedSet<int>& ids) {
    return MkStr(ToVector(ids, [](int id) { return std::to_string(id); }), ",");
}

OrderedSet<int> newlyCreatedCharacterIds() {
    return ParseCharacterIds(kit::PrefVal::String(NEWLY_CREATED_CHARACTER_IDS_KEY, "").Get());
}

void setNewlyCreatedCharacterIds(const OrderedSet<int>& ids) {
    kit::PrefVal::String(NEWLY_CREATED_CHARACTER_IDS_KEY, "").Set(CharacterIdsText(ids));
}

} // namespace CharacterEditorPrefs

// The slot strip

std::string CharacterEntryButtonData::ToString() const {
    return format("Data(buttonOnClick: {}, state: {}, idx: {})", buttonOnClick ? "set" : "null",
                  static_cast<int>(state), idx);
}

// The two callbacks take no part, since std::function objects can't be compared with each other.
// Two entries that look the same but run different actions therefore count as equal.
bool CharacterEntryButtonData::operator==(const CharacterEntryButtonData& other) const {
    return state == other.state && idx == other.idx && form == other.form && slot == other.slot;
}

// The content moves to the left as the index grows, hence the minus sign. With a step of 100, x =
// -250 gives -2.5, which rounds to -2 and so to entry 2, while x = -350 gives entry 4. Positions
// beyond either end are clamped to 0 or n - 1. An empty strip also answers 0, so the result alone
// doesn't prove that an entry exists.
int CharacterEntriesStrip::NearestEntry(float x, float step, int n) {
    if (n <= 0 || step == 0) {
        return 0;
    }
    // The default rounding of the processor sends halves to the even neighbour.
    const double nearest = -std::nearbyint(static_cast<double>(x) / static_cast<double>(step));
    const double last = n - 1;
    return static_cast<int>(std::max(0.0, std::min(nearest, last)));
}

// Called once per frame with the current x. A finger or a fast strip drops the target, even one
// that was asked for, and x is returned untouched. Otherwise the strip closes a quarter of the
// remaining distance per call: with a step of 100 and x = -130, entry 1 is wanted at -100, so x
// goes to -122.5, -116.9 and -112.7, and then jumps to -100 because less than 15 is left.
float CharacterEntriesStrip::Snap(float x, float step, int n, bool isDragged, Vector2 velocity) {
    const int nearest = NearestEntry(x, step, n);
    // Compares squares, which spares a square root; both axes count towards the speed.
    const bool dragging = isDragged || velocity.x * velocity.x + velocity.y * velocity.y > FREE_SPEED * FREE_SPEED;
    if (dragging) {
        targetIdx = None;
    } else if (!targetIdx || !targetIdx->second) {
        // A target that was asked for, marked true, stays until it is reached or the strip is
        // dragged. One that the strip chose itself is chosen again on each call, so it follows the
        // nearest entry while the strip slows down.
        targetIdx = std::pair(nearest, false);
    }
    if (!targetIdx) {
        selectedIdx.setValue(None);
        return x;
    }
    const float wanted = -step * static_cast<float>(targetIdx->first);
    if (std::abs(wanted - x) < SNAP_DISTANCE) {
        // Dropping the target on arrival lets the next call pick the nearest entry again. At rest
        // that is the same entry at distance 0, so the selection holds.
        targetIdx = None;
        selectedIdx.setValue(nearest);
        return wanted;
    }
    selectedIdx.setValue(None);
    return x + (wanted - x) * 0.25f;
}

bool CharacterEntriesStrip::Click(int idx) {
    // An entry that the strip is already heading for counts as reached, so a second tap runs the
    // action without waiting for the movement to end.
    if (selectedIdx.value() == Some(idx) || (targetIdx && targetIdx->first == idx)) {
        return true;
    }
    targetIdx = std::pair(idx, true);
    return false;
}

// The window

CharacterEditorUIInit::CharacterEditorUIInit(const ITracker& tracker, ShowWindowArgs args, Services services,
                                             Option<CharacterToEditData> characterToEdit,
                                             Option<Target> maybeScrollTarget, RxRef<bool> isVisibleRx,
                                             std::function<void()> close,
                                             std::unique_ptr<CharacterEditorEditingParts> parts)
    : history([this] {
          // This callback reads members that are declared after the history and so are constructed
          // later; it must not run before construction has got past them. The two indices
          // overwrite whatever the scroll callback put there.
          CharacterEditorPlace place = _services.scrollPositions ? _services.scrollPositions() : CharacterEditorPlace{};
          place.categoryIdx = categoryIdx.value();
          place.subCategoryIdx = subCategoryIdx.value();
          return place;
      }),
      _tracker(tracker),
      _args(std::move(args)),
      _services(std::move(services)),
      _characterToEdit(std::move(characterToEdit)),
      _isVisibleRx(std::move(isVisibleRx)),
      _close(std::move(close)),
      _parts(std::move(parts)) {
    // The flag is shared, so a callback holding its own copy can still read it after the window is
    // destroyed. It turns false at the end of the tracker or in the destructor, whichever comes
    // first.
    _tracker.Track([alive = _alive] { *alive = false; });

    CharacterEditorPrefs::wasEnteredOnce().Set(true);

    _isVisibleRx.setValue(true);
    // Captures the reference itself and not the window, so that this cleanup doesn't depend on the
    // window still existing.
    _tracker.Track([isVisibleRx = _isVisibleRx] { isVisibleRx.setValue(false); });

    timeSpent("ce", true);
    _tracker.Track([] { timeSpent("ce", false); });
    SetupAnalytics();

    // With the default threshold of 1.6, a canvas of 1024 by 768 has a ratio of 1.33 and gets the
    // tablet layout; 1920 by 1080 has 1.78 and doesn't. A height of 0 is caught before the
    // division and counts as no tablet.
    _isTabletRx = _args.worldSpaceCanvasSize.Map([threshold = _services.aspectRatioForTabletMode](Vector2 size) {
        return size.y != 0 && threshold > size.x / size.y;
    });

    // Without forms the constructor stops here: no entries are built and no editing can start.
    // CreateCharacter relies on this when it takes the first form.
    if (_services.formDatas.empty()) {
        Log::Error("No character forms found");
        return;
    }

    // The count is an input of the Zip below merely so that it changes; its value is ignored
    // there.
    forceUpdateSubj.Subscribe(_tracker, [count = _forceUpdateCount] { count.setValue(count.value() + 1); });
    _tracker.Track([subTracker = _mainRxSubTracker] { subTracker.Dispose(); });
    _mainRx = Zip(instantiatedVisualRx, categoryIdx, subCategoryIdx, _isTabletRx, _forceUpdateCount,
                  [this](const Option<CharacterEditorInstance>& visual, int category, int subCategory, bool isTablet,
                         int) -> Option<MainData> {
                      // Whatever the previous main data hung on this tracker ends before the next
                      // is made, and also when the result is None. Without this, the subscriptions
                      // of earlier categories would pile up.
                      _mainRxSubTracker.Dispose();
                      if (!visual || !_parts || !*_alive) {
                          return None;
                      }
                      return _parts->MakeMainData(*this, *visual, category, subCategory, isTablet, _mainRxSubTracker);
                  });

    if (_parts) {
        _parts->FollowHeldFinger(*this, _tracker);
        _parts->SetupColorsLayout(*this, _mainRx, _tracker);
        _parts->SetupItemsLayout(*this, _mainRx, _tracker);
    }
    SetupEntriesList();
    if (maybeScrollTarget) {
        ScrollToEntry(*maybeScrollTarget);
    }
    SetupChangesDetection();
    // An opening for a character in the scene passes over the slots. This comes last because it
    // switches to the editing screen, which needs the main data, the parts and the form
    // subscription set up above.
    TryDirectEdit();
}

CharacterEditorUIInit::~CharacterEditorUIInit() {
    *_alive = false;
}

// Forms without form data are skipped. None means that the template belongs to no form on offer,
// which callers have to handle.
Option<CharacterFormDataResolved> CharacterEditorUIInit::FormOf(const std::string& templateAddress) const {
    return FirstOpt(_services.formDatas, [&](const CharacterFormDataResolved& form) {
        return form.formData && form.formData->characterTemplateMesh().addressStr() == templateAddress;
    });
}

void CharacterEditorUIInit::SetupAnalytics() {
    _activeAnalyticsEvtRx =
        Zip(stateRx, instantiatedVisualRx, categoryIdx, subCategoryIdx,
            [](CharacterEditorUIState state, const Option<CharacterEditorInstance>& visual, int category,
               int subCategory) -> Option<std::string> {
                if (state == CharacterEditorUIState::Entries) {
                    return std::string("ce_main");
                }
                // The visual and the indices change one after another, so an index may not fit the
                // visual for a moment. Such a combination gives no name instead of reading out of
                // range.
                if (!visual || category < 0 || category >= static_cast<int>(visual->categories.size())) {
                    return None;
                }
                const auto subCategories = visual->categories[category]->subCategories();
                if (subCategory < 0 || subCategory >= static_cast<int>(subCategories.size())) {
                    return None;
                }
                return "ce_" + subCategories[subCategory].analyticsName();
            });
    auto current = std::make_shared<Option<std::string>>();
    // The old place is ended before the new one begins, so the times of two places don't overlap.
    // Going from the slots to a sub-category ends "ce_main" first; a None in between leaves no
    // place running.
    _activeAnalyticsEvtRx.Subscribe(_tracker, [current](const Option<std::string>& place) {
        if (*current) {
            timeSpent(**current, false);
        }
        *current = place;
        if (place) {
            timeSpent(*place, true);
        }
    });
    // Ends the place still running when the window closes, as no further change of place would do
    // it. The shared value keeps this independent of the window's own life.
    _tracker.Track([current] {
        if (*current) {
            timeSpent(**current, false);
        }
        *current = None;
    });
}

// Entries

void CharacterEditorUIInit::SetupEntriesList() {
    // Made again when the saved slots or the screen change. While editing, the list is empty, so
    // ClickEntry and DeleteEntry find nothing to run.
    _entriesRx = Zip(_args.savedCharsRx, stateRx, [this](const CharactersState& state, CharacterEditorUIState screen) {
        std::vector<CharacterEntryButtonData> entries;
        if (screen == CharacterEditorUIState::Editor) {
            return entries;
        }
        for (int idx = 0; idx < static_cast<int>(state.characters.size()); idx++) {
            const Option<ICharacterSlotResultNonEmpty> slot = state.characters[idx].asNonEmpty();
            const Option<CharacterFormDataResolved> form = slot ? FormOf(slot->entry().template_.addressStr()) : None;
            // A filled slot whose template matches no form is handled by EmptySlot too, as there
            // is no form to open it with.
            entries.push_back(slot && form ? ExistingCharacter(*form, idx, *slot) : EmptySlot(idx));
        }
        return entries;
    });
}

void CharacterEditorUIInit::ScrollToEntry(const Target& target) {
    if (const Option<int> idx = target.AsCharacterIdx()) {
        strip.ScrollTo(*idx);
        return;
    }
    // The first empty slot that keeps a character made in it; an empty slot that somebody elsewhere may have is no
    // free one, and with none free the strip starts at the beginning, as when every slot is filled.
    const auto& characters = _args.savedCharsRx.value().characters;
    for (int idx = 0; idx < static_cast<int>(characters.size()); idx++) {
        // The slot has to keep the character itself; one that would pass her on to another index
        // is skipped.
        if (!characters[idx].asNonEmpty() && _args.SlotForANewCharacter(idx) == Some(idx)) {
            strip.ScrollTo(idx);
            return;
        }
    }
    strip.ScrollTo(0);
}

void CharacterEditorUIInit::ClickEntry(int idx) {
    // The list is copied on purpose. The click may switch the screen, which rebuilds the entries,
    // and the copy keeps the running callback alive until it returns.
    const std::vector<CharacterEntryButtonData> entries = _entriesRx.value();
    if (idx >= 0 && idx < static_cast<int>(entries.size()) && entries[idx].buttonOnClick) {
        entries[idx].buttonOnClick();
    }
}

void CharacterEditorUIInit::DeleteEntry(int idx) {
    const std::vector<CharacterEntryButtonData> entries = _entriesRx.value();
    if (idx >= 0 && idx < static_cast<int>(entries.size()) && entries[idx].deleteOnClick) {
        entries[idx].deleteOnClick();
    }
}

CharacterEntryButtonData CharacterEditorUIInit::ExistingCharacter(const CharacterFormDataResolved& form, int idx,
                                                                  const ICharacterSlotResultNonEmpty& slot) {
    CharacterEntryButtonData data{CharacterEntryButtonData::State::Character, idx, form, slot, {}, {}};
    // The form and the slot are captured by value, so the action works with what the entry showed
    // when it was built. OpenEditCharacter compares that slot with the saved one after an advert.
    data.buttonOnClick = [this, form, idx, slot] {
        if (strip.Click(idx)) {
            OpenEditCharacter(form, idx, slot);
        }
    };
    data.deleteOnClick = [this, idx, slot] {
        // One confirmation at a time: a tap on another entry's delete button waits its turn.
        if (_deleteConfirmationPending || !_services.confirmDelete) {
            return;
        }
        _deleteConfirmationPending = true;
        DisposableTracker subTracker;
        // Ties the confirmation to the window, so that it hides if the window ends before an
        // answer. Once answered, the tracker is taken off again and disposed of by hand.
        _tracker.Track(subTracker);
        _services.confirmDelete(subTracker).Subscribe([this, alive = _alive, subTracker, idx, slot](bool confirmed) {
            // Has to come before any use of a member, since the answer may arrive when the window
            // is gone.
            if (!*alive) {
                return;
            }
            _deleteConfirmationPending = false;
            _tracker.Untrack(subTracker);
            if (confirmed) {
                _args.setSlot(idx, slot.AsEmptySlot(_args.commonArgs()));
            }
            subTracker.Dispose();
        });
    };
    return data;
}

CharacterEntryButtonData CharacterEditorUIInit::EmptySlot(int idx) {
    // Where no slot could keep a new character, none is offered, and none begun: everything that she would be made of
    // would be lost at her saving. The entry still comes to the middle when tapped.
    const bool offered = _args.SlotForANewCharacter(idx).isSome();
    CharacterEntryButtonData data{offered ? CharacterEntryButtonData::State::Empty
                                          : CharacterEntryButtonData::State::Unavailable,
                                  idx,
                                  None,
                                  None,
                                  {},
                                  {}};
    data.buttonOnClick = [this, idx] {
        if (!strip.Click(idx)) {
            return;
        }
        // A slot that somebody elsewhere may have hands the new character to one that nobody has.
        if (const Option<int> slot = _args.SlotForANewCharacter(idx)) {
            CreateCharacter(*slot);
        }
    };
    return data;
}

void CharacterEditorUIInit::CreateCharacter(int idx) {
    logEvent("CE_create_char");
    const CharacterFormDataResolved form = _services.formDatas.front();
    // This record carries the template and an empty set of data, while the editing itself starts
    // from the form's defaults. No slot is written until Save, so leaving the editor before that
    // keeps the slot empty.
    const CharacterEditorSaveDataResolved record{form.formData->characterTemplateMesh(),
                                                 std::make_shared<const CharacterSaveDataResolved>(),
                                                 CharacterEditorSaveEntry::now()};
    StartEditing(ICurrentlyEditedCharacter::CharacterEditorEntry{idx, ICharacterSlotResultNonEmpty(
                                                                          ICharacterSlotResult::NotSpawned{record})},
                 form, form.defaultCharacterSaveData);
}

void CharacterEditorUIInit::OpenEditCharacter(const CharacterFormDataResolved& form, int idx,
                                              const ICharacterSlotResultNonEmpty& slot) {
    // Only one opening waits behind the advert; a second tap would wipe the edits begun after the first.
    if (_pendingOpening) {
        return;
    }
    if (!_services.showInterstitial) {
        logEvent("CE_edit_char");
        StartEditing(ICurrentlyEditedCharacter::CharacterEditorEntry{idx, slot}, form, slot.entry().data);
        return;
    }
    // The pointer's identity marks this opening, not the index in it. If StartEditing runs for
    // something else meanwhile, it resets the member, and the late completion no longer matches,
    // even for the same slot.
    auto pending = std::make_shared<int>(idx);
    _pendingOpening = pending;
    _services.showInterstitial().Subscribe([this, alive = _alive, pending, form, idx, slot](const Unit&) {
        if (!*alive || _pendingOpening != pending) {
            return;
        }
        _pendingOpening.reset();
        // The window moved on while the advert played, or the slot holds something else now.
        const auto& characters = _args.savedCharsRx.value().characters;
        if (stateRx.value() != CharacterEditorUIState::Entries || idx >= static_cast<int>(characters.size()) ||
            characters[idx] != slot.result()) {
            return;
        }
        logEvent("CE_edit_char");
        StartEditing(ICurrentlyEditedCharacter::CharacterEditorEntry{idx, slot}, form, slot.entry().data);
    });
}

void CharacterEditorUIInit::StartEditing(ICurrentlyEditedCharacter edited, const CharacterFormDataResolved& form,
                                         std::shared_ptr<const CharacterSaveDataResolved> data) {
    // Cancels an opening that still waits behind an advert, so that it can't replace the edits
    // begun here.
    _pendingOpening.reset();
    stateRx.setValue(CharacterEditorUIState::Editor);
    editingIdx.setValue(std::move(edited));
    categoryIdx.setValue(0);
    subCategoryIdx.setValue(0);
    // Goes last, because the latest entry of the history makes the character appear. By then the
    // screen, the edited slot and both indices already belong to the new character.
    history.Reset(CharacterEditorHistoryEntry::Initial(form, std::move(data)));
}

void CharacterEditorUIInit::TryDirectEdit() {
    if (!_characterToEdit || !_characterToEdit->toEdit) {
        return;
    }
    const auto& [character, id] = *_characterToEdit->toEdit;
    if (!character) {
        return;
    }
    const Option<CharacterFormDataResolved> form = FormOf(id.templateAddress.v);
    if (!form) {
        return;
    }
    // Starts from a snapshot of the character as she is in the scene now, not from the form's
    // defaults.
    StartEditing(ICurrentlyEditedCharacter::InSceneRegularCharacter{id}, *form,
                 CharacterEditorHistory::Snapshot(*character));
}

// The shown character

void CharacterEditorUIInit::SetupChangesDetection() {
    const RxVal<Option<CharacterFormDataResolved>> formRx = history.latestEntry().Map(
        [](const Option<CharacterEditorHistoryEntry>& entry) -> Option<CharacterFormDataResolved> {
            return entry ? Some(entry->formData) : None;
        });
    // Each form gets its own sub-tracker. When the form changes or the history has no entry left,
    // the old one ends and takes the shown instance with it, so that no main data is made from an
    // outdated visual.
    formRx.SubscribeWithSubTracker(_tracker,
                                   [this](const Option<CharacterFormDataResolved>& form, const ITracker& subTracker) {
                                       if (!form) {
                                           return;
                                       }
                                       subTracker.Track([visual = instantiatedVisualRx] { visual.setValue(None); });
                                       if (_parts) {
                                           _parts->ShowVisual(*this, *form, subTracker);
                                       }
                                   });
}

// Buttons

void CharacterEditorUIInit::Undo() {
    history.Undo();
}

void CharacterEditorUIInit::Randomize() {
    const Option<CharacterEditorInstance> visual = instantiatedVisualRx.value();
    if (!visual || !visual->instance || !_services.clothesSettings) {
        return;
    }
    SpineCharacter& character = *visual->instance;
    // Has to precede the draw, which asks this memory for colours through the callback; otherwise
    // colours remembered per group from before would flow into the new look.
    colorMemory.ClearPerGroup();
    visual->formData.formData->Randomize(
        character, *_services.clothesSettings,
        [this](const Handle<TovoSpineAnimationSkinPartsGroup>& group,
               const Handle<TovoAnimationColorsPalette>& palette) { return colorMemory.get(group, palette); },
        visual->activeClothing, &character, *_services.templatesCache);
    // The character was changed in place above, so the whole draw is recorded afterwards as a
    // single change.
    history.RecordAfterChange(visual->formData, character, None, *_services.templatesCache);
    logEvent("ce_randomize");
}

void CharacterEditorUIInit::Save() {
    // Saving ends the views that hold this screen's buttons, so everything it needs is copied first.
    const Option<CharacterEditorInstance> visual = instantiatedVisualRx.value();
    const Option<ICurrentlyEditedCharacter> edited = editingIdx.value();
    if (!visual || !visual->instance) {
        Log::Error("No visual instantiated, can't save!");
        Close();
        return;
    }
    if (!edited) {
        Log::Error("No editing idx, can't save!");
        Close();
        return;
    }
    const SpineCharacterAddressableRef templateRef = visual->formData.formData->characterTemplateMesh();
    const std::shared_ptr<const CharacterSaveDataResolved> data = CharacterEditorHistory::Snapshot(*visual->instance);
    if (const auto* entry = edited->AsCharacterEditorEntry()) {
        int idx = entry->idx;
        // Must be a copy taken before setSlot, since the search below compares the slots from
        // before and after the write.
        const std::vector<ICharacterSlotResult> before = _args.savedCharsRx.value().characters;
        const bool isNew = idx >= 0 && idx < static_cast<int>(before.size()) && before[idx].isEmpty();
        const CharacterEditorSaveDataResolved record{templateRef, data, CharacterEditorSaveEntry::now()};
        _args.setSlot(idx, entry->entry.result().WithSaveData(record, _args.commonArgs(), idx));
        if (isNew) {
            // A slot that somebody elsewhere may have sends her on into another one, or keeps her nowhere.
            const std::vector<ICharacterSlotResult>& after = _args.savedCharsRx.value().characters;
            // A slot took the character if it is filled now and was empty, or didn't exist,
            // before. With slot 0 filled and 1 and 2 empty, saving to 1 may fill 2 instead; then 2
            // is remembered as new and scrolled to. If no slot was filled, the preferences stay as
            // they are and the strip goes to the original index.
            const auto filled = [&](std::size_t slot) {
                return slot < after.size() && !after[slot].isEmpty() &&
                       (slot >= before.size() || before[slot].isEmpty());
            };
            Option<int> taken;
            for (std::size_t slot = 0; slot < after.size() && !taken; ++slot) {
                if (filled(slot)) {
                    taken = static_cast<int>(slot);
                }
            }
            if (taken) {
                idx = *taken;
                CharacterEditorPrefs::setNewCharacterWasCreated(true);
                OrderedSet<int> ids = CharacterEditorPrefs::newlyCreatedCharacterIds();
                ids.insert(idx);
                CharacterEditorPrefs::setNewlyCreatedCharacterIds(ids);
            }
        }
        ScrollToEntry(Target::CharacterIdx{idx});
        stateRx.setValue(CharacterEditorUIState::Entries);
        // Comes after the snapshot and the write, because clearing the history may end the shown
        // character.
        history.Clear();
        return;
    }
    if (const auto* inScene = edited->AsInSceneRegularCharacter()) {
        if (_characterToEdit && _characterToEdit->applySaveDataToSceneObject) {
            // A character in the scene has no slot: the data goes to the caller's function, and
            // the window then closes instead of returning to the slots.
            _characterToEdit->applySaveDataToSceneObject(inScene->maybeExistingInstanceInScene, *data,
                                                         TemplateAddress(templateRef.addressStr()));
        }
    }
    Close();
}

// Saves nothing by itself. The callback may end the window, so callers touch no member after this
// call.
void CharacterEditorUIInit::Close() {
    if (_close) {
        _close();
    }
}

} // namespace dv::game

namespace dv::game {

namespace {

// Held once per application, so a registration applies to windows made later, whoever opens them.
struct EditingPartsFactory {
    CharacterEditorEditingPartsFactory make;
};

} // namespace

void RegisterCharacterEditorEditingParts(CharacterEditorEditingPartsFactory factory) {
    // A later registration replaces the earlier one, and an empty factory brings back the built-in
    // parts.
    app().local<EditingPartsFactory>().make = std::move(factory);
}

std::unique_ptr<CharacterEditorEditingParts> MakeCharacterEditorEditingParts(CharacterEditorUI& window) {
    const auto& factory = app().local<EditingPartsFactory>().make;
    return factory ? factory(window) : MakeCharacterEditorScreenParts(window);
}

} // namespace dv::game
