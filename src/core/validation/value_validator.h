#pragma once

#include "core/types/type_info.h"
#include "core/validation/validation.h"

namespace dv {

/// Checks a described value and everything inside it: the rules on its fields, its own `Validate`, and what it hands
/// over as a provider. It looks into owned objects but not through handles, whose targets get their own turn.
class ValueValidator {
public:
    /// Checks the value; `path` names it in the reports.
    void validate(ValueRef value, const std::string& path);

protected:
    ~ValueValidator() = default;

    virtual void report(const std::string& path, const CustomError& error) = 0;
    /// Meets each non-empty text of a field that is marked as an address.
    virtual void checkAddress(const std::string& path, const std::string& address) = 0;
    /// Meets each object that wants a word at the end.
    virtual void noteEndCallback(const std::string& path, const IValidationEndCallback& callback) = 0;

    /// Runs a class's own check, and reports what it finds or throws.
    void runCheck(const std::string& path, const std::function<ValidationErrors()>& check);

private:
    void validateRecord(const TypeInfo& type, void* value, const std::string& path);
    void validateProvided(const ICustomValidationObjectProvider& provider, const std::string& path);
    void applyRules(ValueRef value, FieldRules rules, const std::string& path);
    void applyRulesToRecord(ValueRef value, FieldRules rules, const std::string& path);

    /// Providers may hand each other over.
    std::set<const ICustomValidationObjectProvider*> _providersAtWork;
};

} // namespace dv
