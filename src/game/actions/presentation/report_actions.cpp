/*
 * Reports from the game to the outside: a line in the log, an analytics event, or a request for a
 * review. The analytics and review actions also keep state in the device's preferences, under keys
 * built from authored text, and that state outlives the action. Both store their new state before
 * they send or ask for anything. None of the actions waits, and an immediate run does the same
 * work as a normal one.
 */
#include "core/collections/serializable_dictionary.h"
#include "core/values/unmatched_case.h"
#include "engine/storage/preferences.h"
#include "game/actions/action_kinds.h"
#include "game/objects/zone_name.h"
#include "services/analytics/analytics.h"
#include "services/bundles/game_scene_settings.h"
#include "services/review/rate_and_review.h"

namespace dv::game {
namespace {

class LogMessage final : public TriggeredAction {
public:
    static void describe(TypeBuilder<LogMessage>& type) {
        type.base<TriggeredAction>();
        type.field("_message", &LogMessage::_message);
        type.field("_error", &LogMessage::_error);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        const std::string line = _message + " isImmediate=" + ToString(run.isImmediate);
        _error ? Log::Error(line) : Log::Info(line);
        return {};
    }

    std::string _message;
    // Unless the author clears this, the message is logged as an error.
    bool _error = true;
};

/// The same key in both of its key fields makes it an event that is sent once on a device, or once for each item.
class EmitAnalyticsEvent final : public TriggeredAction {
public:
    static void describe(TypeBuilder<EmitAnalyticsEvent>& type) {
        using Self = EmitAnalyticsEvent;
        type.base<TriggeredAction>();
        type.field("_name", &Self::_name).nonEmpty();
        type.field("_includeSceneId", &Self::_includeSceneId);
        type.field("_preventFromEmittingIfPrefValKeyIsSet", &Self::_preventFromEmittingIfPrefValKeyIsSet);
        type.field("_setPlayerPrefValKeyToPreventFutureEmits", &Self::_setPlayerPrefValKeyToPreventFutureEmits);
        type.field("_includeZone", &Self::_includeZone);
        type.field("_includeItemId", &Self::_includeItemId);
        type.field("_strings", &Self::_strings);
        type.field("_longs", &Self::_longs);
        type.field("_floats", &Self::_floats);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // `isInitialized` has to be tested first, because `commonArgs` is read only once it holds.
        // A run during the loading of a save leaves before any flag is written, so it does not use
        // up an event that is sent once.
        if (!run.args.isInitialized || run.args.commonArgs->isLoadingSave().value()) {
            return {};
        }
        const std::string item = _includeItemId.isEmpty() ? "" : itemId(run);
        // Builds the preference key: "open" with the item "door" gives
        // "EmitAnalyticsEvent-open-door". Devices already hold keys of this form, so with another
        // format they would no longer find their old flags.
        const auto flag = [&](const std::string& key) { return "EmitAnalyticsEvent-" + key + "-" + item; };
        // Only the presence of the key counts, not the number stored under it.
        if (_preventFromEmittingIfPrefValKeyIsSet && preferences().has(flag(*_preventFromEmittingIfPrefValKeyIsSet))) {
            return {};
        }
        // The flag is written before the event is logged, so the event counts as sent whatever
        // becomes of it afterwards.
        if (_setPlayerPrefValKeyToPreventFutureEmits) {
            preferences().setInt(flag(*_setPlayerPrefValKeyToPreventFutureEmits), 1);
        }
        Analytics::instance().LogEvent(_name, parameters(*run.args.commonArgs, item));
        return {};
    }

    std::string itemId(const ActionRun& run) const {
        // The name of a registered object wins. The authored address serves only when no object is
        // found for the holder.
        if (const auto init = registeredObject(*_includeItemId, run)) {
            return init->GetObjectName();
        }
        switch (_includeItemId->addressType()) {
        case ObjectIdType::SpawnableObjectId:
            return _includeItemId->resourceAddress().v;
        case ObjectIdType::StaticObjectId:
            return _includeItemId->sceneObjectId().v;
        case ObjectIdType::NestedObjectId:
            return _includeItemId->nestedId().v;
        }
        // Reached only by an address type that has no case above. The switch has no default, which
        // lets a compiler warn when a new type is added.
        throw UnmatchedCase(_includeItemId->addressType());
    }

