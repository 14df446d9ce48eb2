/*
 * Tags one reference to an editor item with its kind, so that garments, skins, voices, forms,
 * variables and sliders can share one list, set or comparison. The case decides which field
 * counts, and the accessors, hash and equality look at that field alone. The string from
 * `ToPrefStr` is the form of an id that gets stored: the functions in `SeenItems` keep a
 * preference set of those strings and decide from it whether an item is still new. `SeedIfEmpty`
 * has to run before the first `SetAsSeen`, since it leaves a set that has entries alone.
 */
#include "game/character_editor/item_id.h"

#include "core/types/enum_names.h"
#include "game/character_editor/form_data.h"
#include "game/clothing/clothing_assets.h"
#include "game/emotions/voices.h"
#include "kit/preferences/pref_val.h"

#include <stdexcept>

namespace dv::game {

// Each single-argument constructor fills one field and sets the case that goes with it; the other
// fields keep their defaults. The handle is not checked, so an id can carry a null asset, and the
// methods below allow for that.
CharacterEditorItemId::CharacterEditorItemId(Handle<TovoSpineBoolAsset> boolAsset)
    : _boolAsset(std::move(boolAsset)), _case(Case::BoolAsset) {}
CharacterEditorItemId::CharacterEditorItemId(Handle<ClothingLibrarySingleSpineAsset> singleClothing)
    : _singleClothing(std::move(singleClothing)), _case(Case::SingleClothing) {}
CharacterEditorItemId::CharacterEditorItemId(Handle<ClothingLibrarySpineMultiSlotAsset> multiSlotAsset)
    : _multiSlotAsset(std::move(multiSlotAsset)), _case(Case::MultiSlotAsset) {}
CharacterEditorItemId::CharacterEditorItemId(Handle<SpineCharacterVoicesAsset> emotion)
    : _emotion(std::move(emotion)), _case(Case::Emotion) {}
CharacterEditorItemId::CharacterEditorItemId(Handle<TovoSpineEnumCaseAsset> enumCase)
    : _enumCase(std::move(enumCase)), _case(Case::EnumCase) {}
CharacterEditorItemId::CharacterEditorItemId(Handle<CharacterEditorFormData> formData)
    : _formData(std::move(formData)), _case(Case::FormData) {}
CharacterEditorItemId::CharacterEditorItemId(Handle<TovoSpineAnimationSkinAssetBase> skin)
    : _skin(std::move(skin)), _case(Case::Skin) {}
CharacterEditorItemId::CharacterEditorItemId(TovoSpineFloat slider) : _slider(std::move(slider)), _case(Case::Slider) {}

// Builds an id from a case and a full row of candidates. Only the argument that matches `itemCase`
// is kept and the rest are dropped, so stray values in them cannot affect equality or the hash.
CharacterEditorItemId::CharacterEditorItemId(
    Case itemCase, Handle<TovoSpineBoolAsset> boolAsset, Handle<ClothingLibrarySingleSpineAsset> singleClothing,
    Handle<ClothingLibrarySpineMultiSlotAsset> multiSlotAsset, Handle<SpineCharacterVoicesAsset> emotion,
    Handle<TovoSpineEnumCaseAsset> enumCase, Handle<CharacterEditorFormData> formData,
    Handle<TovoSpineAnimationSkinAssetBase> skin, Option<TovoSpineFloat> slider)
    : _case(itemCase) {
    switch (itemCase) {
    case Case::BoolAsset:
        _boolAsset = std::move(boolAsset);
        break;
    case Case::SingleClothing:
        _singleClothing = std::move(singleClothing);
        break;
    case Case::MultiSlotAsset:
        _multiSlotAsset = std::move(multiSlotAsset);
        break;
    case Case::Emotion:
        _emotion = std::move(emotion);
        break;
    case Case::EnumCase:
        _enumCase = std::move(enumCase);
        break;
    case Case::FormData:
        _formData = std::move(formData);
        break;
    case Case::Skin:
        _skin = std::move(skin);
        break;
    case Case::Slider:
        // A slider id must hold a value, because `ToPrefStr` and `GetHashCode` dereference
        // `_slider` without a test. A missing one is therefore replaced by a default
        // `TovoSpineFloat`.
        _slider = slider ? std::move(slider) : Some(TovoSpineFloat());
        break;
    default:
        // `_case` was already set in the initializer list, so the exception reports the rejected
        // number.
        throwUnknownCase();
    }
}

void CharacterEditorItemId::throwUnknownCase() const {
    throw std::logic_error(format("CharacterEditorItemId: unknown case {}.", static_cast<int>(_case)));
}

namespace {

// Tests the case only, not the handle: an id of the right case whose asset is null still takes the
// `Some` branch.
template <class A>
Option<A> ifCase(bool matches, const A& value) {
    return matches ? Some(value) : None;
}

} // namespace

Option<Handle<TovoSpineBoolAsset>> CharacterEditorItemId::AsBoolAsset() const {
    return ifCase(_case == Case::BoolAsset, _boolAsset);
}
Option<Handle<ClothingLibrarySingleSpineAsset>> CharacterEditorItemId::AsSingleClothing() const {
    return ifCase(_case == Case::SingleClothing, _singleClothing);
}
Option<Handle<ClothingLibrarySpineMultiSlotAsset>> CharacterEditorItemId::AsMultiSlotAsset() const {
    return ifCase(_case == Case::MultiSlotAsset, _multiSlotAsset);
}
Option<Handle<SpineCharacterVoicesAsset>> CharacterEditorItemId::AsEmotion() const {
    return ifCase(_case == Case::Emotion, _emotion);
}
Option<Handle<TovoSpineEnumCaseAsset>> CharacterEditorItemId::AsEnumCase() const {
    return ifCase(_case == Case::EnumCase, _enumCase);
}
Option<Handle<CharacterEditorFormData>> CharacterEditorItemId::AsFormData() const {
    return ifCase(_case == Case::FormData, _formData);
}
Option<Handle<TovoSpineAnimationSkinAssetBase>> CharacterEditorItemId::AsSkin() const {
    return ifCase(_case == Case::Skin, _skin);
}
Option<TovoSpineFloat> CharacterEditorItemId::AsSlider() const {
    // `_slider` is an `Option` already, so it is returned as it is; `ifCase` would wrap it a
    // second time.
    return _case == Case::Slider ? _slider : None;
}

// None means that this kind of item has no authored order of its own, as with bools, enums, forms
// and sliders. A null asset of an ordered kind gives 0 instead.
Option<int> CharacterEditorItemId::orderInCharacterEditor() const {
    switch (_case) {
    case Case::SingleClothing:
        return _singleClothing ? Some(_singleClothing->orderInCharacterEditor()) : Some(0);
    case Case::MultiSlotAsset:
        return _multiSlotAsset ? Some(_multiSlotAsset->orderInCharacterEditor()) : Some(0);
    case Case::Emotion:
        return _emotion ? Some(_emotion->orderInCharacterEditor()) : Some(0);
    case Case::Skin:
        return _skin ? Some(_skin->orderInCharacterEditor()) : Some(0);
    default:
        return None;
    }
}

// The result is saved in the seen-items preference, so a change to what a case returns would make
// items already seen count as new. A null asset gives an empty string.
std::string CharacterEditorItemId::ToPrefStr() const {
    const auto addressOf = [](const auto& asset) { return asset ? asset->address() : std::string(); };
    switch (_case) {
    case Case::BoolAsset:
        return addressOf(_boolAsset);
    case Case::SingleClothing:
        return addressOf(_singleClothing);
    case Case::MultiSlotAsset:
        return addressOf(_multiSlotAsset);
    case Case::Emotion:
        return addressOf(_emotion);
    case Case::EnumCase:
        return addressOf(_enumCase);
    case Case::FormData:
        // Forms are keyed by name, unlike the other assets, which use their address.
        return _formData ? _formData->name() : std::string();
    case Case::Skin:
        return addressOf(_skin);
    case Case::Slider:
        return _slider->name();
    }
    // Reached only when `_case` matches no enumerator. The switch has no default, which lets a
    // compiler warn when a new case is not handled.
    throwUnknownCase();
}

std::string CharacterEditorItemId::ToString() const {
    // The 0 is a context argument that `Fold` hands to each handler; none of them uses it.
    const std::string asset = Fold<std::string>(
        0, [](int, const auto& a) { return assetNameOr(a, "null"); },
        [](int, const auto& a) { return assetNameOr(a, "null"); },
        [](int, const auto& a) { return assetNameOr(a, "null"); },
        [](int, const auto& a) { return assetNameOr(a, "null"); },
        [](int, const auto& a) { return assetNameOr(a, "null"); },
        [](int, const auto& a) { return assetNameOr(a, "null"); },
        [](int, const auto& a) { return assetNameOr(a, "null"); },
        [](int, const TovoSpineFloat& a) { return a.ToString(); });
    return format("ItemId({}, {})", enumName(_case), asset);
}

// Agrees with `operator==`, as both use the case and its active field. A null asset hashes as 0.
std::int32_t CharacterEditorItemId::GetHashCode() const {
    const auto hashOf = [](const auto& asset) { return asset ? static_cast<std::uint32_t>(HashOf(asset)) : 0U; };
    std::uint32_t assetHash = 0;
    switch (_case) {
    case Case::BoolAsset:
        assetHash = hashOf(_boolAsset);
        break;
    case Case::SingleClothing:
        assetHash = hashOf(_singleClothing);
        break;
    case Case::MultiSlotAsset:
        assetHash = hashOf(_multiSlotAsset);
        break;
    case Case::Emotion:
        assetHash = hashOf(_emotion);
        break;
    case Case::EnumCase:
        assetHash = hashOf(_enumCase);
        break;
    case Case::FormData:
        assetHash = hashOf(_formData);
        break;
    case Case::Skin:
        assetHash = hashOf(_skin);
        break;
    case Case::Slider:
        assetHash = static_cast<std::uint32_t>(_slider->GetHashCode());
        break;
    default:
        // An unknown case hashes to its own number here, where `ToPrefStr` would throw.
        return static_cast<std::int32_t>(_case);
    }
    // Unsigned arithmetic lets the product wrap without undefined behaviour. With case value 2 and
    // asset hash 5, 2 * 397 = 794, and 794 ^ 5 = 799.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(_case) * 397U) ^ assetHash);
}

bool CharacterEditorItemId::operator==(const CharacterEditorItemId& other) const {
    if (this == &other) {
        return true;
    }
    // Must come before the switch, which reads the same field from both ids.
    if (_case != other._case) {
        return false;
    }
    switch (_case) {
    case Case::BoolAsset:
        return _boolAsset == other._boolAsset;
    case Case::SingleClothing:
        return _singleClothing == other._singleClothing;
    case Case::MultiSlotAsset:
        return _multiSlotAsset == other._multiSlotAsset;
    case Case::Emotion:
        return _emotion == other._emotion;
    case Case::EnumCase:
        return _enumCase == other._enumCase;
    case Case::FormData:
        return _formData == other._formData;
    case Case::Skin:
        return _skin == other._skin;
    case Case::Slider:
        return _slider == other._slider;
    }
    return false;
}

namespace SeenItems {

StoredValue<OrderedSet<std::string>> Create() {
    return PrefVal::StringSet(PREF_KEY, {});
}

void SetAsSeen(const StoredValue<OrderedSet<std::string>>& seenItems, const CharacterEditorItemId& id) {
    const RxRef<OrderedSet<std::string>>& set = seenItems.rx();
    const std::string key = id.ToPrefStr();
    // Returning early spares the copy of the set and a `setValue` that would change nothing.
    if (set.value().contains(key)) {
        return;
    }
    // The set is grown as a copy and handed over through `setValue`, so the change goes through
    // the reactive value.
    OrderedSet<std::string> grown = set.value();
    grown.insert(key);
    set.setValue(std::move(grown));
}

bool IsNew(const OrderedSet<std::string>& seenItems, const CharacterEditorItemId& id) {
    return !seenItems.contains(id.ToPrefStr());
}

// Marks the given items as already seen when nothing is stored, so that only items added later
// show as new. One stored key is enough to skip it: with {a} stored and ids a, b and c, both b and
// c stay new.
void SeedIfEmpty(const StoredValue<OrderedSet<std::string>>& seenItems, std::span<const CharacterEditorItemId> ids) {
    const RxRef<OrderedSet<std::string>>& set = seenItems.rx();
    if (!set.value().empty()) {
        return;
    }
    OrderedSet<std::string> keys;
    for (const CharacterEditorItemId& id : ids) {
        keys.insert(id.ToPrefStr());
    }
    // Logged before `keys` is moved away. Ids with equal keys count once, so the number can be
    // lower than `ids.size()`.
    Log::Debug(format("seenItemsPrefs initialized with {} items", keys.size()));
    set.setValue(std::move(keys));
}

} // namespace SeenItems

} // namespace dv::game
