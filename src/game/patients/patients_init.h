#pragma once

// The patients file at work in one location: it puts the location right by the file, follows every visitor as
// objects come and go, names the next visitor that a vehicle of this location brings, and makes the file to save.

#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "core/reactive/tracker.h"
#include "game/patients/patients_state.h"

namespace dv::game {

class ICustomSnapperHolder;

/// One for each visit of a location; `PostLoadInitCommonArgs::patientsInit`.
class PatientsInit final : public Object {
public:
    /// Brings the visitor: spawns it at `worldPosition`, and its luggage into `luggagePlace`, or beside it without one.
    /// Gives the visitor's object, or an empty handle when it could not be spawned.
    using ActionToSpawn = std::function<Handle<InteractableObjectBaseInit>(Vector3 worldPosition,
                                                                           Handle<ICustomSnapperHolder> luggagePlace)>;

    /// The next visitor of this location, for its vehicles.
    struct AvailablePatientsState {
        Option<ActionToSpawn> actionToSpawnNextCharacter;
        /// Who the action brings, and a count that makes each value new.
        Option<SpawnableObjectId> nextCharacter;
        std::uint64_t serial = 0;

        bool operator==(const AvailablePatientsState& other) const { return serial == other.serial; }
    };

    /// A change to the list of visitors, after which the state is matched with the location again, except for
    /// `OrderChanged`, which replaces the state as it stands.
    struct IEvent {
        enum class Kind {
            AnyCharacterRemoved = 0,
            AnyCharacterSpawned = 1,
            CharacterSelectionChanged = 2,
            DeleteCharacter = 3,
            EditorSpawnNewChar = 4,
            UpdateCharacter = 5,
            OrderChanged = 6,
        };
        Kind kind = Kind::AnyCharacterRemoved;
        SpawnableObjectId id;
        Option<Patients::ICharacterEntryResult> newData;
        Option<Patients::CharactersState> data;

        /// The kind, as its name, with the fields that it carries.
        std::string ToString() const;
        bool operator==(const IEvent&) const = default;
    };

    struct InitArgs {
        /// Pushed whenever the drawer's contents change.
        Observable<Unit> characterSelectionChanged;
        /// The location's; it ends every subscription.
        ITracker mainTracker;
        /// As it was loaded with the save.
        Patients::SaveFile initialSaveFile;
    };

    /// Before any object is restored: it names the next visitor from the file alone, and touches nothing yet.
    PatientsInit(InitArgs args, const PostLoadInitCommonArgs& commonArgs);

    /// Once every object is there: matches the file with the location, and follows it from then on.
    void ApplyToLocation();

    const RxVal<Patients::CharactersState>& savedCharsRx() const { return _savedCharsRx; }
    const RxVal<AvailablePatientsState>& availablePatientsState() const { return _availablePatientsState; }
    const Subject2<IEvent>& eventsSubj() const { return _eventsSubj; }

    /// The whole file, with every visitor of the house. Before the location was matched, it is the file as loaded.
    Patients::SaveFile PrepareSaveFile(const SceneAddress& sceneAddress) const;

private:
    void onEvent(const IEvent& event);
    void chooseNextVisitor(const Patients::CharactersState& state);
    Handle<InteractableObjectBaseInit> spawn(const SpawnableObjectId& id, const Patients::ICharacterEntryResult& entry,
                                             Vector3 worldPosition, Handle<ICustomSnapperHolder> luggagePlace);
    void spawnLuggage(const Patients::ICharacterEntryResult& entry, Vector3 worldPosition,
                      Handle<ICustomSnapperHolder> luggagePlace) const;

    InitArgs _args;
    CommonArgs _commonArgs;
    SceneAddress _sceneAddress;
    bool _applied = false;
    bool _changePending = false;
    std::uint64_t _serial = 0;
    /// The visitors of the file that the location could not match, such as one whose template is missing: every save
    /// writes them as they were loaded, unless the list has let them go since.
    std::set<SpawnableObjectId> _unmatched;
    RxRef<Patients::CharactersState> _savedCharsRx;
    RxRef<AvailablePatientsState> _availablePatientsState;
    Subject2<IEvent> _eventsSubj;
    /// The record that the last file wrote for each visitor's look, by the look, which is kept with it. A look never
    /// changes, and another one is another object: a look that is still there at the next save has the same record.
    mutable std::unordered_map<const CharacterSaveDataResolved*,
                               std::pair<Patients::CharacterData, PropertySaveDataPtr>>
        _recordsOfLooks;
};

} // namespace dv::game
