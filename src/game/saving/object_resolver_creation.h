#pragma once

#include "core/async/future.h"
#include "game/saving/object_resolver.h"
#include "game/saving/save_loader.h"

namespace dv::game {

/// What the registry is built from, for the few that build it.
struct ObjectResolver::CreateArgs {
    SaveLoader::LoadStaticsAndDynamicObjectsResult spawnResults;
    std::vector<Handle<InteractableObjectHolder>> sceneHolders;
    /// Also gives the location's tracker, which ends the registry, and its culling manager.
    Handle<const InteractableObjectInitParameters> initParameters;
    /// Called once every object exists, with `initParameters`, `resolver` and `floorManager` set: this is where the
    /// caller builds the sorting manager and enters the remaining services.
    std::function<void(PostLoadInitCommonArgs&)> fillCommonArgs;
    /// Completed right after that, before any object is restored.
    Promise<CommonArgs> postLoadCommonArgsPromise;
    /// Without one, the drawer's file is written back as it was loaded.
    Handle<IObjectDrawer> drawer;
};

} // namespace dv::game
