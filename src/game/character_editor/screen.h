#pragma once

// One opening of the character editor's window: its two screens, the slot strip, the edited character with its undo
// history, saving, and what the window tells analytics. It lives as long as the tracker it is given.

#include "core/reactive/rx_ref.h"
#include "game/character_editor/editing_screen_parts.h"
#include "game/character_editor/history.h"
#include "game/character_editor/screen_args.h"
#include "kit/preferences/stored_value.h"

namespace dv::game {

enum class CharacterEditorUIState { Entries = 0, Editor = 1 };

/// What the editor keeps between openings and restarts.
namespace CharacterEditorPrefs {

/// The menu and the HUD show their editor buttons in another style until it is true.
kit::StoredValue<bool> wasEnteredOnce();
/// A new character was saved into an empty slot since the drawer last reacted. Stored as 1 or 0; anything else reads
/// as false.
bool newCharacterWasCreated();
void setNewCharacterWasCreated(bool value);
/// The slots of newly made characters, as "1,3".
OrderedSet<int> newlyCreatedCharacterIds();
void setNewlyCreatedCharacterIds(const OrderedSet<int>& ids);
/// Parts that are no whole number are left out.
OrderedSet<int> ParseCharacterIds(const std::string& text);
std::string CharacterIdsText(const OrderedSet<int>& ids);

} // namespace CharacterEditorPrefs

/// One button of the slot strip.
struct CharacterEntryButtonData {
    /// `Unavailable`: an empty slot in which no character can be made, since no slot could keep her; it shows no way to
    /// make one.
    enum class State { Empty = 0, Character = 1, Unavailable = 2, EditorCreateCharacter = 3 };

    State state = State::Empty;
    /// The slot.
    int idx = 0;
    /// For a character: its form and its slot.
    Option<CharacterFormDataResolved> form;
    Option<ICharacterSlotResultNonEmpty> slot;
    std::function<void()> buttonOnClick;
    std::function<void()> deleteOnClick;

    std::string ToString() const;
    /// By what it shows.
    bool operator==(const CharacterEntryButtonData& other) const;
};

/// Keeps one entry of the slot strip in the middle of its viewport. Positions are the x of the strip's content, which
/// is 0 with the first entry in the middle and goes down by one step per entry.
class CharacterEntriesStrip {
public:
    /// A strip that moves faster than this, in units per second, runs free.
    static constexpr float FREE_SPEED = 200;
    /// Closer than this, it jumps to the entry.
    static constexpr float SNAP_DISTANCE = 15;

    /// The entry nearest to x, among n. Halfway goes to the even one.
    static int NearestEntry(float x, float step, int n);

    /// One frame: the new x of the content.
    float Snap(float x, float step, int n, bool isDragged, Vector2 velocity);
    /// Whether a tap on the entry is to run its action. Otherwise the strip moves to it.
    bool Click(int idx);
    void ScrollTo(int idx) { targetIdx = std::pair(idx, true); }

    /// The entry in the middle after the last snap; None while the strip moves.
    RxRef<Option<int>> selectedIdx{None};
    /// Where the strip is going, and whether that was asked for.
    Option<std::pair<int, bool>> targetIdx;
};

/// The editor's window, for one opening.
class CharacterEditorUIInit {
public:
    using Target = CharacterSelectionData::Target;

    /// What the window works with, besides the caller's arguments.
    struct Services {
        /// The forms that resolved, in the order of the clothes settings.
        std::vector<CharacterFormDataResolved> formDatas;
        std::shared_ptr<const ClothesCatalogue> clothesSettings;
        Handle<ITemplatesCache> templatesCache;
        /// What the shown character and the item pictures are made with.
        Handle<SpineMaterialsCache> spineMaterialsCache;
        Handle<AudioManagerInit> audio;
        Handle<IBundleCache> bundleCache;
        /// Completes when an interstitial advert is over or was not shown.
        std::function<Future<Unit>()> showInterstitial;
        /// Shows the delete confirmation and completes with the answer: true to delete. It hides again when the
        /// tracker ends.
        std::function<Future<bool>(const ITracker& tracker)> confirmDelete;
        /// The scroll positions of the colours, the items and the categories; the indices are the screen's own.
        std::function<CharacterEditorPlace()> scrollPositions;
        /// The inside of the authoring tool shows its own buttons.
        bool insideAuthoringTool = false;
        /// Width over height below which the tablet layout is used.
        float aspectRatioForTabletMode = 1.6f;
    };

