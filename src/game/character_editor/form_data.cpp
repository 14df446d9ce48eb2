/*
 * Binds the data of the editor's forms, categories and item previews to named fields, and works
 * out the answers that take more than reading one field. A form may inherit from other forms, so
 * its categories and click boxes are gathered by walking that graph. A guard ends the walk where
 * it would go round in a circle, and `Validate` reports such a circle as a setup error. The
 * gathered lists hold pointers into the forms and own nothing. The previews build their attachment
 * whitelist from their own entries and from the skins and templates they refer to.
 */
#include "game/character_editor/form_data.h"

#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "game/character_editor/item_groups.h"
#include "game/character_editor/window.h"
#include "game/clothing/clothes_settings.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/skin_assets.h"
#include "game/figures/skin_templates.h"
#include "game/figures/sprite_replacement.h"

namespace dv::game {

void CharacterEditorFormData::ClickOnCharacterVisualData::describe(TypeBuilder<ClickOnCharacterVisualData>& type) {
    using Self = ClickOnCharacterVisualData;
    type.field("_transformNameToCenter", &Self::_transformNameToCenter);
    type.field("_conditions", &Self::_conditions).notNull();
    type.field("_useOrLogic", &Self::_useOrLogic);
    type.field("_offset", &Self::_offset);
    type.field("_boxSize", &Self::_boxSize);
    type.field("_target", &Self::_target).notNull();
}

void CharacterEditorFormData::SubGroupFilter::describe(TypeBuilder<SubGroupFilter>& type) {
    type.field("_mustHaveSubGroup", &SubGroupFilter::_mustHaveSubGroup);
}

bool CharacterEditorFormData::SubGroupFilter::Passes(
    const Option<Handle<TovoSpineAnimationSkinPartsSubGroup>>& assetSubGroup) const {
    // A plain equality test: there is no branch that lets everything through when the filter has
    // no subgroup set.
    return _mustHaveSubGroup == assetSubGroup;
}

void CharacterEditorFormData::SubCategoryData::describe(TypeBuilder<SubCategoryData>& type) {
    using Self = SubCategoryData;
    type.field("_label", &Self::_label);
    type.field("_analyticsName", &Self::_analyticsName);
    type.field("_hideInCharacterEditor", &Self::_hideInCharacterEditor);
    type.field("_icon", &Self::_icon);
    type.field("_iconSelected", &Self::_iconSelected);
    // A row must hold at least one item, so both counts, for phone and tablet layouts alike, are
    // marked as nonzero.
    type.field("_showItemsPerRow", &Self::_showItemsPerRow).nonZero();
    type.field("_showItemsPerRowForTablet", &Self::_showItemsPerRowForTablet).nonZero();
    type.field("_variablesChangeWhenActivated", &Self::_variablesChangeWhenActivated);
    type.field("_groupFilter", &Self::_groupFilter).notNull();
}

// Defaulted here, below the includes, so that the types of the members are complete where
// construction, moving and destruction are generated.
CharacterEditorFormData::SubCategoryData::SubCategoryData() = default;
CharacterEditorFormData::SubCategoryData::SubCategoryData(SubCategoryData&&) noexcept = default;
CharacterEditorFormData::SubCategoryData&
CharacterEditorFormData::SubCategoryData::operator=(SubCategoryData&&) noexcept = default;
CharacterEditorFormData::SubCategoryData::~SubCategoryData() = default;

void CharacterEditorFormData::CategoryData::describe(TypeBuilder<CategoryData>& type) {
    using Self = CategoryData;
    type.field("_label", &Self::_label);
    type.field("_hideInCharacterEditor", &Self::_hideInCharacterEditor);
    type.field("_icon", &Self::_icon);
    type.field("_iconSelected", &Self::_iconSelected);
    type.field("_designType", &Self::_designType);
    type.field("_subCategories", &Self::_subCategories);
}

void CharacterEditorFormData::describe(TypeBuilder<CharacterEditorFormData>& type) {
    using Self = CharacterEditorFormData;
    type.field("_characterTemplateMesh", &Self::_characterTemplateMesh);
    type.field("_animationControllerMain", &Self::_animationControllerMain);
    type.field("_animationControllerScreenshots", &Self::_animationControllerScreenshots);
    type.field("_hideInCharacterEditor", &Self::_hideInCharacterEditor);
    type.field("_inheritCategoriesFrom", &Self::_inheritCategoriesFrom).notNull();
    type.field("_formSubstitutions", &Self::_formSubstitutions);
    type.field("_clickOnCharacterVisualData", &Self::_clickOnCharacterVisualData);
    type.field("_categories", &Self::_categories);
}

CharacterEditorFormData::CharacterEditorFormData() = default;
CharacterEditorFormData::~CharacterEditorFormData() = default;

// Starts from an empty list on each call and keeps no result, so a caller that needs the boxes
// often should hold on to them.
CharacterEditorFormData::ClickBoxes CharacterEditorFormData::clickOnCharacterVisualData() const {
    ClickBoxes boxes;
    appendClickBoxes(boxes);
    return boxes;
}

// A form's own boxes come before the inherited ones: if A inherits B and C, the order is A, B, C.
// A caller that takes the first match thus prefers the form's own box. `appendCategories` uses the
// opposite order.
void CharacterEditorFormData::appendClickBoxes(ClickBoxes& boxes) const {
    // `visit` has to be a named local: it lives until the method returns and so covers the
    // recursion below. If A inherits B and B inherits A, the walk takes A's boxes, then B's, and
    // is refused when it enters A again. Without it the recursion would not end.
    const auto visit = _collectingClickBoxes.enter(*this);
    if (!visit) {
        return;
    }
    for (const ClickOnCharacterVisualData& box : _clickOnCharacterVisualData) {
        // Points at the element inside the form's own list, so the result is valid only while the
        // form lives and that list is not changed.
        boxes.push_back(&box);
    }
    for (const Handle<CharacterEditorFormData>& form : _inheritCategoriesFrom) {
        // The field is described as not null, but an empty reference is still skipped, so one gap
        // doesn't cost the boxes of the other forms.
        if (form) {
            form->appendClickBoxes(boxes);
        }
    }
}

CharacterEditorFormData::Categories CharacterEditorFormData::CreateCategoriesArray() const {
    Categories categories;
    appendCategories(categories);
    return categories;
}

// Inherited categories come first, in the order of the references, and the form's own follow. A
// form with category X that inherits P with 1 and 2, and Q with 3, gives 1, 2, 3, X. Changing the
// order of the two loops changes the order of the result.
void CharacterEditorFormData::appendCategories(Categories& categories) const {
    // A guard separate from the one for click boxes, so the two walks don't block each other.
    const auto visit = _collectingCategories.enter(*this);
    if (!visit) {
        return;
    }
    for (const Handle<CharacterEditorFormData>& form : _inheritCategoriesFrom) {
        if (form) {
            form->appendCategories(categories);
        }
    }
    for (const CategoryData& category : _categories) {
        categories.push_back(&category);
    }
}

// Looks for a circle anywhere along the inherited forms, not just one that leads back here: if
// this form inherits B and B inherits itself, this form gets the error too. An empty list means
// that no circle was found.
ValidationErrors CharacterEditorFormData::Validate() const {
    // Depth first along the inherited forms; a form met again on its own path closes a circle.
    std::vector<const CharacterEditorFormData*> path;
    // A `std::function`, because the lambda has to call itself by name, which a lambda held in
    // `auto` can't do through a capture.
    const std::function<bool(const CharacterEditorFormData&)> closesCircle = [&](const CharacterEditorFormData& form) {
        if (std::ranges::find(path, &form) != path.end()) {
            return true;
        }
        path.push_back(&form);
        // Stops at the first circle found and passes over empty references.
        const bool found = std::ranges::any_of(
            form._inheritCategoriesFrom, [&](const auto& inherited) { return inherited && closesCircle(*inherited); });
        // Taken off again whatever the result, so `path` holds just the forms between the start
        // and the current one. This is what allows a shared ancestor: if A inherits B and C, and
        // both inherit D, then D has left the path before C is visited, and no circle is reported.
        path.pop_back();
        return found;
    };
    if (closesCircle(*this)) {
        return {
            {format("Character form `{}` inherits categories from itself.", name()), ErrorCategory::Critical_BadSetup}};
    }
    return {};
}

void CharacterEditorFormDataWithCharacterRef::describe(TypeBuilder<CharacterEditorFormDataWithCharacterRef>& type) {
    using Self = CharacterEditorFormDataWithCharacterRef;
    type.field("_characterTemplateMesh", &Self::_characterTemplateMesh);
    type.field("_defaultCharacterSaveData", &Self::_defaultCharacterSaveData);
    type.field("_formRef", &Self::_formRef);
}

// Parses the text anew on each call. Failure is logged and comes back as a null pointer, not as an
// exception, so the caller must check the result.
std::shared_ptr<const CharacterSaveData>
CharacterEditorFormDataWithCharacterRef::parseDefaultCharacterSaveData() const {
    try {
        const Json json = Json::parse(_defaultCharacterSaveData);
        if (!json.isObject()) {
            // Read as a record, a list or a number would pass as a character with nothing set.
            throw std::runtime_error("A character's record is a JSON object, not " + _defaultCharacterSaveData);
        }
        // Inside the try as well, so a record that is valid JSON but can't be read also ends as
        // null.
        return CharacterSaveData::ReadFromJObject(json);
    } catch (const std::exception&) {
        Log::Error("Failed to parse default character save data! See next exception.");
        // `std::current_exception` gives the exception only while the handler runs, so this has to
        // stay within the catch block.
        Log::Exception(std::current_exception());
        return nullptr;
    }
}

void ItemPreviewUsingIconData::describe(TypeBuilder<ItemPreviewUsingIconData>& type) {
    type.field("_icon", &ItemPreviewUsingIconData::_icon);
}

void ItemPreviewUsingIconAndLabelData::describe(TypeBuilder<ItemPreviewUsingIconAndLabelData>& type) {
    using Self = ItemPreviewUsingIconAndLabelData;
    type.field("_icon", &Self::_icon);
    type.field("_iconSelected", &Self::_iconSelected);
    type.field("_iconOverlay", &Self::_iconOverlay);
    type.field("_label", &Self::_label);
}

void ItemPreviewUsingSpineRig::describe(TypeBuilder<ItemPreviewUsingSpineRig>& type) {
    using Self = ItemPreviewUsingSpineRig;
    type.field("_previewItemVariablesChange", &Self::_previewItemVariablesChange);
    type.field("_previewItemZoom", &Self::_previewItemZoom);
    type.field("_previewItemPanning", &Self::_previewItemPanning);
    type.field("_flipX", &Self::_flipX);
    type.field("_addLocatorsFromAssetItself", &Self::_addLocatorsFromAssetItself);
    type.field("_groupBlacklist", &Self::_groupBlacklist).notNull();
    type.field("_showAttachmentsWhitelist", &Self::_showAttachmentsWhitelist);
    type.field("_showAttachmentsWhitelistCopyFrom", &Self::_showAttachmentsWhitelistCopyFrom).notNull();
    type.field("_showAttachmentsWhitelistCopyFromTemplates", &Self::_showAttachmentsWhitelistCopyFromTemplates)
        .notNull();
    type.field("_materialOverrides", &Self::_materialOverrides);
}

// Joins three sources in order: the preview's own locators, those of the listed skins, and those
// of each template entry. It works on a copy, so the stored whitelist doesn't grow. Repeats are
// kept: a locator that is listed here and also found in a skin appears twice.
std::vector<AttachmentLocator>
ItemPreviewUsingSpineRig::GetShowAttachmentsWhitelist(ITemplatesCache& templatesCache) const {
    std::vector<AttachmentLocator> locators = _showAttachmentsWhitelist;
    for (const auto& skin : _showAttachmentsWhitelistCopyFrom) {
        if (skin) {
            std::ranges::copy(skin->GetAllLocators(templatesCache), std::back_inserter(locators));
        }
    }
    for (const auto& templates : _showAttachmentsWhitelistCopyFromTemplates) {
        if (templates) {
            for (const auto& [name, entries] : templates->allTemplates()) {
                for (const auto& entry : entries) {
                    locators.push_back(entry->locator());
                }
            }
        }
    }
    return locators;
}

void ItemPreviewUsingSpineRigPannedData::describe(TypeBuilder<ItemPreviewUsingSpineRigPannedData>& type) {
    // Brings in the fields of the shared base; without this line the zoom, the panning and the
    // whitelists would not be described for this type.
    type.base<ItemPreviewUsingSpineRig>();
    type.field("_transformNameToCenterItemPreview",
               &ItemPreviewUsingSpineRigPannedData::_transformNameToCenterItemPreview);
}

void ItemPreviewUsingSpineRigCenteredData::describe(TypeBuilder<ItemPreviewUsingSpineRigCenteredData>& type) {
    // This kind adds no field of its own and differs from the panned one in having no transform to
    // name.
    type.base<ItemPreviewUsingSpineRig>();
}

// Unlike `GetShowAttachmentsWhitelist`, this changes the stored whitelist and leaves out repeats.
// With [a] stored and a skin that gives a, b, b, the list becomes [a, b], and a second call with
// the same skin adds nothing. The search covers the growing list, so repeats within the skin are
// caught too.
void ItemPreviewUsingSpineRigCenteredData::editor_addLocatorsFrom(const TovoSpineAnimationSkinAssetBase& skin) {
    for (const AttachmentLocator& locator : skin.GetAllLocators(NoOpTemplatesCache::instance())) {
        if (std::ranges::find(_showAttachmentsWhitelist, locator) == _showAttachmentsWhitelist.end()) {
            _showAttachmentsWhitelist.push_back(locator);
        }
    }
}

// The clothes settings hold the forms that the editor offers; only this folder knows what a form is.
ClothesSettings::ClothesSettings() = default;
// Destroying the settings destroys the forms they hold, which needs the complete form type.
ClothesSettings::~ClothesSettings() = default;

void describeCharacterForms(TypeBuilder<ClothesSettings>& type) {
    // The quoted name is the one the data is bound under and need not equal the member's: here
    // `_characterForms` fills `characterForms`. Renaming the member is harmless, but changing the
    // text would bind the field under another name.
    type.field("_characterForms", &ClothesSettings::characterForms);
    type.field("_characterEditorUITemplate", &ClothesSettings::characterEditorUITemplate);
}

} // namespace dv::game
