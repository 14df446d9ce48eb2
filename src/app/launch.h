#pragma once

#include "engine/loop/application.h"

namespace dv::game {

/// Points the options at the content beside the running program, whatever the working directory.
/// Throws when it is not there.
engine::ApplicationOptions withInstalledContent(engine::ApplicationOptions options);

/// Starts the game in the current application: makes its types known, then loads the first scene.
void launch();
/// The first scene does all the rest. Without one the screen stays empty.
void loadFirstScene();

} // namespace dv::game
