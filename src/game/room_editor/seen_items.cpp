/*
 * Holds the editor's paint choices as immutable shared values and remembers in the preferences
 * which items have been seen. A paint choice is changed by building a new object, and it is stored
 * only when it differs from the one already there. Seen items are a set of keys that is read as a
 * reactive value, so a change reaches whoever watches a key.
 */
#include "game/room_editor/room_editor_ui_init.h"

#include "kit/preferences/pref_val.h"

namespace dv::game {

RoomEditorAssetPaintData::RoomEditorAssetPaintData(Palettes palettes, Assets assets)
    : palettes(std::move(palettes)), assets(std::move(assets)) {}

// One shared instance serves all callers, which works because it is const.
const AssetPaintDataPtr& RoomEditorAssetPaintData::empty() {
    static const AssetPaintDataPtr shared = std::make_shared<const RoomEditorAssetPaintData>(Palettes(), Assets());
    return shared;
}

AssetPaintDataPtr RoomEditorAssetPaintData::WithPalettes(Palettes value) const {
    return std::make_shared<const RoomEditorAssetPaintData>(std::move(value), assets);
}

AssetPaintDataPtr RoomEditorAssetPaintData::WithAssets(Assets value) const {
    return std::make_shared<const RoomEditorAssetPaintData>(palettes, std::move(value));
}

// None keeps the current part, while a given but empty map replaces it.
AssetPaintDataPtr RoomEditorAssetPaintData::Copy(Option<Palettes> newPalettes, Option<Assets> newAssets) const {
    return std::make_shared<const RoomEditorAssetPaintData>(newPalettes ? std::move(*newPalettes) : palettes,
                                                            newAssets ? std::move(*newAssets) : assets);
}

namespace {

// Order counts: two maps with equal entries that iterate in a different order are not the same.
template <class Map>
bool sameInOrder(const Map& a, const Map& b) {
    return std::ranges::equal(a, b,
                              [](const auto& x, const auto& y) { return x.first == y.first && x.second == y.second; });
}

} // namespace

bool RoomEditorAssetPaintData::operator==(const RoomEditorAssetPaintData& other) const {
    return this == &other || (sameInOrder(palettes, other.palettes) && sameInOrder(assets, other.assets));
}

// Two nulls are equal and a null differs from any object, so neither side is dereferenced unless
// both exist.
bool SameAssetPaintData::operator()(const AssetPaintDataPtr& a, const AssetPaintDataPtr& b) const {
    return a == b || (a && b && *a == *b);
}

void StorePaintChoice(const SelectedPalettesDict& selectedPalettesRx, const SelectedPalettesKey& key,
                      AssetPaintDataPtr choice) {
    const Option<AssetPaintDataPtr> stored = selectedPalettesRx.Get(key).value();
    // Skipping an equal choice spares the watchers of this key a needless update. A key with
    // nothing stored is written in any case.
    if (stored && SameAssetPaintData()(*stored, choice)) {
        return;
    }
    selectedPalettesRx.Set(key, std::move(choice));
}

SeenItemsStorage::SeenItemsStorage() : _seen(kit::PrefVal::StringSet(PREFERENCE_KEY, {})) {}

void SeenItemsStorage::SetAsSeen(const std::string& key) const {
    const OrderedSet<std::string> seen = _seen.rx().value();
    if (seen.contains(key)) {
        return;
    }
    // The set is copied, extended and stored whole: adding `c` to `a, b` stores `a, b, c`.
    OrderedSet<std::string> more = seen;
    more.insert(key);
    _seen.Set(more);
}

RxVal<bool> SeenItemsStorage::GetSeenItemRx(const std::string& key) const {
    // SetAsSeen only adds keys, so one that is already there needs no watching and a constant will
    // do.
    if (_seen.rx().value().contains(key)) {
        return RxValStatic(true);
    }
    return _seen.rx().Map([key](const OrderedSet<std::string>& seen) { return seen.contains(key); });
}

const std::shared_ptr<const SeenItemsStorageEntryNoOp>& SeenItemsStorageEntryNoOp::instance() {
    static const std::shared_ptr<const SeenItemsStorageEntryNoOp> shared =
        std::make_shared<const SeenItemsStorageEntryNoOp>();
    return shared;
}

// Reports everything as seen, so a user of this entry needs no special case.
RxVal<bool> SeenItemsStorageEntryNoOp::IsSeenRx() const {
    return RxValStatic(true);
}

} // namespace dv::game
