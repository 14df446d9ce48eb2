/*
 * Runs a machine that prints an object into its own slot when tapped. A tap passes through
 * GetTouchResult to InvokeAction, which prints only while the slot is empty; SpawnNewObject then
 * makes an object from a random template, counts it, snaps it into the holder and runs the
 * configured after-print action. A change of the holder's contents drives the display, by way of
 * the subscription made in PostLoad. The save record carries the count and the holder's contents,
 * and restoring puts both back.
 */
#include "game/tickets/ticket_printer.h"

#include "core/json/json.h"
#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/text_mesh.h"
#include "game/clickables/clickable.h"
#include "game/objects/init_parameters.h"
#include "game/objects/touch_result.h"
#include "game/props/displays.h"
#include "game/saving/spawning.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapper_holder_save_data.h"
#include "game/snapping/snapping.h"
#include "game/states/object_state_controller.h"

namespace dv::game {

void AfterPrintingActionEmpty::describe(TypeBuilder<AfterPrintingActionEmpty>&) {}
void AfterPrintingSetNumber::describe(TypeBuilder<AfterPrintingSetNumber>&) {}

// Gets the full count, not the shortened value that SetMainNumber shows: the 107th ticket is given
// 107. An object without a DisplayedNumber is left as it is.
Task<> AfterPrintingSetNumber::Invoke(Handle<InteractableObjectBaseInit> spawnedObject, int number) {
    if (spawnedObject) {
        if (const auto displayed = spawnedObject->GetProperty<DisplayedNumber>()) {
            displayed->SetNumber(number);
        }
    }
    co_return;
}

void AfterPrintingSetNumberAndSetText::describe(TypeBuilder<AfterPrintingSetNumberAndSetText>& type) {
    type.field("_textMesh", &AfterPrintingSetNumberAndSetText::_textMesh).notNull();
}

Task<> AfterPrintingSetNumberAndSetText::Invoke(Handle<InteractableObjectBaseInit> spawnedObject, int number) {
    if (spawnedObject) {
        if (const auto displayed = spawnedObject->GetProperty<DisplayedNumber>()) {
            displayed->SetNumber(number);
        }
    }
    if (_textMesh) {
        _textMesh->setText(std::to_string(number));
    }
    co_return;
}

void AfterPrintingChangeText::describe(TypeBuilder<AfterPrintingChangeText>& type) {
    type.field("_textVariations", &AfterPrintingChangeText::_textVariations);
    type.field("_textMesh", &AfterPrintingChangeText::_textMesh).notNull();
    type.field("_delay", &AfterPrintingChangeText::_delay);
}

// Shows each text for the delay and ends with an empty one: three texts at a delay of 0.5 are gone
// after 1.5. The fields are copied first because the waits may outlast this action, and the text
// is checked anew after each wait in case it was destroyed.
Task<> AfterPrintingChangeText::Invoke(Handle<InteractableObjectBaseInit>, int) {
    const Handle<engine::TextMesh> text = _textMesh;
    const std::vector<std::string> variations = _textVariations;
    const float wait = _delay;
    for (const std::string& variation : variations) {
        if (text) {
            text->setText(variation);
        }
        co_await engine::delay(wait);
    }
    if (text) {
        text->setText("");
    }
}

void ObjectPrinter::describe(TypeBuilder<ObjectPrinter>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &ObjectPrinter::_properties).notNull();
    type.field("_ticketTemplate", &ObjectPrinter::_ticketTemplate).nonEmpty();
    type.field("_printerDisplayText", &ObjectPrinter::_printerDisplayText);
    type.field("_secondaryDisplayText", &ObjectPrinter::_secondaryDisplayText);
    type.field("_maybeDefaultDisplay", &ObjectPrinter::_maybeDefaultDisplay);
    type.field("_actionAfterPrint", &ObjectPrinter::_actionAfterPrint).notNull();
}

// The order is fixed: ObjectPrinterInit picks these by index, 0 for the click block, 1 for the
// holder and 2 for the states.
ObjectPrinter::ObjectPrinter() : _actionAfterPrint(makeOwned<AfterPrintingActionEmpty>()) {
    _properties.push_back(makeOwned<Clickable>());
    _properties.push_back(makeOwned<SnapperHolder>());
    _properties.push_back(makeOwned<ObjectStateController>());
}

Owned<InteractableObjectBaseInit> ObjectPrinter::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<ObjectPrinterInit>(*this, args);
}

