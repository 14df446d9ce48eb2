#pragma once

// What the character editor offers for one kind of character: a tree of categories, sub-categories and item groups.
// The groups themselves are in item_groups.h.

#include "core/collections/serializable_dictionary.h"
#include "core/values/percentage.h"
#include "game/character_editor/forward.h"
#include "game/characters/character_variables.h"
#include "game/characters/variables_change.h"
#include "game/figures/conditions.h"
#include "game/figures/locators.h"

namespace dv::game {

/// How a category button and the selected items of its lists look.
enum class CategoryButtonDesignType { Design1 = 0, Design2 = 1 };

/// A character's clothing supports and body parts by the group of their body part.
using ActiveClothing =
    OrderedMap<Handle<TovoSpineAnimationSkinPartsGroup>, Handle<ClothingSupport>, ByAssetName, ByAssetName>;
using ActiveBodyParts =
    OrderedMap<Handle<TovoSpineAnimationSkinPartsGroup>, Handle<BodyPart>, ByAssetName, ByAssetName>;

/// The colour choice of a body-part group's palette, for garments that the randomizer puts on.
using GetCachedColorPalette = std::function<TovoAnimationColorsPaletteIndex(
    const Handle<TovoSpineAnimationSkinPartsGroup>& group, const Handle<TovoAnimationColorsPalette>& palette)>;

/// One kind of character in the character editor: the template that it edits, its controllers, and what can be
/// changed on it. A form may take over the categories of others.
class CharacterEditorFormData final : public Asset, public ICustomValidation {
public:
    /// An area of the shown character that opens the category of a body-part group when it is touched.
    class ClickOnCharacterVisualData {
    public:
        static void describe(TypeBuilder<ClickOnCharacterVisualData>& type);

        ClickOnCharacterVisualData() = default;
        ClickOnCharacterVisualData(ClickOnCharacterVisualData&&) noexcept = default;
        ClickOnCharacterVisualData& operator=(ClickOnCharacterVisualData&&) noexcept = default;

        const TovoSpineAnimationSkeletonUtilityBone& transformNameToCenter() const { return _transformNameToCenter; }
        TovoSpineConditions::ConditionList conditions() const { return _conditions; }
        bool useOrLogic() const { return _useOrLogic; }
        Vector2 offset() const { return _offset; }
        Vector2 boxSize() const { return _boxSize; }
        const Handle<TovoSpineAnimationSkinPartsGroup>& target() const { return _target; }
        bool hasConditions() const { return !_conditions.empty(); }

    private:
        TovoSpineAnimationSkeletonUtilityBone _transformNameToCenter;
        std::vector<Owned<TovoSpineConditions::ICondition>> _conditions;
        bool _useOrLogic = false;
        Vector2 _offset{0, 0};
        Vector2 _boxSize{0, 0};
        Handle<TovoSpineAnimationSkinPartsGroup> _target;
    };

    /// Narrows a body-part group to one sub-group.
    class SubGroupFilter {
    public:
        static void describe(TypeBuilder<SubGroupFilter>& type);

        SubGroupFilter() = default;
        explicit SubGroupFilter(Option<Handle<TovoSpineAnimationSkinPartsSubGroup>> mustHaveSubGroup)
            : _mustHaveSubGroup(std::move(mustHaveSubGroup)) {}

        const Option<Handle<TovoSpineAnimationSkinPartsSubGroup>>& mustHaveSubGroup() const {
            return _mustHaveSubGroup;
        }
        /// The asset's own sub-group is exactly this one: so without one, only assets without a sub-group pass.
        bool Passes(const Option<Handle<TovoSpineAnimationSkinPartsSubGroup>>& assetSubGroup) const;

    private:
        Option<Handle<TovoSpineAnimationSkinPartsSubGroup>> _mustHaveSubGroup;
    };

    /// A page of item lists, with its groups of items in order.
    class SubCategoryData {
    public:
        static void describe(TypeBuilder<SubCategoryData>& type);

        SubCategoryData();
        SubCategoryData(SubCategoryData&&) noexcept;
        SubCategoryData& operator=(SubCategoryData&&) noexcept;
        ~SubCategoryData();

        const std::string& label() const { return _label; }
        /// The "tab" of the editor's analytics events.
        const std::string& analyticsName() const { return _analyticsName; }
        bool hideInCharacterEditor() const { return _hideInCharacterEditor; }
        const Handle<Sprite>& icon() const { return _icon; }
        const Handle<Sprite>& iconSelected() const { return _iconSelected; }
        /// Applied to the shown character while this page is open.
        const SpineCharacterVariablesChange& variablesChangeWhenActivated() const {
            return _variablesChangeWhenActivated;
        }
        std::span<const Owned<IItemsToShow>> groupFilter() const { return _groupFilter; }
        int ItemsPerRow(bool isTablet) const { return isTablet ? _showItemsPerRowForTablet : _showItemsPerRow; }

    private:
        friend class CharacterEditorFormData;