    CharacterEditorUIInit(const ITracker& tracker, ShowWindowArgs args, Services services,
                          Option<CharacterToEditData> characterToEdit, Option<Target> maybeScrollTarget,
                          RxRef<bool> isVisibleRx, std::function<void()> close,
                          std::unique_ptr<CharacterEditorEditingParts> parts);
    ~CharacterEditorUIInit();
    CharacterEditorUIInit(const CharacterEditorUIInit&) = delete;
    CharacterEditorUIInit& operator=(const CharacterEditorUIInit&) = delete;

    RxRef<CharacterEditorUIState> stateRx{CharacterEditorUIState::Entries};
    CharacterEditorHistory history;
    RxRef<Option<ICurrentlyEditedCharacter>> editingIdx{None};
    RxRef<int> categoryIdx{0};
    RxRef<int> subCategoryIdx{0};
    RxRef<Option<CharacterEditorInstance>> instantiatedVisualRx{None};
    CharacterEditorColorMemory colorMemory;
    CharacterEntriesStrip strip;
    /// Pushed after every applied edit.
    Subject2<Unit> anythingChangedSubj;
    /// Pushing it makes the main data again with the same inputs.
    Subject2<Unit> forceUpdateSubj;

    const ShowWindowArgs& args() const { return _args; }
    const Services& services() const { return _services; }
    const std::vector<CharacterFormDataResolved>& formDatas() const { return _services.formDatas; }
    const ITracker& tracker() const { return _tracker; }

    RxVal<bool> isTabletRx() const { return _isTabletRx; }
    /// "ce_main" on the slots, "ce_" and the sub-category's name while editing, None without one.
    RxVal<Option<std::string>> activeAnalyticsEvtRx() const { return _activeAnalyticsEvtRx; }
    RxVal<std::vector<CharacterEntryButtonData>> entriesRx() const { return _entriesRx; }
    RxVal<Option<MainData>> mainRx() const { return _mainRx; }
    /// The first form whose template has that address.
    Option<CharacterFormDataResolved> FormOf(const std::string& templateAddress) const;

    void ScrollToEntry(const Target& target);
    /// The click of the entry; the entry's index picks it.
    void ClickEntry(int idx);
    void DeleteEntry(int idx);

    /// The four buttons of the editing screen.
    void Undo();
    void Randomize();
    void Save();
    void Close();

private:
    void SetupAnalytics();
    void SetupEntriesList();
    void SetupChangesDetection();
    CharacterEntryButtonData ExistingCharacter(const CharacterFormDataResolved& form, int idx,
                                               const ICharacterSlotResultNonEmpty& slot);
    CharacterEntryButtonData EmptySlot(int idx);
    void CreateCharacter(int idx);
    void OpenEditCharacter(const CharacterFormDataResolved& form, int idx, const ICharacterSlotResultNonEmpty& slot);
    void StartEditing(ICurrentlyEditedCharacter edited, const CharacterFormDataResolved& form,
                      std::shared_ptr<const CharacterSaveDataResolved> data);
    void TryDirectEdit();

    ITracker _tracker;
    ShowWindowArgs _args;
    Services _services;
    Option<CharacterToEditData> _characterToEdit;
    RxRef<bool> _isVisibleRx;
    std::function<void()> _close;
    std::unique_ptr<CharacterEditorEditingParts> _parts;
    RxVal<bool> _isTabletRx;
    RxVal<Option<std::string>> _activeAnalyticsEvtRx;
    RxVal<std::vector<CharacterEntryButtonData>> _entriesRx;
    RxVal<Option<MainData>> _mainRx;
    RxRef<int> _forceUpdateCount{0};
    DisposableTracker _mainRxSubTracker;
    /// Set while a filled slot is opening, behind the interstitial.
    std::shared_ptr<int> _pendingOpening;
    bool _deleteConfirmationPending = false;
    /// Ends when the window does, so that late completions find it gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace dv::game