ObjectPrinterInit::ObjectPrinterInit(ObjectPrinter& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    // The holder, then the click block, then the states.
    backing._properties.at(1)->initializeFor(*this);
    backing._properties.at(0)->initializeFor(*this);
    backing._properties.at(2)->initializeFor(*this);
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

// Another type at this index makes the cast throw std::bad_cast, as a reference cast cannot yield
// null.
Clickable& ObjectPrinterInit::clickable() const {
    return dynamic_cast<Clickable&>(*_backing->_properties.at(0));
}

SnapperHolder& ObjectPrinterInit::snapperHolder() const {
    return dynamic_cast<SnapperHolder&>(*_backing->_properties.at(1));
}

std::size_t ObjectPrinterInit::currentlySnappedCount() const {
    return snapperHolder().currentlySnapped().value().size();
}

void ObjectPrinterInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = CommonArgs(commonArgs);
    snapperHolder().PostLoadInit(commonArgs);
    clickable().PostLoadInit(commonArgs);
    _backing->_properties.at(2)->PostLoadInit(commonArgs);
    const Handle<ObjectPrinterInit> self(*this);
    // A ticket snapped in shows the current count; taking it out clears the printer's display and
    // brings the default picture back. The handle is checked because the object may be gone when
    // the callback runs.
    snapperHolder().currentlySnapped().Subscribe(sceneObjectTracker(), [self](const auto& snapped) {
        if (self) {
            self->SetMainNumber(snapped.empty() ? None : Some(self->_spawnedObjectsCount));
        }
    });
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

void ObjectPrinterInit::SetMainNumber(Option<int> maybeNumber) {
    const auto show = [](const Option<Handle<engine::TextMesh>>& text, const std::string& value) {
        if (text && *text) {
            (*text)->setText(value);
        }
    };
    const Option<Handle<engine::SpriteRenderer>>& picture = _backing->_maybeDefaultDisplay;
    if (maybeNumber) {
        // Two digits at most, without leading zeros: 7 shows as "7", 100 as "0" and 123 as "23".
        // The count itself keeps growing.
        const std::string shown = std::to_string(*maybeNumber % 100);
        show(_backing->_printerDisplayText, shown);
        show(_backing->_secondaryDisplayText, shown);
        if (picture && *picture) {
            (*picture)->setEnabled(false);
        }
    } else {
        show(_backing->_printerDisplayText, "");
        if (picture && *picture) {
            (*picture)->setEnabled(true);
        }
    }
}

Option<TouchResult> ObjectPrinterInit::GetTouchResult(const TouchQuery& touch, bool, bool shouldBlockClickable) {
    // A machine whose click block is blocked is, like any such click block, not there for a finger: the touch goes on
    // to what lies behind it. One with a ticket in its slot still takes the tap, and prints nothing.
    if (shouldBlockInteractions() || shouldBlockClickable || touch.commonArgs.roomEditorIsOpen() ||
        !clickable().canBeClicked()) {
        return None;
    }
    // Runs later, when the finger is lifted, so it holds a handle and its own arguments, and
    // checks both before use.
    const auto click = [self = Handle(this), position = touch.position(), commonArgs = CommonArgs(touch.commonArgs)] {
        if (self && commonArgs) {
            self->EmitClickEvent(position);
            self->InvokeAction(*commonArgs).forget();
        }
    };
    return TouchResult::WaitForTouchUp{this, click, clickable().allowClickingThroughWhenDragging()};
}

Task<bool> ObjectPrinterInit::InvokeAction(TriggerActionsParams args) {
    // An occupied slot ends it here, so the last ticket has to be taken before the next is
    // printed.
    if (!clickable().canBeClickedAndNoActionsArePlaying() || currentlySnappedCount() > 0 || !args.commonArgs) {
        co_return false;
    }
    // Started but not awaited, so the click block's own action runs alongside the spawn instead of
    // delaying it.
    clickable().InvokeAction(args).forget();
    co_await SpawnNewObject(args.commonArgs);
    co_return true;
}

Task<> ObjectPrinterInit::SpawnNewObject(CommonArgs commonArgs) {
    const auto& templates = _backing->_ticketTemplate;
    if (templates.empty()) {
        co_return;
    }
    const auto& chosen = templates[static_cast<std::size_t>(rng().range(0, static_cast<int>(templates.size())))];
    SnapperHolder& holder = snapperHolder();
    const auto spawned =
        Spawning::Spawn(holder.GetSnapParent().position(), TemplateAddress{chosen.addressStr()}, *commonArgs);
    if (!spawned) {
        Log::Error("Ticket spawner - spawning went wrong");
        co_return;
    }
    const Handle<InteractableObjectBaseInit> ticket(spawned->interactableInit());
    // The object was made at the holder's general snap place; the place for this very ticket can
    // only be asked for once it exists.
    const Vector3 target = holder.GetSnapParent(ticket.get()).position();
    // A depth that is off by more than 0.0001 needs the full position; otherwise only x and y are
    // set and z stays as it is. Going from z 2 to 2.5 sets all three.
    if (std::abs(ticket->transform().position().z - target.z) > 0.0001f) {
        ticket->transform().setPosition(target);
    } else {
        ticket->getTransform().SetPosition2D(Vector2(target));
    }
    // Counted before snapping, since the snap changes the holder's contents and the subscriber
    // then displays this number; counted later, the display would be one behind. A failed spawn
    // has returned by now and is not counted.
    ++_spawnedObjectsCount;

    // A ticket that cannot be snapped is logged, but it stays where it was put, remains counted
    // and still gets the after-print action.
    const bool snapped = ticket->GetProperty<ICustomSnapper>() &&
                         SnappingExts::TrySnappingSomethingOnIt(holder, *ticket, *commonArgs, {.logErrors = false});
    if (!snapped) {
        Log::Error("Ticket spawner - no snapper or can't interact with holder");
    }
    co_await _backing->_actionAfterPrint->Invoke(ticket, _spawnedObjectsCount);
}

SaveDataPtr ObjectPrinterInit::CreateSaveData() const {
    return makeShared<ObjectPrinterSaveData>(objectLocation(), _spawnedObjectsCount, snapperHolder().CreateSaveData());
}

// The count goes back before the holder's contents, so that a display update caused by the
// restored ticket reads the saved number. A record of another type, or none, leaves the holder as
// it is.
void ObjectPrinterInit::restore(int count, const PropertySaveDataPtr& holder, const RestoreArgs& args) {
    _spawnedObjectsCount = count;
    if (const auto* record = dynamic_cast<const SnapperHolderSaveData*>(holder.get())) {
        record->SetStateFromSave(snapperHolder(), objectId().ToString(), args);
    }
}

SaveDataPtr ObjectPrinterSaveData::ReadFromJObject(const Json& obj) {
    IObjectLocation location = IObjectLocation::read(obj.at("loc"));
    const int count = obj.at("indx").asInt();
    // What its holder held is lost alone: the count of what it printed goes on.
    PropertySaveDataPtr holder = SerializedInteractableConverter::ReadJsonOrLose(obj.at("hold"), location);
    // The location is moved only here, after the holder's reader has used it.
    return makeShared<ObjectPrinterSaveData>(std::move(location), count, std::move(holder));
}

void ObjectPrinterSaveData::WriteToJObject(Json& obj) const {
    obj["loc"] = _objectLocation.toJson();
    obj["indx"] = _spawnedObjectsCount;
    obj["hold"] = SerializedInteractableConverter::WriteJson(_holderSaveData);
}

// The printer's own id comes first, then those of the holder's record; without such a record the
// list has one entry.
std::vector<IObjectId> ObjectPrinterSaveData::GetReferencedObjectIds() const {
    std::vector<IObjectId> ids{_objectLocation.GetObjectId()};
    if (_holderSaveData) {
        for (const IObjectId& id : _holderSaveData->GetReferencedObjectIds()) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Maps the same ids that GetReferencedObjectIds lists into a new record; the count is carried over
// unchanged, and an absent holder record stays absent.
SaveDataPtr ObjectPrinterSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<ObjectPrinterSaveData>(
        mapper(_objectLocation.GetObjectId()).ToObjectLocation(), _spawnedObjectsCount,
        _holderSaveData ? _holderSaveData->MapReferencedObjectIds(mapper) : PropertySaveDataPtr());
}

void ObjectPrinterSaveData::restore(const RestoreArgs& args) const {
    if (auto* printer = expect<ObjectPrinterInit>(args.init, "ObjectPrinter")) {
        printer->restore(_spawnedObjectsCount, _holderSaveData, args);
    }
}

} // namespace dv::game