        std::string _label;
        std::string _analyticsName;
        bool _hideInCharacterEditor = false;
        Handle<Sprite> _icon;
        Handle<Sprite> _iconSelected;
        int _showItemsPerRow = 3;
        int _showItemsPerRowForTablet = 3;
        SpineCharacterVariablesChange _variablesChangeWhenActivated;
        std::vector<Owned<IItemsToShow>> _groupFilter;
    };

    class CategoryData {
    public:
        static void describe(TypeBuilder<CategoryData>& type);

        CategoryData() = default;
        CategoryData(CategoryData&&) noexcept = default;
        CategoryData& operator=(CategoryData&&) noexcept = default;

        /// Also names it in the randomizer's messages.
        const std::string& label() const { return _label; }
        bool hideInCharacterEditor() const { return _hideInCharacterEditor; }
        const Handle<Sprite>& icon() const { return _icon; }
        const Handle<Sprite>& iconSelected() const { return _iconSelected; }
        CategoryButtonDesignType designType() const { return _designType; }
        std::span<const SubCategoryData> subCategories() const { return _subCategories; }

    private:
        friend class CharacterEditorFormData;

        std::string _label;
        bool _hideInCharacterEditor = false;
        Handle<Sprite> _icon;
        Handle<Sprite> _iconSelected;
        CategoryButtonDesignType _designType = CategoryButtonDesignType::Design1;
        std::vector<SubCategoryData> _subCategories;
    };

    using ClickBoxes = std::vector<const ClickOnCharacterVisualData*>;
    /// The categories stay owned by their forms.
    using Categories = std::vector<const CategoryData*>;

    static void describe(TypeBuilder<CharacterEditorFormData>& type);

    CharacterEditorFormData();
    ~CharacterEditorFormData() override;

    const SpineCharacterAddressableRef& characterTemplateMesh() const { return _characterTemplateMesh; }
    /// For the character that the editor shows.
    const Handle<TovoSpineAnimationControllerBase>& animationControllerMain() const { return _animationControllerMain; }
    /// For the characters that pictures of items are taken of.
    const Handle<TovoSpineAnimationControllerBase>& animationControllerScreenshots() const {
        return _animationControllerScreenshots;
    }
    /// Such a form is not offered to switch to.
    bool hideInCharacterEditor() const { return _hideInCharacterEditor; }
    void setHideInCharacterEditor(bool hide) { _hideInCharacterEditor = hide; }
    std::span<const Handle<CharacterEditorFormData>> inheritCategoriesFrom() const { return _inheritCategoriesFrom; }
    /// Consulted when a switch to another form is matched (item_groups.h).
    const SerializableDictionary<Handle<CharacterEditorFormData>, Handle<CharacterEditorFormData>>&
    formSubstitutions() const {
        return _formSubstitutions;
    }
    std::span<const CategoryData> categoriesThisOnly() const { return _categories; }

    /// Its own click boxes, then, for each inherited form in order, that one's.
    ClickBoxes clickOnCharacterVisualData() const;
    /// The categories of the inherited forms, each with its own inherited first, and then its own. A form inherited
    /// twice gives its categories twice. A form that inherits itself, by any path, is logged and not followed again.
    Categories CreateCategoriesArray() const;
    /// Nothing to do while the game runs.
    void SetDirtyForAllRelatedObjects() const {}

    /// Gives the character a random look of what this form offers (randomize.cpp).
    void Randomize(SpineCharacter& spineCharacterInstance, const ClothesCatalogue& clothesSettings,
                   const GetCachedColorPalette& getCachedColorPalette, const ActiveClothing& activeClothing,
                   const Object* logContext, ITemplatesCache& templatesCache) const;

    ValidationErrors Validate() const override;

private:
    void appendCategories(Categories& categories) const;
    void appendClickBoxes(ClickBoxes& boxes) const;

    SpineCharacterAddressableRef _characterTemplateMesh;
    Handle<TovoSpineAnimationControllerBase> _animationControllerMain;
    Handle<TovoSpineAnimationControllerBase> _animationControllerScreenshots;
    bool _hideInCharacterEditor = false;
    std::vector<Handle<CharacterEditorFormData>> _inheritCategoriesFrom;
    SerializableDictionary<Handle<CharacterEditorFormData>, Handle<CharacterEditorFormData>> _formSubstitutions;
    std::vector<ClickOnCharacterVisualData> _clickOnCharacterVisualData;
    std::vector<CategoryData> _categories;

    CycleGuard _collectingCategories;
    CycleGuard _collectingClickBoxes;
};

/// A character form with the template that it edits and the look that a new character of it starts with. The clothes
/// settings list them; the first is the form of every new character.
class CharacterEditorFormDataWithCharacterRef {
public:
    static void describe(TypeBuilder<CharacterEditorFormDataWithCharacterRef>& type);

    CharacterEditorFormDataWithCharacterRef() = default;
    explicit CharacterEditorFormDataWithCharacterRef(std::string defaultCharacterSaveData)
        : _defaultCharacterSaveData(std::move(defaultCharacterSaveData)) {}

