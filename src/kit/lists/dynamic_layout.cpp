/*
 * Keeps a table of entries with shared records, and turns it into rectangles and views in
 * `UpdateEntries`. Adding, removing, scrolling and new spacing only mark the layout dirty; the
 * next update asks the placement logic for rectangles, sizes the content, then makes views for
 * entries inside the window and drops the others. Making or dropping a view runs code of the
 * entry, which may call back into the layout, so tables and records are changed before such calls.
 * The position finders run a pending update first, since rectangles are stale until then.
 */
#include "kit/lists/dynamic_layout.h"

#include "core/collections/pooled.h"
#include "core/types/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"
#include "kit/scheduling/scene_object_tracker.h"

namespace dv::kit {

namespace {

void placeView(const DynamicLayoutItem& item, const PlacementSpace& space) {
    const auto& [entry, record] = item;
    UiRect* view = record->maybeVisible ? record->maybeVisible->view.get() : nullptr;
    if (!view) {
        return;
    }
    if (entry->extendsAlong(space.across())) {
        view->setSize(space.across(), space.available[space.across()]);
    }
    // Rectangles count y downwards and the transform counts it upwards, so a centre of (50, 30)
    // becomes the local position (50, -30). This relies on the pivots that the class asks for.
    const Vector2 center = record->rect.center();
    view->transform().setLocalPosition({center.x, -center.y, 0});
}

} // namespace

void DynamicLayout::describe(TypeBuilder<DynamicLayout>& type) {
    type.base<Component>();
    type.field("_scrollView", &DynamicLayout::_scrollView).notNull();
    type.field("_placementLogic", &DynamicLayout::_placementLogic).notNull();
    type.field("_spacingX", &DynamicLayout::_spacingX);
    type.field("_spacingY", &DynamicLayout::_spacingY);
    type.field("_paddingLeft", &DynamicLayout::_paddingLeft);
    type.field("_paddingRight", &DynamicLayout::_paddingRight);
    type.field("_paddingTop", &DynamicLayout::_paddingTop);
    type.field("_paddingBottom", &DynamicLayout::_paddingBottom);
}

void DynamicLayout::onWake() {
    _entries.clear();
    // The callbacks hold a handle rather than `this`, so one that runs after the layout is gone
    // finds it empty and does nothing.
    const Handle self(this);
    _scrollView->onScrolled().Subscribe(tracker(), [self] {
        if (self) {
            self->SetDirty();
        }
    });
    // The views end with the tracker, so an owner that clears the layout as it goes must find none.
    tracker().Track([self] {
        if (self) {
            self->_entries.clear();
        }
    });
}

ITracker DynamicLayout::tracker() {
    // Made on first use, and shared by the scroll subscription and the trackers of the views.
    if (!_tracker) {
        _tracker = AsDisposableTracker(*this);
    }
    return *_tracker;
}

void DynamicLayout::Add(IEntry::Ref entry) {
    if (!entry) {
        throw std::invalid_argument("DynamicLayout: an entry is missing.");
    }
    SetDirty();
    // A new key yields a null record here, and an equal entry yields its old one, whose view is
    // dropped. The fresh record is in the table before that, so code run by the disposal already
    // sees the new state.
    if (const std::shared_ptr<Entry> replaced = std::exchange(_entries[entry], std::make_shared<Entry>())) {
        dropView(*replaced);
    }
}

void DynamicLayout::Remove(const IEntry::Ref& entry) {
    if (const auto* found = entry ? _entries.find(entry) : nullptr) {
        // This copy keeps the record alive after the erase, until its view has been dropped.
        const std::shared_ptr<Entry> record = *found;
        _entries.erase(entry);
        SetDirty();
        dropView(*record);
    }
}

void DynamicLayout::Clear() {
    // The table is emptied before the first view goes, so an entry that a disposal adds lands in
    // the new table and is not lost.
    for (const auto& [entry, record] : std::exchange(_entries, Table())) {
        SetDirty();
        dropView(*record);
    }
}

void DynamicLayout::setSpacingX(float spacing) {
    _spacingX = spacing;
    SetDirty();
}

void DynamicLayout::setSpacingY(float spacing) {
    _spacingY = spacing;
    SetDirty();
}

Vector2 DynamicLayout::normalizedPosition() const {
    return _scrollView ? _scrollView->normalizedPosition() : Vector2();
}

void DynamicLayout::updateIfDirty() {
    if (_isDirty) {
        UpdateEntries();
    }
}

PlacementSpace DynamicLayout::placementSpace() const {
    // With a viewport 300 wide and paddings of 10 and 20, 270 remain available.
    const Vector2 before(_paddingLeft, _paddingTop);
    const Vector2 after(_paddingRight, _paddingBottom);
    return {.along = _scrollView->scrollsHorizontally() ? AXIS_X : AXIS_Y,
            .available = _scrollView->viewport().size() - (before + after),
            .spacing = {_spacingX, _spacingY},
            .paddingBefore = before,
            .paddingAfter = after};
}

void DynamicLayout::UpdateEntries() {
    // Cleared first, so that a change made while views are being set up marks the layout dirty
    // again for the next update.
    _isDirty = false;
    const std::uint64_t thisUpdate = ++_updateCount;

    // A copy of the table: views made below may add or remove entries, and the copied pointers
    // keep both entries and records alive meanwhile. `placed` points into this vector, so it must
    // not change after placement.
    std::vector<DynamicLayoutItem> items(_entries.begin(), _entries.end());
    if (maybeSorting) {
        std::ranges::stable_sort(items, std::ref(maybeSorting),
                                 [](const DynamicLayoutItem& item) -> const IEntry& { return *item.first; });
    }
    const PlacementSpace space = placementSpace();
    const Axis along = space.along;
    const float window = _scrollView->viewport().size()[along];
    Pooled<std::vector<const DynamicLayoutItem*>> placed;
    const float length = _placementLogic->Place(space, items, *placed);
    _scrollView->content()->setSize(along, length);

    const Vector2 scrolled = _scrollView->normalizedPosition();
    // The vertical scroll position is 1 at the top, hence the reversal. For a length of 1000 and a
    // window of 200, 1 gives a start of 0, 0.25 gives 600 and 0 gives 800.
    const float start = (length - window) * (along == AXIS_X ? scrolled.x : 1 - scrolled.y);
    const float end = start + window;
    for (const DynamicLayoutItem* item : *placed) {
        Entry& record = *item->second;
        // An entry that merely touches an edge of the window counts as in sight.
        if (record.rect.max()[along] >= start && record.rect.min()[along] <= end) {
            // The setup of an earlier view may have removed this entry since the copy was taken,
            // and then it must not get a view.
            if (!record.maybeVisible && holds(*item)) {
                makeView(*item);
            }
            placeView(*item, space);
        } else {
            dropView(record);
        }
        // If a view has run an update of its own, that one has dealt with the rest, and with newer figures.
        if (_updateCount != thisUpdate || !isAlive()) {
            return;
        }
    }
}

bool DynamicLayout::holds(const DynamicLayoutItem& item) const {
    const auto* record = _entries.find(item.first);
    // Compares the record and not just the key, because an entry that was added again has a new
    // record and the old item is out of date.
    return record && *record == item.second;
}

void DynamicLayout::makeView(const DynamicLayoutItem& item) {
    const auto& [entry, record] = item;
    const DisposableTracker viewTracker;
    // Hangs the view's tracker on the layout's, so that the view ends with the layout even if it
    // is never dropped.
    tracker().Track(viewTracker);
    // Recorded first, so that an update from inside the entry's setup does not make a second view.
    record->maybeVisible = Entry::Visible{{}, viewTracker};

    const Handle<UiRect> view = entry->InstantiateVisual(*_scrollView->content(), viewTracker);
    // Runs when the view's tracker is disposed, and holds the entry so that it can still destroy
    // its view after leaving the table.
    viewTracker.Track([self = Handle(this), entry, view] {
        if (self) {
            entry->DestroyVisual(view);
        }
    });
    // If the setup led to `dropView`, the record is empty or has a newer view with another
    // tracker, and this view must not overwrite it.
    if (record->maybeVisible && record->maybeVisible->tracker == viewTracker) {
        record->maybeVisible->view = view;
    } else {
        // The setup has removed its own entry.
        viewTracker.Dispose();
    }
}

void DynamicLayout::dropView(Entry& record) {
    if (record.maybeVisible) {
        // The record is emptied before the disposal, so a nested call for the same record finds
        // nothing to drop.
        const IDisposableTracker viewTracker = std::exchange(record.maybeVisible, None)->tracker;
        tracker().Untrack(viewTracker);
        viewTracker.Dispose();
    }
}

Option<Rect> DynamicLayout::findRect(const Filter& filter) {
    updateIfDirty();
    // Goes through the table's order, even when `maybeSorting` shows the entries in another.
    for (const auto& [entry, record] : _entries) {
        if (filter(*entry)) {
            return record->rect;
        }
    }
    return None;
}

Option<float> DynamicLayout::FindNormalizedVerticalPosition(const Filter& filter,
                                                            bool considerRectFullyVisibleIfItsTopIsVisible) {
    return findRect(filter).Map([&](const Rect& rect) {
        return FindNormalizedVerticalPosition(rect, considerRectFullyVisibleIfItsTopIsVisible);
    });
}

float DynamicLayout::FindNormalizedVerticalPosition(const Rect& rect, bool considerRectFullyVisibleIfItsTopIsVisible) {
    updateIfDirty();
    const float window = _scrollView->viewport().height();
    // For a window of 200 and a content of 1000, an entry from 100 to 180 would give 0.95, but
    // with the flag it gives 1 and the list stays at the top.
    if (considerRectFullyVisibleIfItsTopIsVisible && rect.yMax() < window) {
        return 1;
    }
    // Centres from half a window to half a window before the end map to 1 down to 0, clamped: with
    // those sizes, 100 gives 1, 500 gives 0.5 and 900 gives 0.
    return RemapClamped(rect.center().y, window * 0.5f, _scrollView->content()->height() - window * 0.5f, 1, 0);
}

Option<float> DynamicLayout::FindNormalizedHorizontalPosition(const Filter& filter) {
    return findRect(filter).Map([&](const Rect& rect) {
        const float window = _scrollView->viewport().width();
        // The same mapping without the reversal: for a window of 300 and a content of 900, a
        // centre of 450 gives 0.5.
        return RemapClamped(rect.center().x, window * 0.5f, _scrollView->content()->width() - window * 0.5f, 0, 1);
    });
}

std::string DynamicLayout::editor_preview() const {
    std::string text = dv::format("width={}\ntotal={}\n", _scrollView->content()->width(), _entries.size());
    std::string_view separator;
    for (const auto& [entry, record] : _entries) {
        // Empty for the first entry and a line break from then on, so the text does not end in
        // one.
        text += std::exchange(separator, "\n");
        text += record->rect.ToString() + (entry->extendsAlong(AXIS_X) ? "-exH" : "");
    }
    return text;
}

std::vector<DynamicLayout::Outline> DynamicLayout::editor_outlines() const {
    if (!_scrollView || !Canvas::around(sceneObject())) {
        return {};
    }
    const UiRect& content = *_scrollView->content();
    // Turns a point of a record's rectangle, with y downwards, into a world position.
    const auto corner = [&](float x, float y) { return content.transform().transformPoint({x, -y, 0}); };
    std::vector<Outline> outlines{{_scrollView->viewport().worldCorners(), {0, 0, 1}},
                                  {content.worldCorners(), {1, 0, 1}}};
    for (const auto& [entry, record] : _entries) {
        const Rect& rect = record->rect;
        outlines.push_back({{corner(rect.x, rect.y), corner(rect.xMax(), rect.y), corner(rect.xMax(), rect.yMax()),
                             corner(rect.x, rect.yMax())},
                            record->maybeVisible ? Color(0, 1, 0) : Color(1, 0, 0)});
    }
    return outlines;
}

} // namespace dv::kit
