#include "game/objects/property_index.h"

namespace dv::game {

void PropertyIndex::setCandidates(std::vector<Object*> candidates) {
    _candidates = std::move(candidates);
    _asked.clear();
    _answers.resize(1);
}

std::size_t PropertyIndex::newQuestion() {
    static std::size_t count = 0;
    return count++;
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
        _asked.resize(std::max(_asked.size(), question + 1));
        _asked[question] = answer.pointer ? static_cast<std::uint16_t>(_answers.size()) : 1;
    }
    return answer;
}

} // namespace dv::game
