#include "game/objects/property_index.h"

namespace dv::game {

void PropertyIndex::setCandidates(std::vector<Object*> candidates) {
    _candidates = std::move(candidates);
    _asked.clear();
    _answers.resize(1);
}

namespace {

std::size_t questionCount = 0;

} // namespace

std::size_t PropertyIndex::newQuestion() {
    return questionCount++;
}

PropertyIndex::Answer PropertyIndex::find(std::size_t question, Cast cast) const {
    if (question < _asked.size() && _asked[question] != 0) {
        return _answers[_asked[question] - 1];
    }
    Answer answer;
    for (Object* candidate : _candidates) {
        if (void* pointer = cast(candidate, isWhole(candidate))) {
            answer = {AnyHandle(candidate), pointer};
            break;
        }
    }
    if (_sealed) {
        if (answer.pointer) {
            _answers.push_back(answer);
        }
        // Room for every question asked so far anywhere, which the next ones of this object are likely among, so
        // that the list is not made anew for each.
        if (question >= _asked.size()) {
            _asked.resize(std::max(question + 1, questionCount));
        }
        _asked[question] = answer.pointer ? static_cast<std::uint16_t>(_answers.size()) : 1;
    }
    return answer;
}

} // namespace dv::game
