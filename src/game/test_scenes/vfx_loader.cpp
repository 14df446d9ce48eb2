/*
 * Builds a demo page of effects and drives it with toggles. On wake, each category gets a button
 * and a hidden page, and each of its effects gets a button and hidden copies of its templates. A
 * toggle's change runs through onToggled, which hides the previous selection, handles the sound,
 * stores the new selection and shows its objects. Categories and effects share that path but keep
 * separate selections; a change of the effect selection also rewrites the two labels. A separate
 * level bar shows its segments by value.
 */
#include "game/test_scenes/vfx_loader.h"

#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "engine/assets/instantiate.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_players.h"
#include "game/location/game_controller.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/surfaces/surface.h"
#include "kit/scheduling/scene_object_tracker.h"

namespace dv::game {
namespace {

/// The location's common arguments, once every object of it exists.
Option<CommonArgs> locationCommonArgs() {
    // None until the location is initialised and its arguments are there too, so callers ask again
    // each time they need them.
    const Option<Handle<GameControllerInit>> location = GameControllerInit::initializedFtr().value();
    if (!location || !*location) {
        return None;
    }
    const Option<CommonArgs> args = (*location)->commonArgsFtr().value();
    return args && *args ? args : None;
}

// Asked without Inactive::Include, unlike the other child searches here, so a holder that is
// switched off does not count.
bool hasActiveHolder(const SceneObject& object) {
    return object.componentInChildren<InteractableObjectHolder>() != nullptr;
}

} // namespace

void AudioData::describe(TypeBuilder<AudioData>& type) {
    type.field("_audioContainer", &AudioData::_audioContainer).notNull();
    type.field("_loop", &AudioData::_loop);
}

void VFXContainerSO::describe(TypeBuilder<VFXContainerSO>& type) {
    type.field("_maybeAudioData", &VFXContainerSO::_maybeAudioData);
    type.field("_objectsToSpawn", &VFXContainerSO::_objectsToSpawn).notNull();
}

void VFXCategorySO::describe(TypeBuilder<VFXCategorySO>& type) {
    type.field("_vfxContainers", &VFXCategorySO::_vfxContainers).notNull();
}

void VFXLoader::describe(TypeBuilder<VFXLoader>& type) {
    type.base<Component>();
    type.field("_path", &VFXLoader::_path);
    type.field("_audioTrackerBehaviour", &VFXLoader::_audioTrackerBehaviour).notNull();
    type.field("_gameController", &VFXLoader::_gameController);
    type.field("_surfaceForwarder", &VFXLoader::_surfaceForwarder);
    type.field("_categoryButtonTemplate", &VFXLoader::_categoryButtonTemplate).notNull();
    type.field("_containerHolderTemplate", &VFXLoader::_containerHolderTemplate).notNull();
    type.field("_containerButtonTemplate", &VFXLoader::_containerButtonTemplate).notNull();
    type.field("_categoryContent", &VFXLoader::_categoryContent).notNull();
    type.field("_containerContent", &VFXLoader::_containerContent).notNull();
    type.field("_vfxCategories", &VFXLoader::_vfxCategories).notNull();
    type.field("_pathText", &VFXLoader::_pathText).notNull();
    type.field("_objectsText", &VFXLoader::_objectsText).notNull();
}

void VFXLoader::onWake() {
    for (const Handle<VFXCategorySO>& category : _vfxCategories) {
        createCategory(*category);
    }
    _previousContainer.Subscribe(AsDisposableTracker(*this),
                                 [this](const Option<VFXSelection>& value) { onContainerSelected(value); });
}

// The page starts hidden and is the one object of the category's button, so switching that button
// on shows the page with its effect buttons. A category has no sound of its own, hence None.
void VFXLoader::createCategory(const VFXCategorySO& category) {
    SceneObject& holder = instantiate(*_containerHolderTemplate, {.parent = &_containerContent->sceneObject()});
    holder.setActive(false);
    holder.setName(category.name());
    SceneObject& button = instantiate(*_categoryButtonTemplate, {.parent = &_categoryContent->sceneObject()});
    button.setName(category.name());
    setupButton(button, category.name(), None, _previousCategory, {Handle(&holder)});
    for (const Handle<VFXContainerSO>& container : category.vfxContainers()) {
        createContainer(*container, holder);
    }
}

// The copies are made once, before any button is pressed; later toggles only switch them on and
// off.
void VFXLoader::createContainer(const VFXContainerSO& container, SceneObject& holder) {
    std::vector<Handle<SceneObject>> objects;
    for (const Handle<SceneObject>& original : container.objectsToSpawn()) {
        SceneObject& made = instantiate(*original, {.position = Vector3()});
        if (const auto* own = made.component<InteractableObjectHolder>()) {
            const SortingData& sorting = own->GetDefaultSortingData();
            // Moves the copy so that its collision centre, not its pivot, lies at the origin, at
            // its own depth. With an offset of (1, 2, 0) and a depth of 3, a copy at (0, 0, 0)
            // goes to (-1, -2, 3).
            made.transform().setPosition(made.transform().position() - sorting.localCollisionCenterOffset() +
                                         Vector3(0, 0, sorting.depth()));
        } else {
            objects.emplace_back(&made);
            made.setActive(false);
        }
        // Each copy is its own object, so that the registry never takes two for one.
        for (InteractableObjectHolder* inner : made.componentsInChildren<InteractableObjectHolder>(Inactive::Include)) {
            inner->sceneObject().setActive(false);
            inner->setStaticSceneObjectId(NewGuid());
            objects.emplace_back(&inner->sceneObject());
        }
    }
    SceneObject& button = instantiate(*_containerButtonTemplate, {.parent = &holder});
    button.setName(container.name());
    setupButton(button, container.name(), container.maybeAudioData(), _previousContainer, std::move(objects));
}

void VFXLoader::setupButton(SceneObject& button, const std::string& name, const Option<AudioData>& sound,
                            const RxRef<Option<VFXSelection>>& selection, std::vector<Handle<SceneObject>> objects) {
    // Inactive children are searched too, since the page that an effect button sits on is hidden
    // while the button is being set up.
    if (Label* label = button.componentInChildren<Label>(Inactive::Include)) {
        label->setText(name);
    }
    Toggle* toggle = button.componentInChildren<Toggle>(Inactive::Include);
    if (!toggle) {
        return;
    }
    toggle->onChanged().Subscribe(AsDisposableTracker(*this),
                                  [this, toggle = Handle(toggle), name, sound, selection, objects = std::move(objects)](
                                      bool on) { onToggled(on, toggle, name, sound, selection, objects); });
}

// With effect A shown and B pressed, A's toggle goes off, which runs A's handler, stops its sound
// and clears the selection; only then does B start its sound, become the selection and show its
// objects. Both sounds go through the same audio tracker, so stopping A after starting B would cut
// off the new sound.
void VFXLoader::onToggled(bool on, const Handle<Toggle>& toggle, const std::string& name,
                          const Option<AudioData>& sound, const RxRef<Option<VFXSelection>>& selection,
                          const std::vector<Handle<SceneObject>>& objects) {
    // Switching the previous one off runs its own handler, which replaces the selection: work on a copy.
    if (const Option<VFXSelection> previous = selection.value()) {
        if (previous->toggle && previous->toggle != toggle) {
            ToggleState(false, previous->objects, *previous->toggle);
        } else {
            // Reached when the selection belongs to this very toggle, or its toggle is gone: there
            // is no other toggle to switch off, only objects to hide.
            ShowObjects(false, previous->objects);
        }
    }
    if (!on) {
        // Whatever was shown is hidden now, so nothing stays selected; only the sound needs the location.
        ShowObjects(false, objects);
        // Read again, since the copy above may be out of date. If another toggle is the selection
        // by now, its sound and its entry are left alone.
        const Option<VFXSelection> current = selection.value();
        if (current && current->toggle == toggle) {
            if (const Option<CommonArgs> args = locationCommonArgs(); args && _audioTrackerBehaviour) {
                _audioTrackerBehaviour->Stop((*args)->audioManager());
            }
            selection.setValue(None);
        }
        return;
    }
    if (sound) {
        play(*sound);
    }
    // The selection goes first: onContainerSelected hides what still lies on the surface, and run
    // after the objects were shown it could hide some of them again.
    selection.setValue(VFXSelection{.objects = objects, .toggle = toggle, .name = name});
    ToggleState(true, objects, *toggle);
}

void VFXLoader::play(const AudioData& sound) const {
    if (!_gameController || !_audioTrackerBehaviour || !sound.audioContainer()) {
        return;
    }
    if (const Option<CommonArgs> args = locationCommonArgs()) {
        const AudioContainer& container = *sound.audioContainer();
        _audioTrackerBehaviour->Play(container, (*args)->audioManager(), sound.loop());
    }
}

void VFXLoader::ShowObjects(bool on, std::span<const Handle<SceneObject>> objects) {
    for (const Handle<SceneObject>& object : objects) {
        if (!object) {
            continue;
        }
        object->setActive(on);
        if (on) {
            if (UiRect* rect = object->component<UiRect>()) {
                rebuildLayout(*rect);
            }
        }
        // The particle handling is for objects without an active holder. The check comes after
        // setActive, so it sees the state just set.
        if (hasActiveHolder(*object)) {
            continue;
        }
        // Inactive systems are included and their own objects switched, so a system that is off
        // inside its template still plays.
        for (ParticleSystem* particles : object->componentsInChildren<ParticleSystem>(Inactive::Include)) {
            particles->sceneObject().setActive(on);
            if (on) {
                particles->emission().enabled = true;
                particles->emission().delay = 0;
                particles->play(false);
            } else {
                particles->stop(false);
            }
        }
    }
}

// The objects come first because setOn can run the toggle's own handler, which then finds them
// already in their new state.
void VFXLoader::ToggleState(bool on, std::span<const Handle<SceneObject>> objects, Toggle& toggle) {
    ShowObjects(on, objects);
    toggle.setOn(on);
}

void VFXLoader::onContainerSelected(const Option<VFXSelection>& container) {
    if (_surfaceForwarder) {
        if (const Handle<Surface> surface = _surfaceForwarder->GetProperty()) {
            for (const Handle<InteractableObjectBaseInit>& lying : surface->snappedObjects()) {
                if (lying && lying->sceneObject().isActiveSelf()) {
                    lying->sceneObject().setActive(false);
                }
            }
        }
    }
    // The effect is looked up inside the selected category, so the same effect name in two
    // differently named categories does not clash. Among equal names the first match wins.
    const Option<VFXSelection> category = _previousCategory.value();
    if (category && container) {
        for (const Handle<VFXCategorySO>& categoryAsset : _vfxCategories) {
            if (!categoryAsset || categoryAsset->name() != category->name) {
                continue;
            }
            for (const Handle<VFXContainerSO>& containerAsset : categoryAsset->vfxContainers()) {
                if (!containerAsset || containerAsset->name() != container->name) {
                    continue;
                }
                std::string names;
                // With category "Magic", effect "Sparks" and templates "Glow" and "Dust", the
                // labels read "Templates: Glow, Dust" and "Path: Magic/Sparks".
                for (const Handle<SceneObject>& original : containerAsset->objectsToSpawn()) {
                    names += (names.empty() ? "" : ", ") + (original ? original->name() : std::string());
                }
                _objectsText->setText("Templates: " + names);
                _pathText->setText("Path: " + category->name + "/" + container->name);
                return;
            }
        }
    }
    _objectsText->setText("Templates: ");
    _pathText->setText("Path: ");
}

void RobotMusicBar::describe(TypeBuilder<RobotMusicBar>& type) {
    type.base<Component>();
    type.field("_childSprites", &RobotMusicBar::_childSprites).notNull();
    type.field("m_Value", &RobotMusicBar::m_Value);
}

bool RobotMusicBar::IsShown(int index, int count, float value) {
    return value >= static_cast<float>(index) / static_cast<float>(count);
}

// A null segment is skipped but still counts, so the thresholds of the others do not shift. With
// an empty list the loop does not run, and nothing is divided by zero.
void RobotMusicBar::onUpdate() {
    const int count = static_cast<int>(_childSprites.size());
    for (int i = 0; i < count; ++i) {
        if (const Handle<SpriteRenderer>& sprite = _childSprites[static_cast<std::size_t>(i)]) {
            sprite->setEnabled(IsShown(i, count, m_Value));
        }
    }
}

} // namespace dv::game
