#include "core/types/type_registry.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "kit/actions/ui_actions.h"
#include "kit/register_types.h"
#include "support/engine/app_test.h"

namespace dv::kit {
namespace {

using UiActions = test::AppTest;

class Doorbell : public Component {
public:
    static void describe(TypeBuilder<Doorbell>& type) { type.field("onPress", &Doorbell::onPress); }
    ActionArray onPress;
};

} // namespace
} // namespace dv::kit