    // Appends the authored values first and the built-in ones after them. Nothing is merged, so a
    // name used in two of the dictionaries appears twice. `item` comes from the caller, so that
    // the event and its flag carry the same id.
    Analytics::Parameters parameters(const PostLoadInitCommonArgs& commonArgs, const std::string& item) const {
        Analytics::Parameters all;
        for (const auto& [name, value] : _strings) {
            all.push_back({name, value});
        }
        for (const auto& [name, value] : _longs) {
            all.push_back({name, value});
        }
        for (const auto& [name, value] : _floats) {
            // Widening keeps the float's own rounding, so 0.1 is sent as about 0.100000001.
            all.push_back({name, double{value}});
        }
        if (_includeSceneId) {
            all.push_back({Analytics::ANALYTICS_CODE_LOCATION, commonArgs.gameSceneSettings().sceneAddress().value});
        }
        // The zone is looked up from where the transform stands at the time of the run, by x and y
        // alone.
        if (!_includeZone.isEmpty()) {
            all.push_back({Analytics::ANALYTICS_CODE_ZONE,
                           zoneNameAt(*commonArgs.initParameters, Vector2(_includeZone->position()))});
        }
        if (!_includeItemId.isEmpty()) {
            all.push_back({Analytics::ANALYTICS_CODE_ITEM, item});
        }
        return all;
    }

    std::string _name;
    bool _includeSceneId = false;
    // This key is only read and the next one only written. With different keys, one action can set
    // the flag that silences another.
    Option<std::string> _preventFromEmittingIfPrefValKeyIsSet;
    Option<std::string> _setPlayerPrefValKeyToPreventFutureEmits;
    Handle<Transform> _includeZone;
    Handle<InteractableObjectHolder> _includeItemId;
    SerializableDictionary<std::string, std::string> _strings;
    SerializableDictionary<std::string, std::int64_t> _longs;
    SerializableDictionary<std::string, float> _floats;
};

/// Counts its runs on the device, and asks for a review in the one that finds `_numberRequired` before it.
class ShowRateAndReviewPopup final : public TriggeredAction {
public:
    static void describe(TypeBuilder<ShowRateAndReviewPopup>& type) {
        type.base<TriggeredAction>();
        type.field("_numberPrefKey", &ShowRateAndReviewPopup::_numberPrefKey);
        type.field("_numberRequired", &ShowRateAndReviewPopup::_numberRequired);
        type.field("_withDelay", &ShowRateAndReviewPopup::_withDelay);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override {
        const std::string prefKey = "ShowRateAndReviewPopup-" + _numberPrefKey;
        const int before = preferences().getInt(prefKey);
        // The count stays at the largest int once it gets there, since adding one more would
        // overflow.
        const int count = before < std::numeric_limits<int>::max() ? before + 1 : before;
        preferences().setInt(prefKey, count);
        // Equality makes the request come once as the count passes by. With 2 required, the runs
        // that find 0 and 1 only count, the one that finds 2 asks, and later ones find 3 or more.
        if (before == _numberRequired) {
            IRateAndReview& review = RateAndReview::instance();
            _withDelay ? review.TryReviewWithDelay(false) : review.TryReview(false);
            Log::Info(format("ShowRateAndReviewPopup: showing `{}` with {}", _numberPrefKey, count));
        } else {
            Log::Info(format("ShowRateAndReviewPopup: increased `{}` to {}", _numberPrefKey, count));
        }
        // Sent on every run, whether or not a review was asked for, with the count that includes
        // this run.
        Analytics::instance().LogEvent("ShowRateAndReviewPopup",
                                       {{"type", _numberPrefKey}, {"count", std::int64_t{count}}});
        return {};
    }

    // Actions with the same key share one count. It is also the type reported to analytics.
    std::string _numberPrefKey;
    int _numberRequired = 0;
    bool _withDelay = false;
};

} // namespace

void registerReportActions(TypeRegistry& types) {
    addActions<LogMessage, EmitAnalyticsEvent, ShowRateAndReviewPopup>(types);
}

} // namespace dv::game
