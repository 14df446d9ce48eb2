#pragma once

#include "core/async/task.h"
#include "core/reactive/subject.h"
#include "engine/scene/component.h"
#include "services/localization/localized_components.h"

namespace dv::engine {
class Button;
class Label;
} // namespace dv::engine

namespace dv::kit {
class RichTextLinkHandler;
class UIButton;
} // namespace dv::kit

namespace dv::services {

class IKidLock;
class PopupPageBoxGroupSimple;

/// A button that leads, through the parental gate, to the page that the setting "PrivacySealLink" names. Without that
/// address it is not shown.
class PrivoSeal final : public Component {
public:
    /// Makes the seal work for as long as its object lives. It need not be kept.
    struct Init {
        Init(PrivoSeal& backing, Handle<IKidLock> kidLock);
    };

    static void describe(TypeBuilder<PrivoSeal>& type);

private:
    Handle<UIButton> _button;
};

class PopupPageBoxGroupSimpleInit final : public Object {
public:
    /// It starts collapsed.
    PopupPageBoxGroupSimpleInit(PopupPageBoxGroupSimple& backing, Handle<IKidLock> kidLock);

    /// After every toggle.
    const Observable<Unit>& visibilityChanged() const { return _visibilityChanged; }

    void SetNewState(bool isTextExpanded);
    /// Toggles at the start of the next frame.
    Task<> ChangeVisibility();
    void OnLinkClicked(const std::string& id);
    /// The button toggles no more.
    void Delete() { _toggleClicks.Dispose(); }

private:
    Handle<PopupPageBoxGroupSimple> _backing;
    Subject2<Unit> _visibilityChanged;
    Handle<IKidLock> kidLock;
    Handle<RichTextLinkHandler> _maybeLinkHandler;
    Subscription _toggleClicks;
};

/// A box whose text unfolds. The links in the text are those of the `LinksLibrary`, behind the parental gate.
class PopupPageBoxGroupSimple final : public Component {
public:
    using Init = PopupPageBoxGroupSimpleInit;

    static void describe(TypeBuilder<PopupPageBoxGroupSimple>& type);

    Init& Initialize(const Handle<IKidLock>& kidLock);

private:
    friend Init;

    Handle<Transform> _showHideRoot;
    Handle<Label> _expandableText;
    Handle<SceneObject> _regularSymbol;
    Handle<SceneObject> _expandedSymbol;
    Handle<Button> _button;
    Owned<Init> _init;
};

/// The text of the box about the seal: translated as any label is, but without the links whose address the build was
/// not given, since those would look like links and lead nowhere.
class PrivoSectionText final : public LocalizedText {
public:
    static void describe(TypeBuilder<PrivoSectionText>& type);

    /// `text` less each link that leads nowhere, with the line break that set it apart.
    static std::string WithoutLinksLeadingNowhere(std::string_view text);

protected:
    void Translate_Internal(const std::string& text) override;
};

/// The block at the end of the privacy-policy page: such a box, and seals. It speaks of the seal, and without the
/// seal's address it is not shown either.
class PrivoPrivacySection final : public Component {
public:
    struct Init {
        /// Ends the calls of `onVisibilityChanged`.
        void Dispose() const { tracker.Dispose(); }

        DisposableTracker tracker;
    };

    static void describe(TypeBuilder<PrivoPrivacySection>& type);

    /// From the resource "Privo section". The caller disposes the result.
    static Init Instantiate(Transform& container, const Handle<IKidLock>& kidLock,
                            std::function<void()> onVisibilityChanged);

private:
    Handle<PopupPageBoxGroupSimple> _privoBoxGroup;
    std::vector<Handle<PrivoSeal>> _seals;
};

} // namespace dv::services
