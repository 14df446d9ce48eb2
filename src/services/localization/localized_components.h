#pragma once

#include "core/reactive/subscription.h"
#include "core/validation/validation.h"
#include "engine/scene/component.h"
#include "services/localization/language.h"

namespace dv::engine {
class Label;
class Sprite;
class SpriteRenderer;
class TextMesh;
class UiImage;
} // namespace dv::engine

namespace dv::services {

class LocalizedString;

/// Shows something in the current language, and is told when that changes.
class LocalizedComponent : public Component {
public:
    virtual void Translate() = 0;

private:
    void onAttached() final;
};

/// Translates the `Label` or `TextMesh` of its object. The text that was authored there is the key.
class LocalizedText : public LocalizedComponent, public ICustomValidation {
public:
    static void describe(TypeBuilder<LocalizedText>& type);

    /// None while there is no language manager.
    static Option<std::string> TranslateStatic(const std::string& key, Language& language);

    /// Takes the key, the first time it is called.
    void Initialize();
    /// Finds the label, and gives the text that it has now.
    std::string GetKey();

    /// Writes only if the text's language has changed. Without a manager it tries once more, in the next frame.
    void Translate() override;
    void ReTranslate();
    void ReTranslateWithKey(const std::string& key);
    void ReTranslateWithKey(const LocalizedString& key);

    ValidationErrors Validate() const override;

protected:
    void onWake() override { ReTranslate(); }
    virtual void Translate_Internal(const std::string& text);

private:
    /// False without a manager.
    bool tryTranslate();

    bool _excludeFromValidation = false;

    bool _isInitialized = false;
    std::string m_TextKey;
    Language m_CurLanguage = Language::Unknown;
    Handle<Label> m_Text;
    Handle<TextMesh> m_TextMesh;
    /// The latest call's try in the next frame, while there is no manager.
    Disposable _retry;
};

struct SpriteAndLanguage {
    static void describe(TypeBuilder<SpriteAndLanguage>& type);

    Language m_Language = Language::English;
    Handle<Sprite> m_Sprite;
};

/// Swaps the picture of its object's `UiImage` or `SpriteRenderer` by language. The first pair serves all the rest.
class LocalizedSprite : public LocalizedComponent {
public:
    static void describe(TypeBuilder<LocalizedSprite>& type);

    void AddLanguage(Language language, Handle<Sprite> sprite) { m_Sprites.push_back({language, sprite}); }
    /// Empty if there are no pairs.
    Handle<Sprite> GetSprite(Language language) const;

    void Translate() override;
    void ReTranslate();

protected:
    virtual void Translate_Internal(const Handle<Sprite>& sprite);

private:
    void onEnable() override { Translate(); }
    void onStart() override;

    std::vector<SpriteAndLanguage> m_Sprites;

    Language m_CurLanguage = Language::Unknown;
    Handle<UiImage> m_Image;
    Handle<SpriteRenderer> m_SpriteRenderer;
};

} // namespace dv::services
