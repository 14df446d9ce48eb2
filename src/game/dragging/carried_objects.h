#pragma once

// What a drag does to the things that ride on the dragged object. Each job goes on until it is disposed.

#include "core/reactive/subscription.h"
#include "game/forward.h"

namespace dv::game {

/// From the next frame on, every object below this one in the scene counts as carried along.
Disposable ChangeLayerOfPickedUpObjects(InteractableObjectBaseInit& carrier, const ObjectResolver& resolver);

/// A stack of two or more things on it leans back as it is moved. They are upright again afterwards.
Disposable AddStackSwayingEffect(InteractableObjectBaseInit& carrier);

/// Keeps their distances up to date, and drops the first one that is taken beyond its cord. It ends by itself then, and
/// when the carrier has come to rest.
Disposable HandleDistanceLimit(IDraggable& carrier);

} // namespace dv::game
