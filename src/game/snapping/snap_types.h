#pragma once

// What may snap where. A snapper and a holder each list descriptors; a snap joins one of either side into a pair.
// The descriptors themselves are in default_snap_types.h and character_snap_types.h.

#include "game/snapping/size_restriction.h"
#include "services/bundles/asset_marker.h"

#include <span>

namespace dv::game {

class CharacterHolderType;
class CharacterSnapperType;
class DefaultHolderType;
class DefaultSnapperType;
class IAnimation;

/// One way for things to fit together: a cup on a saucer, a coat on a hook.
class SnapType final : public AssetMarkerTypeWithAssetId<SnapType> {
public:
    static void describe(TypeBuilder<SnapType>& type);

    /// What is snapped this way keeps later arrivals on the same holder off its place.
    bool isCutoutType() const { return _isCutoutType; }

private:
    bool _isCutoutType = false;
};

/// One way for a character to sit, lie or hold.
class CharacterSnapType final : public AssetMarkerTypeWithAssetId<CharacterSnapType> {};

/// Which point of an object comes to rest on the holder's point.
enum class SnapOffset { TransformCenter = 0, BottomOffset = 1, CenterOffset = 2 };

/// One way in which an object offers to snap.
class ISnapperSnapType : public Object {
public:
    static void describe(TypeBuilder<ISnapperSnapType>& type);

    /// Empty for a character's descriptor.
    virtual Handle<SnapType> defaultSnapType() const { return {}; }
    virtual std::string AsString() const = 0;
    std::string debugName() const override { return AsString(); }

    /// The only collider through which it works; empty for any.
    const Handle<TriggerForwarder>& specificTriggerForwarder() const { return _specificTriggerForwarder; }
    /// The point to snap by in place of the snapper's own; usually empty.
    const Handle<Transform>& snapPointOverride() const { return _snapPointOverride; }
    void setSnapPointOverride(Handle<Transform> point) { _snapPointOverride = point; }

private:
    Handle<Transform> _snapPointOverride;
    Handle<TriggerForwarder> _specificTriggerForwarder;
};

/// One way in which a holder takes objects. What is left empty here is as the holder says.
class IHolderSnapType : public Object {
public:
    static void describe(TypeBuilder<IHolderSnapType>& type);

    virtual std::string AsString() const = 0;
    std::string debugName() const override { return AsString(); }
    /// Do both name the same snap type, in the same family?
    virtual bool hasSameKeyAs(const IHolderSnapType& other) const = 0;
    /// Does an object that is snapped through `other` count as one of this type?
    virtual bool counts(const IHolderSnapType& other) const { return hasSameKeyAs(other); }

    const Handle<TriggerForwarder>& specificTriggerForwarder() const { return _specificTriggerForwarder; }
    const Handle<Transform>& customHolderSnapParent() const { return _customHolderSnapParent; }
    Option<SnapOffset> snapOffsetOverride() const { return _snapOffsetOverride; }
    const Handle<IAnimation>& customSnapAnimation() const { return _customSnapAnimation.handle(); }
    SizeRestriction* customSizeRestriction() { return _customSizeRestriction ? &*_customSizeRestriction : nullptr; }
    Option<std::uint32_t> customSimultaneouslySnappedLimit() const { return _customSimultaneouslySnappedLimit; }
    /// A dragged object that has one of these among its types is not taken this way.
    std::span<const Handle<SnapType>> customSnapTypesBlacklist() const { return _customSnapTypesBlacklist; }

protected:
    Handle<TriggerForwarder> _specificTriggerForwarder;
    Handle<Transform> _customHolderSnapParent;
    Option<SnapOffset> _snapOffsetOverride;
    Owned<IAnimation> _customSnapAnimation;
    Option<SizeRestriction> _customSizeRestriction;
    Option<std::uint32_t> _customSimultaneouslySnappedLimit;
    std::vector<Handle<SnapType>> _customSnapTypesBlacklist;
};

/// Descriptors by their snap type, in the order of their list. In a character table the empty key is the generic one.
template <class Descriptor>
using DefaultTypeTable = OrderedMap<Handle<SnapType>, Handle<Descriptor>>;
template <class Descriptor>
using CharacterTypeTable = OrderedMap<Handle<CharacterSnapType>, Handle<Descriptor>>;

struct SnapperTypeTables {
    DefaultTypeTable<DefaultSnapperType> defaultTypes;
    CharacterTypeTable<CharacterSnapperType> characterTypes;
};

struct HolderTypeTables {
    DefaultTypeTable<DefaultHolderType> defaultTypes;
    CharacterTypeTable<CharacterHolderType> characterTypes;
};

struct DefaultSnapPair {
    DefaultSnapperType& snapper;
    DefaultHolderType& holder;
};

struct CharacterSnapPair {
    CharacterSnapperType& snapperType;
    CharacterHolderType& holderType;
};

/// The two descriptors through which a snapper and a holder fit, and what they say together. A small value, which
/// stays readable when a descriptor has been removed or its object destroyed.
class IResolvedSnapTypePair {
public:
    IResolvedSnapTypePair(DefaultSnapPair pair);
    IResolvedSnapTypePair(CharacterSnapPair pair);

    Option<DefaultSnapPair> asDefault() const;
    Option<CharacterSnapPair> asCharacter() const;
    ISnapperSnapType& iSnapperType() const { return *_snapperType; }
    IHolderSnapType& iHolderType() const { return *_holderType; }

    /// Empty for a character pair.
    Handle<SnapType> maybeDefaultSnapType() const { return _snapperType->defaultSnapType(); }
    SnapOffset snapOffset() const;
    Handle<Transform> snapPointOverride() const { return _snapperType->snapPointOverride(); }
    Handle<Transform> customHolderSnapParent() const { return _holderType->customHolderSnapParent(); }
    Handle<IAnimation> customSnapAnimation() const { return _holderType->customSnapAnimation(); }
    SizeRestriction* customSizeRestriction() const { return _holderType->customSizeRestriction(); }

    std::string ToString() const;
    bool operator==(const IResolvedSnapTypePair& other) const;

private:
    Pin<ISnapperSnapType> _snapperType;
    Pin<IHolderSnapType> _holderType;
    bool _isCharacterPair;
};

/// The validator's complaint about a list that names one snap type twice.
CustomError duplicatedSnapTypeError(const Handle<Asset>& snapType);

/// The two colliders through which a holder and a snapper touch.
struct SnapContact {
    Handle<TriggerForwarder> holderSide;
    Handle<TriggerForwarder> snapperSide;
};

/// With a contact, a descriptor that names a collider matches only through that one.
namespace SnapTypes {

/// Default types win over character types, and among them the holder's order decides. A holder with a generic
/// character type is matched through no other character type.
Option<IResolvedSnapTypePair> TryInteractSnapTypes(const HolderTypeTables& holder, const SnapperTypeTables& snapper,
                                                   const Option<SnapContact>& checkForTriggerForwarders = None);
Option<IResolvedSnapTypePair> TryInteractSnapTypes(const ICustomSnapperHolder& holder, const ICustomSnapper& snapper,
                                                   const Option<SnapContact>& checkForTriggerForwarders = None);

/// Any two character descriptors match, whatever their types.
Option<IResolvedSnapTypePair> IsSnapperMatched(ISnapperSnapType& snapperType, IHolderSnapType& holderType,
                                               const Option<SnapContact>& checkForTriggerForwarders = None);

} // namespace SnapTypes

} // namespace dv::game
