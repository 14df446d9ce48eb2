#pragma once

#include "engine/assets/content_validator.h"

namespace dv::game {

/// Checks the shipped default saves together, since their objects can meet in one location: an instance id that they
/// give a spawned object must belong to that object's template alone, as the parts of a spawned object are known by
/// their parent's instance id and nothing else. A file whose records cannot be read is named too. Each record checks
/// itself and hands over what it refers to: a spawned object that a record names needs its template and a record of
/// its own in one of the files, and a part of one needs its parent's.
std::vector<engine::ContentFinding> ValidateDefaultSaveFiles();

} // namespace dv::game
