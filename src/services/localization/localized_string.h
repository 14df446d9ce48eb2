#pragma once

#include "core/reactive/subscription.h"
#include "core/validation/validation.h"

namespace dv::engine {
class Label;
}

namespace dv::services {

/// A text key in a configuration, which code writes into a label. It is authored as the key alone.
class LocalizedString final : public ICustomValidation {
public:
    static void describe(TypeBuilder<LocalizedString>& type);

    LocalizedString() = default;
    explicit LocalizedString(std::string key) : _localizedString(std::move(key)) {}

    /// Writes the translation and then `append`. Without a language manager it writes the key, and tries once more in
    /// the next frame.
    void Apply(Label& label, const std::string& append = {}) const;
    const std::string& unsafe_notTraslaatedString() const { return _localizedString; }

    ValidationErrors Validate() const override;
    std::int32_t GetHashCode() const;
    bool operator==(const LocalizedString& other) const { return _localizedString == other._localizedString; }

private:
    std::string _localizedString;
    mutable Disposable waitingTranslation;
};

} // namespace dv::services
