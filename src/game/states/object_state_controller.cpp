#include "game/states/object_state_controller.h"