    const SpineCharacterAddressableRef& characterTemplateMesh() const { return _characterTemplateMesh; }
    const BundleAssetRef<CharacterEditorFormData>& formRef() const { return _formRef; }
    /// The record of a new character; none, after two errors in the log, when the text is not one.
    std::shared_ptr<const CharacterSaveData> parseDefaultCharacterSaveData() const;

private:
    SpineCharacterAddressableRef _characterTemplateMesh;
    /// A character's record as JSON.
    std::string _defaultCharacterSaveData;
    BundleAssetRef<CharacterEditorFormData> _formRef;
};

/// How the buttons of one item group are pictured. The editor's screen turns one into the visual of an item button.
class ICharacterEditorFormItemPreview : public Object {
public:
    enum class Case { Icon = 0, IconAndLabel = 1, SpineRigPanned = 2, SpineRigCentered = 3 };

    virtual Case kind() const = 0;
};

class ItemPreviewUsingIconData final : public ICharacterEditorFormItemPreview {
public:
    static void describe(TypeBuilder<ItemPreviewUsingIconData>& type);

    Case kind() const override { return Case::Icon; }
    const Handle<Sprite>& icon() const { return _icon; }

private:
    Handle<Sprite> _icon;
};

class ItemPreviewUsingIconAndLabelData final : public ICharacterEditorFormItemPreview {
public:
    static void describe(TypeBuilder<ItemPreviewUsingIconAndLabelData>& type);

    Case kind() const override { return Case::IconAndLabel; }
    const Handle<Sprite>& icon() const { return _icon; }
    const Handle<Sprite>& iconSelected() const { return _iconSelected; }
    const Handle<Sprite>& iconOverlay() const { return _iconOverlay; }
    const std::string& label() const { return _label; }

private:
    Handle<Sprite> _icon;
    Handle<Sprite> _iconSelected;
    Handle<Sprite> _iconOverlay;
    std::string _label;
};

/// A picture of the rig with only the item's attachments shown.
class ItemPreviewUsingSpineRig : public ICharacterEditorFormItemPreview {
public:
    static void describe(TypeBuilder<ItemPreviewUsingSpineRig>& type);

    float previewItemZoom() const { return _previewItemZoom; }
    Vector2 previewItemPanning() const { return _previewItemPanning; }
    /// Put on the rig before the picture, and taken back after it.
    const SpineCharacterVariablesChange& previewItemVariablesChange() const { return _previewItemVariablesChange; }
    bool flipX() const { return _flipX; }
    bool addLocatorsFromAssetItself() const { return _addLocatorsFromAssetItself; }
    std::span<const Handle<TovoSpineAnimationSkinPartsGroup>> groupBlacklist() const { return _groupBlacklist; }
    const SerializableDictionary<AttachmentLocator, Handle<Material>>& materialOverrides() const {
        return _materialOverrides;
    }
    /// The listed ones, then those of the listed skins and of the listed templates, duplicates kept.
    std::vector<AttachmentLocator> GetShowAttachmentsWhitelist(ITemplatesCache& templatesCache) const;

protected:
    float _previewItemZoom = 1;
    Vector2 _previewItemPanning{0, 0};
    SpineCharacterVariablesChange _previewItemVariablesChange;
    bool _flipX = false;
    bool _addLocatorsFromAssetItself = false;
    std::vector<Handle<TovoSpineAnimationSkinPartsGroup>> _groupBlacklist;
    std::vector<AttachmentLocator> _showAttachmentsWhitelist;
    std::vector<Handle<TovoSpineAnimationSkinAssetBase>> _showAttachmentsWhitelistCopyFrom;
    std::vector<Handle<TovoSpineAnimationSkinTemplatesAsset>> _showAttachmentsWhitelistCopyFromTemplates;
    SerializableDictionary<AttachmentLocator, Handle<Material>> _materialOverrides;
};

/// Panned to a bone, if one is named.
class ItemPreviewUsingSpineRigPannedData final : public ItemPreviewUsingSpineRig {
public:
    static void describe(TypeBuilder<ItemPreviewUsingSpineRigPannedData>& type);

    Case kind() const override { return Case::SpineRigPanned; }
    const Option<TovoSpineAnimationSkeletonUtilityBone>& maybeTransformNameToCenterItemPreview() const {
        return _transformNameToCenterItemPreview;
    }

private:
    Option<TovoSpineAnimationSkeletonUtilityBone> _transformNameToCenterItemPreview;
};

/// Centred on what is shown.
class ItemPreviewUsingSpineRigCenteredData final : public ItemPreviewUsingSpineRig {
public:
    static void describe(TypeBuilder<ItemPreviewUsingSpineRigCenteredData>& type);

    Case kind() const override { return Case::SpineRigCentered; }

    /// An authoring aid: it reads as nothing, and setting a skin lists every attachment that the skin touches
    /// (its templates expanded afresh) after those already listed, leaving out the ones listed before.
    Option<Handle<TovoSpineAnimationSkinAssetBase>> editor_addLocatorsFrom() const { return None; }
    void editor_addLocatorsFrom(const TovoSpineAnimationSkinAssetBase& skin);
};

} // namespace dv::game
