/*
 * Enters the interface's component types in the type registry, each under a name. The names are
 * literals of their own, so renaming a class doesn't change the name it is registered under.
 */
#include "core/types/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/label.h"
#include "engine/ui/line_layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/pointer_trigger.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_field.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"

namespace dv::engine {

void registerUiTypes(TypeRegistry& types) {
    types.add<UiRect>("UiRect");
    types.add<Canvas>("Canvas");
    types.add<CanvasGroup>("CanvasGroup");
    types.add<RayCaster>("RayCaster");
    types.add<EventSystem>("EventSystem");
    types.add<Mask>("Mask");
    types.add<Graphic>("Graphic");
    types.add<TouchArea>("TouchArea");
    types.add<UiImage>("UiImage");
    types.add<RawImage>("RawImage");
    types.add<Label>("Label");
    types.add<PointerTrigger>("PointerTrigger");
    types.add<Button>("Button");
    types.add<Toggle>("Toggle");
    types.add<ScrollView>("ScrollView");
    types.add<Dropdown>("Dropdown");
    types.add<Slider>("Slider");
    types.add<TextField>("TextField");
    // This and `SizeFitter` are declared in layout.h, which comes in through line_layout.h.
    types.add<LayoutElement>("LayoutElement");
    types.add<SizeFitter>("SizeFitter");
    // Their bases `LineLayout` and `LayoutGroup` are not entered: neither can be created by
    // itself, and `describe` names them as bases.
    types.add<RowLayout>("RowLayout");
    types.add<ColumnLayout>("ColumnLayout");
    types.add<GridLayout>("GridLayout");
}

} // namespace dv::engine
