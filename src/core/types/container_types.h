#pragma once

#include "core/types/value_type.h"

namespace dv {

/// A sequence. An array replaces it and a lone value makes a list of one. An object edits it: its keys are indexes or,
/// in a list of owned objects, their types; null removes an element, and "+" appends an array.
class ListType : public ValueType {
public:
    std::string name() const override;
    ValueShape shape() const override { return ValueShape::List; }
    void read(void* list, const Json& json, FieldReader& reader) const override;
    void copy(void* to, const void* from, Copier& copier) const override;
    bool equals(const void* a, const void* b) const override;
    std::int32_t hash(const void* list) const override;
    std::string text(const void* list) const override;
    std::vector<std::string> diff(const void* a, const void* b) const override;
    ValueRef part(void* list, std::size_t index) const override { return {&elementType(), element(list, index)}; }

protected:
    ~ListType() = default;

    virtual const ValueType& elementType() const = 0;
    virtual void* element(const void* list, std::size_t index) const = 0;
    /// Throws JsonError if the list has a fixed size of another length.
    virtual void resize(void* list, std::size_t size) const = 0;
    virtual void clear(void* list) const { resize(list, 0); }
    virtual void erase(void* list, std::size_t index) const = 0;

    [[noreturn]] static void throwFixedSize(std::size_t size);

private:
    struct Edit;

    void readElements(void* list, std::size_t first, const Json& json, FieldReader& reader) const;
    std::vector<Edit> planEdits(void* list, const Json& json, FieldReader& reader) const;
    void readEdits(void* list, const Json& json, FieldReader& reader) const;
};

/// A list of pairs, authored as an object or as an array of [key, value]. Either form replaces it.
class DictionaryType : public ListType {
public:
    void read(void* list, const Json& json, FieldReader& reader) const override;

protected:
    ~DictionaryType() = default;
};

/// Two values, authored as [key, value] or {"key": ..., "value": ...}.
class PairType : public ValueType {
public:
    std::string name() const override { return "Pair"; }
    void read(void* pair, const Json& json, FieldReader& reader) const override;
    void copy(void* to, const void* from, Copier& copier) const override;
    bool equals(const void* a, const void* b) const override;
    std::int32_t hash(const void* pair) const override;
    std::string text(const void* pair) const override;
    std::size_t partCount(const void*) const override { return 2; }
    std::string_view partName(std::size_t index) const override { return index == 0 ? "key" : "value"; }

protected:
    ~PairType() = default;

private:
    ValueRef side(const void* pair, std::size_t index) const { return part(const_cast<void*>(pair), index); }
};

/// A value that holds one of several cases, authored as {"<case>": value}. The held type's name also names its case.
class ChoiceType : public ValueType {
public:
    ValueShape shape() const override { return ValueShape::Wrapper; }
    void read(void* choice, const Json& json, FieldReader& reader) const override;
    void copy(void* to, const void* from, Copier& copier) const override;
    bool equals(const void* a, const void* b) const override;
    std::int32_t hash(const void* choice) const override;
    std::string text(const void* choice) const override;
    std::vector<std::string> diff(const void* a, const void* b) const override;

    struct Case {
        /// In upper camel case; the first letter may be authored in either case.
        std::string name;
        const ValueType* type;
    };

    virtual std::vector<Case> cases() const = 0;
    virtual std::size_t heldCase(const void* choice) const = 0;
    /// The text form of the held value; empty if there is none.
    std::string heldText(const void* choice) const;

protected:
    ~ChoiceType() = default;

    /// Makes it hold that case's default value.
    virtual void choose(void* choice, std::size_t index) const = 0;

    /// Pairs each type with its entry of `names`, or with its own name where that is empty.
    static std::vector<Case> nameCases(std::initializer_list<const ValueType*> types, const std::string_view* names);

private:
    ValueRef inside(const void* choice) const { return held(const_cast<void*>(choice)); }
};

/// The choice between nothing and a value, authored as null or as the value itself.
class OptionType : public ChoiceType {
public:
    std::string name() const override;
    void read(void* option, const Json& json, FieldReader& reader) const override;
    std::string text(const void* option) const override;

protected:
    ~OptionType() = default;
};

} // namespace dv
