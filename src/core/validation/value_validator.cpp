/*
 * Walks a value depth first and reports each problem with the path that led to it. `validate`
 * opens holders and goes down through parts, and hands records to `validateRecord`, which applies
 * each field's rules, descends into the field, and then runs the class's own hooks. `applyRules`
 * judges a value by the rules of the field that holds it, whereas the descent finds the rules
 * declared further in. Calls into authored classes go through `runCheck`, so that a throw becomes
 * a report and the walk goes on.
 */
#include "core/validation/value_validator.h"

#include "core/types/described.h"
#include "core/types/names.h"

namespace dv {
namespace {

// With index 2, "items" and no name give "items[2]"; a part named "speed" below that gives
// "items[2].speed". At an empty root path the dot is left out.
std::string partPath(const std::string& path, std::string_view name, std::size_t index) {
    if (name.empty()) {
        return format("{}[{}]", path, index);
    }
    return format("{}{}{}", path, path.empty() ? "" : ".", bareName(name));
}

/// The value itself if it is a number, else its axes or fields.
std::vector<double> numbersIn(ValueRef value) {
    std::vector<double> numbers;
    visitValues(value, [&](ValueRef part) {
        if (part.type->shape() == ValueShape::Number) {
            numbers.push_back(part.type->number(part.data));
        }
    });
    return numbers;
}

// An empty option does not count as null here: it is a `Wrapper`, and `applyRules` lets it pass
// once it finds nothing held.
bool isNull(ValueRef value) {
    if (value.type->shape() == ValueShape::Reference) {
        return !static_cast<const ReferenceType&>(*value.type).untyped(value.data);
    }
    return value.type->shape() == ValueShape::Owner && !value.type->held(value.data);
}

} // namespace

void ValueValidator::validate(ValueRef value, const std::string& path) {
    // Must be noted before unwrapping, which discards the owner. The path then also names the
    // concrete class, which the field's declared base doesn't tell.
    const bool isOwned = value && value.type->shape() == ValueShape::Owner;
    value = value.unwrapped();
    if (!value) {
        return;
    }
    if (value.type->shape() == ValueShape::Record) {
        validateRecord(static_cast<const TypeInfo&>(*value.type), value.data,
                       isOwned ? partPath(path, value.type->name(), 0) : path);
        return;
    }
    for (std::size_t i = 0; i < value.type->partCount(value.data); ++i) {
        validate(value.type->part(value.data, i), partPath(path, value.type->partName(i), i));
    }
}

void ValueValidator::validateRecord(const TypeInfo& type, void* value, const std::string& path) {
    const TypeInfo::Traits& traits = type.traits();
    std::vector<std::string> skipped;
    if (traits.asBlacklist) {
        // `runCheck` serves only to catch a throw here, hence the empty result. After a throw
        // `skipped` is still empty, so no field is left out.
        runCheck(path, [&] {
            skipped = traits.asBlacklist(value)->BlacklistedValidationFields();
            return ValidationErrors();
        });
    }
    for (const Field& field : type.fields()) {
        if (std::ranges::count(skipped, field.name) > 0) {
            continue;
        }
        const std::string fieldPath = partPath(path, field.name, 0);
        FieldRules rules = field.rules;
        // A text has no null state, so for an address `notNull` has to mean not empty.
        rules.nonEmpty |= rules.notNull && field.isAddress && field.type->shape() == ValueShape::Text;
        applyRules(field.in(value), rules, fieldPath);
        validate(field.in(value), fieldPath);
        if (!field.isAddress) {
            continue;
        }
        // Finds addresses nested in the field's value too. Empty ones are passed over, since the
        // rules above decide whether they are allowed.
        visitValues(field.in(value), [&](ValueRef part) {
            if (const auto* address = part.as<std::string>(); address && !address->empty()) {
                checkAddress(fieldPath, *address);
            }
        });
    }
    if (traits.asValidation) {
        runCheck(path, [&] { return traits.asValidation(value)->Validate(); });
    }
    if (traits.asProvider) {
        validateProvided(*traits.asProvider(value), path);
    }
    if (traits.asEndCallback) {
        noteEndCallback(path, *traits.asEndCallback(value));
    }
}

void ValueValidator::validateProvided(const ICustomValidationObjectProvider& provider, const std::string& path) {
    // If A hands over B and B hands over A, the second visit to A ends here instead of recursing
    // forever.
    if (!_providersAtWork.insert(&provider).second) {
        return;
    }
    runCheck(path, [&] {
        for (const ICustomValidationObjectProvider::Entry& entry : provider.GiveObjectsToValidate()) {
            ValueRef value{entry.type, entry.obj.get()};
            // `validate` does not look through handles, so a handed-over one is opened here, by
            // one level. A null handle gives an empty ref, which `validate` ignores.
            if (value && value.type->shape() == ValueShape::Reference) {
                value = value.type->held(value.data);
            }
            validate(value, format("{}({})", path, entry.context));
        }
        return ValidationErrors();
    });
    // Lets the same provider be checked again when it is reached by another path. `runCheck` has
    // caught what the provider threw, so an exception there does not skip this.
    _providersAtWork.erase(&provider);
}

void ValueValidator::runCheck(const std::string& path, const std::function<ValidationErrors()>& check) {
    try {
        for (const CustomError& error : check()) {
            report(path, error);
        }
    } catch (...) {
        // This category is the one that makes `ValidationFailedItIsImpossibleToMakeBuild` true.
        report(path, {messageOf(std::current_exception()), ErrorCategory::Critical_Exception});
    }
}

void ValueValidator::applyRules(ValueRef value, FieldRules rules, const std::string& path) {
    if (!value || !(rules.notNull || rules.nonEmpty || rules.nonZero || rules.nonNegative)) {
        return;
    }
    // Null breaks `notNull` and `nonEmpty`; with numeric rules alone it passes, as there is no
    // number to judge.
    if (isNull(value)) {
        if (rules.notNull || rules.nonEmpty) {
            report(path, {"it must be set", ErrorCategory::Critical_NullReference});
        }
        return;
    }

    switch (value.type->shape()) {
    case ValueShape::Reference:
    case ValueShape::Owner:
        break;
    case ValueShape::Wrapper:
        applyRules(value.type->held(value.data), rules, path);
        break;
    case ValueShape::Record:
        applyRulesToRecord(value, rules, path);
        break;
    case ValueShape::Text:
        if (rules.nonEmpty && value.as<std::string>()->empty()) {
            report(path, {"it must not be empty", ErrorCategory::Critical_EmptyString});
        }
        break;
    case ValueShape::List: {
        const std::size_t count = value.type->partCount(value.data);
        if (rules.nonEmpty && count == 0) {
            report(path, {"it must not be empty", ErrorCategory::Critical_EmptyCollection});
        }
        // `nonEmpty` speaks of the list itself, so for the elements it turns into `notNull`,
        // unless nulls are allowed. A `nonEmpty` list of two handles with the second null is
        // reported at "path[1]". The numeric rules pass on unchanged.
        rules.notNull = (rules.notNull || rules.nonEmpty) && !rules.allowNullObjects;
        rules.nonEmpty = false;
        for (std::size_t i = 0; i < count; ++i) {
            applyRules(value.type->part(value.data, i), rules, partPath(path, {}, i));
        }
        break;
    }
    case ValueShape::Number:
    case ValueShape::Plain: {
        const std::vector<double> numbers = numbersIn(value);
        // Zero means every axis is zero: (0, 0, 1) passes and (0, 0, 0) does not. `all_of` is true
        // for no numbers, so an opaque value needs the `empty` test.
        if (rules.nonZero && !numbers.empty() && std::ranges::all_of(numbers, [](double n) { return n == 0; })) {
            report(path, {"it must not be zero", ErrorCategory::Critical_ZeroFound});
        }
        // One negative axis is enough: (1, -1, 0) is reported.
        if (rules.nonNegative && std::ranges::any_of(numbers, [](double n) { return n < 0; })) {
            report(path, {"it must not be negative", ErrorCategory::Critical_BadSetup});
        }
        // The keys and values of a dictionary.
        for (std::size_t i = 0; rules.notNull && i < value.type->partCount(value.data); ++i) {
            // The numeric rules are left out because `numbersIn` has already gathered the numbers
            // inside.
            applyRules(value.type->part(value.data, i), {.notNull = true}, partPath(path, value.type->partName(i), i));
        }
        break;
    }
    }
}

/// A class that only wraps an address, a list or a number is judged by that.
void ValueValidator::applyRulesToRecord(ValueRef value, FieldRules rules, const std::string& path) {
    const auto& type = static_cast<const TypeInfo&>(*value.type);
    const Field* main = type.mainField();
    // A record with several fields and no marked main one has no single value to stand for it, so
    // the outer rules are dropped.
    if (!main || !(main->isShortForm || main->isAddress || type.ownFields().size() == 1)) {
        return;
    }
    // Has to come before the next line, which may clear `notNull`.
    rules.nonEmpty |= rules.notNull && main->isAddress;
    // Outside a union, `notNull` on the outer field does not extend to what the record wraps;
    // `nonEmpty` still does.
    rules.notNull &= type.description().isUnion;
    applyRules(main->in(value.data), rules, path);
}

} // namespace dv
