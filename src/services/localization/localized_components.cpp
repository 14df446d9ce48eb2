/*
 * Keeps texts and pictures in the current language. A component joins the roll when it is
 * attached, and the language manager calls Translate on the roll's members after a change. Both
 * kinds remember the language they last wrote, so that a repeated call writes nothing, and
 * ReTranslate clears that memory to force a write. A text also has to take its key from its object
 * before the first translation overwrites it.
 */
#include "services/localization/localized_components.h"

#include "core/types/type_builder.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "kit/scheduling/async.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "services/localization/language_manager.h"
#include "services/localization/localized_string.h"
#include "services/screen_elements/component_roll.h"

namespace dv::services {
namespace {

// A label takes precedence over a mesh, and an object with neither gives an empty text.
std::string textOn(const SceneObject& object) {
    if (const Label* label = object.component<Label>()) {
        return label->text();
    }
    const TextMesh* mesh = object.component<TextMesh>();
    return mesh ? mesh->text() : std::string();
}

} // namespace

void LocalizedComponent::onAttached() {
    ComponentRoll<LocalizedComponent>::join(*this);
}

void LocalizedText::describe(TypeBuilder<LocalizedText>& type) {
    type.base<Component>();
    type.field("_excludeFromValidation", &LocalizedText::_excludeFromValidation);
}

Option<std::string> LocalizedText::TranslateStatic(const std::string& key, Language& language) {
    language = Language::Other;
    const Handle<LanguageManager> manager = LanguageManager::Instance();
    // Without a manager `language` stays at Other. Otherwise GetTextValue sets it to the language
    // that it tried last.
    return manager ? Some(manager->GetTextValue(key, language)) : Option<std::string>();
}

void LocalizedText::Initialize() {
    // Only the first call reads the key. Later the object shows a translation, which would be
    // mistaken for one.
    if (!std::exchange(_isInitialized, true)) {
        m_TextKey = GetKey();
    }
}

std::string LocalizedText::GetKey() {
    m_Text = sceneObject().component<Label>();
    // The mesh is sought only if there is no label, which matches the order in which textOn reads
    // them.
    if (!m_Text) {
        m_TextMesh = sceneObject().component<TextMesh>();
    }
    return textOn(sceneObject());
}

void LocalizedText::Translate() {
    if (tryTranslate()) {
        return;
    }
    // One retry waits at a time, and it leaves the component's tracker as the next takes its place: each call kept
    // there would stay for as long as the text does.
    const ITracker tracker = AsDisposableTracker(*this);
    tracker.Untrack(_retry);
    _retry.Dispose();
    _retry = ASync::NextFrame([self = Handle(this)] {
        // The component may be gone by the next frame, so the handle is tested first.
        if (self) {
            self->tryTranslate();
        }
    });
    tracker.Track(_retry);
}

bool LocalizedText::tryTranslate() {
    Language found{};
    const Option<std::string> text = TranslateStatic(m_TextKey, found);
    // Compares the language in which the text was found, not the one that was asked for. If a key
    // has only an English text, going from French to German finds English both times, and the
    // label is left alone.
    if (text && found != m_CurLanguage) {
        Translate_Internal(*text);
        m_CurLanguage = found;
    }
    // True also when nothing had to be written, so that Translate plans a retry only for want of a
    // manager.
    return text.isSome();
}

void LocalizedText::ReTranslate() {
    Initialize();
    // Makes tryTranslate write even if the language is the same as before, which a new key needs.
    // It still holds for a retry in the next frame.
    m_CurLanguage = Language::Unknown;
    Translate();
}

void LocalizedText::ReTranslateWithKey(const std::string& key) {
    // Has to run before the key is set. ReTranslate calls it again, and a first call there would
    // replace the given key with the text on the object.
    Initialize();
    m_TextKey = key;
    ReTranslate();
}

void LocalizedText::ReTranslateWithKey(const LocalizedString& key) {
    ReTranslateWithKey(key.unsafe_notTraslaatedString());
}

void LocalizedText::Translate_Internal(const std::string& text) {
    if (m_Text) {
        m_Text->setText(text);
    }
    if (m_TextMesh) {
        m_TextMesh->setText(text);
    }
}

ValidationErrors LocalizedText::Validate() const {
    if (_excludeFromValidation) {
        return {};
    }
    // Until Initialize has run, the key is still the text on the object. After that only the
    // stored key can be checked.
    return LocalizedString(_isInitialized ? m_TextKey : textOn(sceneObject())).Validate();
}

void SpriteAndLanguage::describe(TypeBuilder<SpriteAndLanguage>& type) {
    type.field("m_Language", &SpriteAndLanguage::m_Language);
    type.field("m_Sprite", &SpriteAndLanguage::m_Sprite);
}

void LocalizedSprite::describe(TypeBuilder<LocalizedSprite>& type) {
    type.base<Component>();
    type.field("m_Sprites", &LocalizedSprite::m_Sprites);
}

void LocalizedSprite::onStart() {
    m_Image = sceneObject().component<UiImage>();
    m_SpriteRenderer = sceneObject().component<SpriteRenderer>();
    // If Translate ran before the two handles were found, it noted the language without writing
    // anywhere. A plain Translate would then do nothing, so the note is cleared as well.
    ReTranslate();
}

Handle<Sprite> LocalizedSprite::GetSprite(Language language) const {
    if (m_Sprites.empty()) {
        return {};
    }
    // Of two pairs for one language the earlier is taken. With pairs for English and French, in
    // that order, German gets the English sprite.
    const auto match = std::ranges::find(m_Sprites, language, &SpriteAndLanguage::m_Language);
    return (match == m_Sprites.end() ? m_Sprites.front() : *match).m_Sprite;
}

void LocalizedSprite::Translate() {
    const Handle<LanguageManager> manager = LanguageManager::Instance();
    // Unlike a text, a picture plans no retry. Without a manager it stays as it is until the next
    // call.
    if (manager && manager->GetLanguage() != m_CurLanguage) {
        Translate_Internal(GetSprite(manager->GetLanguage()));
        m_CurLanguage = manager->GetLanguage();
    }
}

void LocalizedSprite::ReTranslate() {
    m_CurLanguage = Language::Unknown;
    Translate();
}

void LocalizedSprite::Translate_Internal(const Handle<Sprite>& sprite) {
    if (m_Image) {
        m_Image->setSprite(sprite);
        // An empty sprite is still set, but it has no size for the image to take.
        if (sprite) {
            m_Image->useNativeSize();
        }
    }
    if (m_SpriteRenderer) {
        m_SpriteRenderer->setSprite(sprite);
    }
}

} // namespace dv::services
