/*
 * Writes the translation of a key into a label, and checks keys against the shipped English texts.
 * A first try without a language manager leaves the bare key in the label and plans one more for
 * the next frame. If that fails too, an error is logged.
 */
#include "services/localization/localized_string.h"

#include "core/text/strings.h"
#include "core/types/type_builder.h"
#include "engine/ui/label.h"
#include "kit/scheduling/async.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "services/localization/language_manager.h"
#include "services/localization/localized_components.h"

namespace dv::services {
namespace {

/// False if it had to write the key itself.
bool write(Label& label, const std::string& key, const std::string& append) {
    Language found{};
    const Option<std::string> text = LocalizedText::TranslateStatic(key, found);
    label.setText(text.GetOrElse(key) + append);
    return text.isSome();
}

} // namespace

void LocalizedString::describe(TypeBuilder<LocalizedString>& type) {
    type.field("_localizedString", &LocalizedString::_localizedString).nonEmpty();
}

void LocalizedString::Apply(Label& label, const std::string& append) const {
    // Drops the retry of an earlier call, which could otherwise write its older text after this
    // one.
    waitingTranslation.Dispose();
    if (write(label, _localizedString, append)) {
        return;
    }
    // The key and the suffix are copied, so the retry does not depend on this object. The label is
    // held by handle and tested, as it may be gone by then.
    waitingTranslation = ASync::NextFrame([label = Handle(label), key = _localizedString, append] {
        if (label && !write(*label, key, append)) {
            Log::Error("Translation for key `" + key + "` couldn't be set");
        }
    });
    AsDisposableTracker(label).Track(waitingTranslation);
}

ValidationErrors LocalizedString::Validate() const {
    if (LanguageManager::isShipped(_localizedString)) {
        return {};
    }
    return {CustomError("Translation for key `" + _localizedString + "` not found",
                        ErrorCategory::Critical_TranslationKeyNotFound)};
}

std::int32_t LocalizedString::GetHashCode() const {
    // Uses just the field that the equality operator compares, so equal strings have equal hashes.
    return DeterministicHashCode(_localizedString) ^ 6749;
}

} // namespace dv::services
