#pragma once

#include "core/objects/remembered_cast.h"

#include <typeinfo>
#include <vector>

namespace dv::game {

/// Finds an object's properties by class or interface. Sorting and touch ask the same few questions of every object
/// many times a frame, and a cast across interfaces is slow, so each answer is remembered.
class PropertyIndex {
public:
    explicit PropertyIndex(Object& self) : _self(&self), _candidates{&self} {}

    /// They must last as long as the index does.
    void setCandidates(std::vector<Object*> candidates);
    /// Answers are remembered from here on. Until then the object is under construction and may still become more.
    void seal() { _sealed = true; }

    template <class T>
    Handle<T> first() const {
        const Answer answer = find(question<T>(), cast<T>);
        return Handle<T>::within(answer.property, static_cast<T*>(answer.pointer));
    }

    template <class T>
    std::vector<Handle<T>> all() const {
        std::vector<Handle<T>> found;
        for (Object* candidate : _candidates) {
            if (auto* property = static_cast<T*>(cast<T>(candidate, isWhole(candidate)))) {
                found.push_back(Handle<T>::within(AnyHandle(candidate), property));
            }
        }
        return found;
    }

private:
    using Cast = void* (*)(Object*, bool whole);

    struct Answer {
        AnyHandle property;
        void* pointer = nullptr;
    };

    /// `whole` when the candidate is no longer being built.
    template <class T>
    static void* cast(Object* candidate, bool whole) {
        return whole ? rememberedCast<T>(candidate) : dynamic_cast<T*>(candidate);
    }

    /// The properties are made before the object that owns them, which is whole once it is sealed.
    bool isWhole(const Object* candidate) const { return _sealed || candidate != _self; }

    template <class T>
    static std::size_t question() {
        static const std::size_t number = newQuestion();
        return number;
    }

    static std::size_t newQuestion();
    Answer find(std::size_t question, Cast cast) const;

    Object* _self;
    std::vector<Object*> _candidates;
    bool _sealed = false;
    /// By question: 0 when not asked yet, else 1 more than the place in `_answers`, whose first is "none".
    mutable std::vector<std::uint16_t> _asked;
    mutable std::vector<Answer> _answers{1};
};

} // namespace dv::game
