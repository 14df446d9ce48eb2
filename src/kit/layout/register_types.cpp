/*
 * Registers the layout components with the type registry, each under a string that matches its
 * class name. Those strings are independent of the identifiers, so a renamed class keeps its entry
 * until the string is changed too.
 */
#include "core/types/type_registry.h"
#include "kit/layout/aspect_ratio_fitter.h"
#include "kit/layout/layout_sizing.h"
#include "kit/layout/sample_image.h"
#include "kit/layout/screen_placement.h"
#include "kit/layout/scroll_views.h"
#include "kit/layout/size_unifier.h"

namespace dv::kit {

void registerLayoutTypes(TypeRegistry& types) {
    // The shared base `AspectRatioFitter` has no entry: its `pictureSize` is pure virtual, so it
    // cannot be instantiated.
    types.add<AspectRatioFitterForImage>("AspectRatioFitterForImage");
    types.add<AspectRatioFitterForRawImage>("AspectRatioFitterForRawImage");
    types.add<GridLayoutCentered>("GridLayoutCentered");
    types.add<LayoutSizePassthrough>("LayoutSizePassthrough");
    types.add<MaxWidthLayoutElement>("MaxWidthLayoutElement");
    types.add<RectTransformSizeUnifier>("RectTransformSizeUnifier");
    types.add<SampleImage>("SampleImage");
    types.add<ScrollRectExtension>("ScrollRectExtension");
    types.add<ScrollRectWithCustomClamping>("ScrollRectWithCustomClamping");
    types.add<UIAlignEdge>("UIAlignEdge");
    types.add<UIAspectRatioScaler>("UIAspectRatioScaler");
}

} // namespace dv::kit
