#pragma once

#include "core/async/task.h"
#include "core/collections/ordered_map.h"
#include "core/types/field_reader.h"

/// Reads whole JSON documents, such as save files, into typed values: at once, on a worker, or record by record on two.
///
/// A value is made by `fromJson<T>`, so `T` has either `static T fromJson(const Json&)` or a field list. All functions
/// passed in run on workers, `elementCtor` on two at once. A read that has started runs to its end, and its task fails
/// with whatever was thrown; nothing partial is ever returned. `debugName` only appears in messages.
namespace dv::engine::JsonConvert2 {

/// What the argument `str` holds.
enum class StrType { Json, FilePath };

inline constexpr JsonLayout settingsIndented = JsonLayout::Indented;
inline constexpr JsonLayout settingsNotIndented = JsonLayout::Compact;

/// For start-up: starts a worker for each processor, so that the first read need not wait for one.
void InitIfNeeded();

/// How many threads share the elements of one read: two, or one on a single processor.
int GetJsonParseMaxDegreeOfParallelism();

namespace detail {

/// Where an untyped read puts its results.
class Receiver {
public:
    virtual ~Receiver() = default;
    virtual void reserve(std::size_t count) = 0;
    /// From several threads at once, each with indexes of its own.
    virtual void readElement(std::size_t index, const Json& element) = 0;
    /// `keys` is empty unless the elements are the members of an object.
    virtual void wrap(const std::vector<std::string>& keys) = 0;
    virtual void readWhole(const Json& document) = 0;
};

enum class Method { Whole, Slices, Array, Dictionary };

struct Request {
    Method method;
    std::string str;
    StrType strType;
    std::string arrayPropertyName;
    std::string debugName;
};

Task<> read(Request request, std::shared_ptr<Receiver> receiver);
void readNow(const std::string& str, StrType strType, const std::string& debugName,
             const std::function<void(const Json&)>& use);

template <class Result, class Element>
struct ReceiverOf final : Receiver {
    std::function<Element(const Json&)> makeElement;
    std::function<Result(std::vector<Element>, const std::vector<std::string>&)> makeResult;
    std::function<Result(const Json&)> makeWhole;
    std::vector<std::optional<Element>> elements;
    std::optional<Result> result;

    void reserve(std::size_t count) override { elements.resize(count); }
    void readElement(std::size_t index, const Json& element) override { elements[index].emplace(makeElement(element)); }
    void readWhole(const Json& document) override { result.emplace(makeWhole(document)); }

    void wrap(const std::vector<std::string>& keys) override {
        std::vector<Element> all;
        all.reserve(elements.size());
        for (std::optional<Element>& element : elements) {
            all.push_back(std::move(*element));
        }
        result.emplace(makeResult(std::move(all), keys));
    }
};

template <class Result, class Element>
Task<Result> resultOf(Request request, ReceiverOf<Result, Element> prepared) {
    const auto receiver = std::make_shared<ReceiverOf<Result, Element>>(std::move(prepared));
    co_await read(std::move(request), receiver);
    co_return std::move(*receiver->result);
}

} // namespace detail

template <class T>
T DeserializeObjectFaster(std::string_view json) {
    return fromJson<T>(Json::parse(json));
}

template <class A>
A ReadFromJsonSync(const std::string& str, StrType strType, const std::string& debugName) {
    std::optional<A> result;
    detail::readNow(str, strType, debugName, [&](const Json& document) { result.emplace(fromJson<A>(document)); });
    return std::move(*result);
}

template <class A>
Task<A> ReadFromJsonAsync(std::string str, StrType strType, std::string debugName) {
    detail::ReceiverOf<A, Unit> receiver;
    receiver.makeWhole = fromJson<A>;
    return detail::resultOf({detail::Method::Whole, std::move(str), strType, {}, std::move(debugName)},
                            std::move(receiver));
}

/// Gives `wrap(elements)`, where each element is `elementCtor(object)` for an object of the top-level array. No value
/// is built for the whole document. It must be one complete JSON object; if it lacks the array there are no elements.
template <class ElementCtor, class Wrap>
auto ReadArrayBySlicingThenParseInParallelAsync(std::string str, StrType strType, std::string arrayPropertyName,
                                                ElementCtor elementCtor, Wrap wrap, std::string debugName) {
    using Element = std::invoke_result_t<ElementCtor&, const Json&>;
    detail::ReceiverOf<std::invoke_result_t<Wrap&, std::vector<Element>>, Element> receiver;
    receiver.makeElement = std::move(elementCtor);
    receiver.makeResult = [wrap](std::vector<Element> elements, const auto&) { return wrap(std::move(elements)); };
    return detail::resultOf(
        {detail::Method::Slices, std::move(str), strType, std::move(arrayPropertyName), std::move(debugName)},
        std::move(receiver));
}

/// Gives `wrap(elements)` for the top-level array. A document that lacks the array is read as a `TWrapper` itself.
template <class TWrapper, class TElement, class Wrap>
Task<TWrapper> ReadArrayInParallelAsync(std::string str, StrType strType, std::string arrayPropertyName, Wrap wrap,
                                        std::string debugName) {
    detail::ReceiverOf<TWrapper, TElement> receiver;
    receiver.makeElement = fromJson<TElement>;
    receiver.makeWhole = fromJson<TWrapper>;
    receiver.makeResult = [wrap](std::vector<TElement> elements, const auto&) { return wrap(std::move(elements)); };
    return detail::resultOf(
        {detail::Method::Array, std::move(str), strType, std::move(arrayPropertyName), std::move(debugName)},
        std::move(receiver));
}

/// Gives `wrap(members)`, with the document's members in an `OrderedMap<std::string, TValue>`.
template <class TWrapper, class TValue, class Wrap>
Task<TWrapper> ReadDictionaryInParallelAsync(std::string str, StrType strType, Wrap wrap, std::string debugName) {
    detail::ReceiverOf<TWrapper, TValue> receiver;
    receiver.makeElement = fromJson<TValue>;
    receiver.makeResult = [wrap](std::vector<TValue> values, const std::vector<std::string>& keys) {
        OrderedMap<std::string, TValue> members;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            members.set(keys[i], std::move(values[i]));
        }
        return wrap(std::move(members));
    };
    return detail::resultOf({detail::Method::Dictionary, std::move(str), strType, {}, std::move(debugName)},
                            std::move(receiver));
}

} // namespace dv::engine::JsonConvert2
