#pragma once

#include "core/reactive/subject.h"
#include "engine/scene/component.h"

namespace dv::engine {
class Button;
}

namespace dv::services {

enum class SocialButtonLink { Facebook, Website, Instagram };

/// Marks a button of the grown-ups section as the way to one of the maker's pages.
class SocialButton final : public Component {
public:
    static void describe(TypeBuilder<SocialButton>& type);

    SocialButtonLink Link() const { return link; }
    /// The button's clicks, while this component is enabled.
    const Observable<Unit>& OnButtonClick() const { return _clicked; }
    void OnButtonClickInvoke() { _clicked.Push({}); }

private:
    void onEnable() override;
    void onDisable() override { _whileEnabled.Dispose(); }

    SocialButtonLink link = SocialButtonLink::Facebook;
    Handle<Button> button;
    Subject2<Unit> _clicked;
    DisposableTracker _whileEnabled;
};

} // namespace dv::services
