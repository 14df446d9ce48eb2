#pragma once

#include "core/reactive/rx_val.h"
#include "core/text/type_name.h"
#include "engine/assets/instantiate.h"
#include "kit/scheduling/scene_object_tracker.h"

/// Shows a reactive list as copies of a template that sits in the scene, for as long as a tracker lives.
///
///     const auto entry = TemplateEntrySameParent<Tab>(_tabButton, showTab);
///     SetupSimpleItemsPoolOf1(tabs, entry, tracker);
///
/// Nothing is reused: each new list destroys all the views and makes them again, in order. For long lists there is
/// `DynamicLayout`.
namespace dv::kit::PooledItemsController {

/// How elements of one kind are shown.
template <class TData>
struct EntryData {
    /// Called once, when a list is bound.
    std::function<void()> disableTemplate;
    /// Makes one element's view, which the tracker then owns.
    std::function<void(const TData&, const ITracker&)> setup;
};

/// Each view is an active copy of `viewTemplate` at the end of `parent`, and is given to `setup(data, view, tracker)`.
template <class TData, class TVisual, class Setup>
EntryData<TData> TemplateEntry(Handle<TVisual> viewTemplate, Handle<Transform> parent, Setup setup) {
    return {[viewTemplate] { viewTemplate->sceneObject().setActive(false); },
            [viewTemplate, parent, setup = std::move(setup)](const TData& data, const ITracker& tracker) {
                TVisual& view = instantiate(*viewTemplate, {.parent = parent ? &parent->sceneObject() : nullptr});
                TrackObject(tracker, Handle(view.sceneObject()));
                view.sceneObject().setActive(true);
                setup(data, view, tracker);
            }};
}

/// The views become siblings of the template.
template <class TData, class TVisual, class Setup>
EntryData<TData> TemplateEntrySameParent(Handle<TVisual> viewTemplate, Setup setup) {
    return TemplateEntry<TData>(viewTemplate, viewTemplate->transform().parent(), std::move(setup));
}

/// `additionalSetup` runs after the views of each list have been made.
template <class List, class TData>
void SetupSimpleItemsPoolOf1(
    const RxVal<List>& datasRx, const EntryData<TData>& entry, const ITracker& tracker,
    std::type_identity_t<std::function<void(const List&, const ITracker&)>> additionalSetup = {}) {
    entry.disableTemplate();
    datasRx.SubscribeWithSubTracker(tracker, [entry, additionalSetup](const List& datas, const ITracker& views) {
        for (const auto& data : datas) {
            entry.setup(data, views);
        }
        if (additionalSetup) {
            additionalSetup(datas, views);
        }
    });
}

/// One kind of element in a mixed list. `extractor(element)` gives an `Option<TData>`: Some for those of this kind.
template <class Extractor, class TData>
struct Kind {
    Extractor extractor;
    EntryData<TData> entry;

    bool tryToShow(const auto& element, const ITracker& tracker) const {
        const Option<TData> data = extractor(element);
        if (data) {
            entry.setup(*data, tracker);
        }
        return data.isSome();
    }
};

template <class Extractor, class TData>
Kind(Extractor, EntryData<TData>) -> Kind<Extractor, TData>;

/// For a mixed list. Each element is shown as the first kind that takes it; one that none takes is logged and skipped.
template <class List, class... Extractors, class... TData>
    requires(sizeof...(TData) >= 2)
void SetupSimpleItemsPoolOf(const RxVal<List>& datasRx, const ITracker& tracker,
                            const Kind<Extractors, TData>&... kinds) {
    (kinds.entry.disableTemplate(), ...);
    datasRx.SubscribeWithSubTracker(tracker, [kinds...](const List& datas, const ITracker& views) {
        for (const auto& data : datas) {
            if (!(kinds.tryToShow(data, views) || ...)) {
                std::string expected;
                ((expected += (expected.empty() ? "`" : " or `") + shortTypeName(typeid(TData)) + "`"), ...);
                Log::Error("Unexpected data type: `" + dv::ToString(data) + "`, should be: " + expected);
            }
        }
    });
}

/// Two kinds of element, each with the function that picks it out and its template.
template <class List, class Extractor1, class Extractor2, class TData1, class TData2>
void SetupSimpleItemsPoolOf2(const RxVal<List>& datasRx, Extractor1 data1Extractor, Extractor2 data2Extractor,
                             const EntryData<TData1>& template1, const EntryData<TData2>& template2,
                             const ITracker& tracker) {
    SetupSimpleItemsPoolOf(datasRx, tracker, Kind{std::move(data1Extractor), template1},
                           Kind{std::move(data2Extractor), template2});
}

/// Four kinds, in the same way.
template <class List, class Extractor1, class Extractor2, class Extractor3, class Extractor4, class TData1,
          class TData2, class TData3, class TData4>
void SetupSimpleItemsPoolOf4(const RxVal<List>& datasRx, Extractor1 data1Extractor, Extractor2 data2Extractor,
                             Extractor3 data3Extractor, Extractor4 data4Extractor, const EntryData<TData1>& template1,
                             const EntryData<TData2>& template2, const EntryData<TData3>& template3,
                             const EntryData<TData4>& template4, const ITracker& tracker) {
    SetupSimpleItemsPoolOf(datasRx, tracker, Kind{std::move(data1Extractor), template1},
                           Kind{std::move(data2Extractor), template2}, Kind{std::move(data3Extractor), template3},
                           Kind{std::move(data4Extractor), template4});
}

} // namespace dv::kit::PooledItemsController
