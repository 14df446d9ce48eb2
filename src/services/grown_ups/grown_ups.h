#pragma once

#include "core/reactive/rx_ref.h"
#include "kit/components/instance_component.h"

namespace dv::engine {
class UiRect;
}

namespace dv::services {

class BackEntity;
enum class SocialButtonLink;
class GuiImageBasedTweenDock;
class IKidLock;

struct GrownUpData {
    std::string CacheVersion;
    std::string GrownUpStuff;
};

/// The panel for parents, which slides in from the right once the gate is passed. It shows the resource
/// "GrownUpsContent".
class GrownUps final : public InstanceComponent<GrownUps> {
public:
    static void describe(TypeBuilder<GrownUps>& type);

    void Init(Handle<IKidLock> gate) { kidLock = gate; }

    /// Asks the gate first.
    void Open();
    void ShowDialog(bool value);
    void OnBack();

    void FacebookLike() const;
    void WebsiteOpen() const;
    void InstagramLike() const;

    /// Makes the scrolling content as high as what it holds, while that is being laid out.
    Routine RescaleMethod();
    /// True until the panel has slid all the way out.
    RxVal<bool> dialogEnabled() const { return _dialogEnabled; }

    Handle<IKidLock> kidLock;

private:
    void RegisterInstance() override;
    void onStart() override;
    void wireLinkButtons();
    /// The page that a button of that kind opens: the authored address, or else the setting's. Empty for none.
    std::string addressOf(SocialButtonLink link) const;
    void showOnlyLinksWithAnAddress();
    void onSlidOut();

    /// Each stands in for its setting, unless it is empty.
    std::string m_WebsiteLink;
    std::string m_FaceBookLink;
    std::string m_InstagramLink;
    Handle<UiRect> m_Panel;
    Handle<UiRect> m_SlideContent;

    RxRef<bool> _dialogEnabled{false};
    std::shared_ptr<BackEntity> m_Back;
};

/// The main screen's way to the grown-ups section.
class GrownUpsIcon final : public InstanceComponent<GrownUpsIcon> {
public:
    static void describe(TypeBuilder<GrownUpsIcon>& type);

    void OpenGrownUps();

private:
    void RegisterInstance() override;

    std::vector<Handle<GuiImageBasedTweenDock>> _dock;
    /// The x of its docks, which leaves room for the privacy button.
    float _introPrivacyXOffset = 145;
};

} // namespace dv::services
