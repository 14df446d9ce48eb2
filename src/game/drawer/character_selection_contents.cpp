#include "game/culling/object_culling_manager.h"
#include "game/dragging/draggable_interface.h"
#include "game/drawer/character_selection.h"
#include "game/drawer/drawer_settings.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/saving/spawning.h"
#include "game/snapping/visit.h"
#include "game/sorting/sorting_event_handler.h"
#include "game/sorting/sorting_helpers.h"
#include "kit/scheduling/async.h"

namespace dv::game {

using Init = InteractableObjectBaseInit;

void CharacterSelectionInit::bindContents() {
    _args.sortingEventHandler->onPickUp.Subscribe(
        _tracker, [this](const SortingEventHandler::PickUp& pickUp) { RemoveItem(*pickUp.first, false); });
    _strip->surfaceCollider->landings().Subscribe(_tracker, [this](const Handle<Init>& object) { onLand(*object); });

    // Contacts are counted, since an object has several colliders and the drawer has two.
    _strip->triggerCollider->onTrigger()
        .Join(_strip->surfaceCollider->onTrigger())
        .Subscribe(_tracker, [this](const CharacterSelectionTriggers::Contact& contact) {
            _contacts[contact.object] += contact.entered ? 1 : -1;
            std::erase_if(_contacts, [](const auto& entry) { return !entry.first || entry.second <= 0; });
        });
}

void CharacterSelectionInit::onLand(Init& object) {
    const Handle<Init> landing(object);
    if (!_recursionPrevention.insert(landing).second) {
        return Log::Error(
            format("Recursion prevention triggered for {} in CharacterSelection.Init.onLand", object.objectId()),
            &object);
    }
    const std::shared_ptr<void> untilReturn(nullptr, [&](void*) { _recursionPrevention.erase(landing); });
    if (_editorTab && _editorTabSelectedRx.value() && CanBePlacedIntoCharacterSelection(object) &&
        _editorTab->HandleItemDropIntoThisTab(object)) {
        _pickedUpObjectsIndices.erase(landing);
        _args.state.characterSelectionChanged.Push();
        return;
    }
    landIn(*_selectedTabRx.value(), object);
}

void CharacterSelectionInit::landIn(DrawerTab& tab, Init& object) {
    if (CanBePlacedIntoCharacterSelection(object)) {
        const auto hover = _pickedUpObjectsIndices.extract(Handle<Init>(object));
        tab.HandleItemDropIntoThisTab(object, hover ? Some(hover.mapped()) : None);
        _args.state.characterSelectionChanged.Push();
    }
}

void CharacterSelectionInit::TakeIntoRegularTab(Init& object) {
    if (const Handle<DrawerTab> tab = regularTabForPuttingAway()) {
        landIn(*tab, object);
    } else {
        Log::Error(format("CharacterSelection: there is no tab to put `{}` in.", object.debugName()), &object);
    }
}

Handle<DrawerTab> CharacterSelectionInit::regularTabForPuttingAway() const {
    // The tab of edited characters would destroy what it is given. While it is shown, the regular tab that was shown
    // before it is still the selected one of the regular tabs, and that keeps what it is given.
    const Handle<DrawerTab> selected = _selectedTabRx.value();
    return selected ? selected : (_tabs.empty() ? Handle<DrawerTab>() : _tabs.front().handle());
}

Handle<DrawerTab> CharacterSelectionInit::tabWith(const TabId& id) const {
    const auto found = std::ranges::find_if(_tabs, [&](const auto& tab) { return tab->data().id == id._id; });
    return found == _tabs.end() ? Handle<DrawerTab>() : found->handle();
}

Option<std::string> CharacterSelectionInit::analyticsNameOf(const TabId& tabId) const {
    const Handle<DrawerTab> tab = tabWith(tabId);
    return tab ? Some(tab->data().analyticsName) : None;
}

void CharacterSelectionInit::takeOut(DrawerTab& tab, Init& root) const {
    tab.RemoveObject(root);
    root.initParameters().objectCullingManager->RegisterAllObjectsOnItRecursively(root);
    _args.state.characterSelectionChanged.Push();
}

void CharacterSelectionInit::handleHousePartsInside() {
    std::vector<Handle<Init>> parts;
    for (const Owned<DrawerTab>& tab : _tabs) {
        for (const DrawerItem& item : tab->items()) {
            if (item.root && BelongsToItsHouse(*item.root)) {
                parts.push_back(item.root);
            }
        }
    }
    if (parts.empty() || !_commonArgs) {
        return;
    }
    // Taken out, a part of a house would stay wherever it was let go, as no drawer takes it back: in a house with the
    // room editor, which lays out such parts, it goes back to the editor's catalogue, from which the child places
    // another; anywhere else it waits in the drawer until the child comes to such a house. A lift that this house
    // takes back as its own has left the drawer by now.
    for (const Handle<Init>& part : parts) {
        if (const auto draggable = part->GetProperty<IDraggable>()) {
            draggable->SetBlockedState(HOUSE_PART_WAITS, true);
        }
    }
    // A waiting part has no place in the row.
    showSelectedItems();
    if (!_commonArgs->initParameters->roomEditorStateForThisLocation) {
        return;
    }
    // Once the load is over, and not while every object is still being set up.
    _tracker.Track(kit::ASync::AfterXFrames(1, [this, parts] {
        const Handle<ObjectResolver> resolver = _commonArgs ? _commonArgs->resolver : Handle<ObjectResolver>();
        for (const Handle<Init>& part : parts) {
            const Option<ItemPositionRuntime> place = part ? part->maybeSpecialLocationRx().value() : None;
            if (!resolver || !place || !place->AsLocationInTab()) {
                continue;
            }
            Log::Info(format(HOUSE_PART_GIVEN_BACK, part->sceneObject().name()));
            RemoveItem(*part, true);
            Spawning::Destroy(*part, *resolver, Spawning::DeletePurpose::ForceDestroy, 0);
        }
    }));
}

bool CharacterSelectionInit::RemoveItem(Init& init, bool isImmediately) {
    const Option<ItemPositionRuntime> place = init.maybeSpecialLocationRx().value();
    if (!place) {
        return false;
    }
    if (const auto inTab = place->AsLocationInTab()) {
        if (const Handle<DrawerTab> tab = tabWith(inTab->tabId)) {
            takeOut(*tab, init);
            if (!isImmediately) {
                tab->DoScalingTween(false, init);
            }
        }
    } else if (place->isNestedItem() && !_tabs.empty()) {
        // Its root goes out and in again, so that its item no longer lists what has left it.
        const auto putBack = RemoveRootItem(init);
        _tabs.front()->DoScalingTween(false, init);
        putBack();
    }
    return true;
}

std::function<void()> CharacterSelectionInit::RemoveRootItem(Init& nestedItem) {
    for (const Owned<DrawerTab>& tab : _tabs) {
        if (const Option<std::size_t> index = tab->indexOfItemWith(nestedItem)) {
            const DrawerItem item = tab->items()[*index];
            takeOut(*tab, *item.root);
            return [tab = tab.handle(), index, item] {
                if (tab && item.root) {
                    tab->AddObject(*item.root, index, item.localPosTargetX);
                }
            };
        }
    }
    return [] {};
}

std::vector<IObjectDrawer::Item> CharacterSelectionInit::AllItemsInside() const {
    std::vector<Item> all;
    for (const Owned<DrawerTab>& tab : _tabs) {
        for (const DrawerItem& item : tab->items()) {
            // What a bin in the drawer has swallowed is saved with it, to come out with it in any location.
            RunActionOnThisAndAllSnappedObjectsRecursive(*item.root, AlsoIntoKeptObjects([&](Init& object) {
                all.push_back({object});
                return VisitResult::Continue;
            }));
        }
    }
    return all;
}

float CharacterSelectionInit::SortItself(float zSoFar) const {
    if (_tabs.empty() || !(_isOpen.value() || _itemsVisibleRx.value())) {
        return zSoFar;
    }
    try {
        if (_editorTab && _editorTabSelectedRx.value()) {
            std::vector<ISortable*> things;
            for (const ICharacterEditorTabData::View& view : _editorTab->views()) {
                things.insert(things.end(), view.thingsToSort.begin(), view.thingsToSort.end());
            }
            return SortingHelpers::SortObjectsV2(things, zSoFar, SortingType::Index, nullptr, 0,
                                                 _commonArgs ? _commonArgs->resolver.get() : nullptr);
        }
        return SortingHelpers::SortObjectsV2(
            _selectedTabRx.value()->items(), [](const DrawerItem& item) -> ISortable* { return &*item.root; }, zSoFar,
            SortingType::Index, nullptr, 0, _commonArgs ? _commonArgs->resolver.get() : nullptr);
    } catch (const std::exception&) {
        Log::Error("Error while sorting objects in CharacterSelection`. See next exception.");
        Log::Exception(std::current_exception());
        return zSoFar;
    }
}

} // namespace dv::game
