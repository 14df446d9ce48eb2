/*
 * Builds the privacy block for the end of a page: a box whose text unfolds, and the seals, all
 * depending on one address setting. PrivoPrivacySection::Instantiate leads the way: with that
 * address empty it hides the block, and otherwise it initializes the box, then the seals, and then
 * connects the caller's callback to the box's toggles. Clicks on a seal or on a link in the text
 * both end in openLinkBehindGate. The text is filtered while it is translated, so links with an
 * empty address are gone before the base class gets it.
 */
#include "services/privacy/privacy_section.h"

#include "core/types/type_builder.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"
#include "engine/loop/waits.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "kit/buttons/ui_button.h"
#include "kit/links/rich_text_links.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "services/parental_gate/kid_lock.h"
#include "services/settings/links.h"
#include "services/settings/settings.h"

namespace dv::services {
namespace {

// The settings hold for the whole run.
bool sealHasAddress() {
    return !settings().text(LinkSettings::PRIVACY_SEAL).empty();
}

} // namespace

void PrivoSeal::describe(TypeBuilder<PrivoSeal>& type) {
    type.base<Component>();
    type.field("_button", &PrivoSeal::_button).notNull();
}

PrivoSeal::Init::Init(PrivoSeal& backing, Handle<IKidLock> kidLock) {
    // Without the certifier's page the seal would ask a grown-up to solve the gate and then open nothing, so it is not
    // shown at all.
    if (!sealHasAddress()) {
        backing.sceneObject().setActive(false);
        return;
    }
    backing._button->onClick().Subscribe(AsDisposableTracker(backing), [kidLock] {
        openLinkBehindGate(*kidLock, settings().text(LinkSettings::PRIVACY_SEAL));
    });
}

PopupPageBoxGroupSimpleInit::PopupPageBoxGroupSimpleInit(PopupPageBoxGroupSimple& backing, Handle<IKidLock> kidLock)
    : _backing(backing), kidLock(kidLock) {
    _toggleClicks = backing._button->onClick().Subscribe(AsDisposableTracker(backing),
                                                         [self = Handle(this)] { self->ChangeVisibility().forget(); });
    // Set directly and not through ChangeVisibility, so the starting state sends no visibility
    // event.
    SetNewState(false);
}

void PopupPageBoxGroupSimpleInit::SetNewState(bool isTextExpanded) {
    _backing->_showHideRoot->sceneObject().setActive(isTextExpanded);
    _backing->_regularSymbol->setActive(!isTextExpanded);
    _backing->_expandedSymbol->setActive(isTextExpanded);
}

// The state is read after the wait, from the root's own active flag, so there is no second copy to
// keep in step. Two clicks before the next frame flip it twice and leave it as it was.
Task<> PopupPageBoxGroupSimpleInit::ChangeVisibility() {
    co_await nextFrame(Phase::Input, _backing->lifetime());
    SetNewState(!_backing->_showHideRoot->sceneObject().isActiveSelf());
    // Sent once the new state is set, so a subscriber finds the box already unfolded or collapsed.
    _visibilityChanged.Push({});
    // The first toggle adds the link handler and later ones reuse it. Without this check each
    // toggle would add and subscribe another.
    if (_maybeLinkHandler.isEmpty()) {
        Label& text = *_backing->_expandableText;
        text.setTouchTarget(true);
        _maybeLinkHandler = text.sceneObject().addComponent<RichTextLinkHandler>();
        AsDisposableTracker(text).Track(_maybeLinkHandler->onLinkClicked().Subscribe(
            [self = Handle(this)](const std::string& id) { self->OnLinkClicked(id); }));
    }
}

// An id that the library does not know gives None and is ignored here, although the text filter
// leaves such a link in place.
void PopupPageBoxGroupSimpleInit::OnLinkClicked(const std::string& id) {
    // A link whose address the build was not given asks nobody to solve the gate for nothing.
    if (const Option<std::string> address = LinksLibrary::GetLinkFromLinkId(id); address && !address->empty()) {
        openLinkBehindGate(*kidLock, *address);
    }
}

void PrivoSectionText::describe(TypeBuilder<PrivoSectionText>& type) {
    type.base<LocalizedText>();
}

// Each pass handles the first link of the remaining text and moves the finished part to `kept`. If
// the address of x is empty, `A<br><link="x">B</link>C` becomes `AC`: the link goes with its label
// B and the break before it.
std::string PrivoSectionText::WithoutLinksLeadingNowhere(std::string_view text) {
    constexpr std::string_view OPEN = "<link=";
    constexpr std::string_view CLOSE = "</link>";
    constexpr std::string_view BREAK = "<br>";
    std::string kept;
    for (;;) {
        const std::size_t open = text.find(OPEN);
        // A failed search gives npos, and a search that starts at npos fails too, so the one test
        // of `close` covers all three.
        const std::size_t tagEnd = text.find('>', open);
        const std::size_t close = text.find(CLOSE, tagEnd);
        if (close == std::string_view::npos) {
            break;
        }
        std::string_view id = text.substr(open + OPEN.size(), tagEnd - open - OPEN.size());
        // The id may stand in quotes or without them. The size test keeps a lone quote from
        // counting as both the opening and the closing one.
        if (id.size() >= 2 && id.front() == '"' && id.back() == '"') {
            id = id.substr(1, id.size() - 2);
        }
        std::size_t end = close + CLOSE.size();
        // Only a known id with an empty address is dropped. An unknown id gives None, and its link
        // stays.
        if (const Option<std::string> address = LinksLibrary::GetLinkFromLinkId(std::string(id));
            address && address->empty()) {
            std::string_view before = text.substr(0, open);
            // At most one break goes with the link, so that lines which stood on both sides of it
            // remain apart: `A<br>`, link, `<br>C` becomes `A<br>C`.
            if (before.ends_with(BREAK)) {
                before.remove_suffix(BREAK.size());
            } else if (text.substr(end).starts_with(BREAK)) {
                end += BREAK.size();
            }
            kept += before;
        } else {
            kept += text.substr(0, end);
        }
        text.remove_prefix(end);
    }
    kept += text;
    return kept;
}

void PrivoSectionText::Translate_Internal(const std::string& text) {
    LocalizedText::Translate_Internal(WithoutLinksLeadingNowhere(text));
}

void PopupPageBoxGroupSimple::describe(TypeBuilder<PopupPageBoxGroupSimple>& type) {
    type.base<Component>();
    type.field("_showHideRoot", &PopupPageBoxGroupSimple::_showHideRoot).notNull();
    type.field("_expandableText", &PopupPageBoxGroupSimple::_expandableText).notNull();
    type.field("_regularSymbol", &PopupPageBoxGroupSimple::_regularSymbol).notNull();
    type.field("_expandedSymbol", &PopupPageBoxGroupSimple::_expandedSymbol).notNull();
    type.field("_button", &PopupPageBoxGroupSimple::_button).notNull();
}

// The box owns the result, and a further call replaces it, so a reference from an earlier call
// must not be used after that.
PopupPageBoxGroupSimpleInit& PopupPageBoxGroupSimple::Initialize(const Handle<IKidLock>& kidLock) {
    _init = makeOwned<Init>(*this, kidLock);
    return *_init;
}

void PrivoPrivacySection::describe(TypeBuilder<PrivoPrivacySection>& type) {
    type.base<Component>();
    type.field("_privoBoxGroup", &PrivoPrivacySection::_privoBoxGroup).notNull();
    type.field("_seals", &PrivoPrivacySection::_seals).notNull();
}

PrivoPrivacySection::Init PrivoPrivacySection::Instantiate(Transform& container, const Handle<IKidLock>& kidLock,
                                                           std::function<void()> onVisibilityChanged) {
    const PrivoPrivacySection& section =
        instantiate(*assets().loadResource<PrivoPrivacySection>("Privo section"), {.parent = &container.sceneObject()});
    // Returned on both paths. For a hidden section its tracker holds no subscription, and the
    // callback is never called.
    const Init init;
    if (!sealHasAddress()) {
        section.sceneObject().setActive(false);
        return init;
    }
    const PopupPageBoxGroupSimple::Init& box = section._privoBoxGroup->Initialize(kidLock);
    for (const Handle<PrivoSeal>& seal : section._seals) {
        // The temporary may go at once, since the click subscription is tracked by the seal
        // itself.
        PrivoSeal::Init{*seal, kidLock};
    }
    // Only this subscription goes into the caller's tracker, so disposing the result ends the
    // callback while the box still toggles.
    box.visibilityChanged().Subscribe(init.tracker, std::move(onVisibilityChanged));
    return init;
}

} // namespace dv::services
