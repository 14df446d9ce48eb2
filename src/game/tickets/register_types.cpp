/*
 * Registers the printer by name, ties its save type to the function that reads it from JSON, and
 * registers four after-print actions as kinds of one interface, so that a printer can be given any
 * of them.
 */
#include "core/types/type_registry.h"
#include "game/tickets/ticket_printer.h"

namespace dv::game {

void registerTicketTypes(TypeRegistry& types) {
    types.add<ObjectPrinter>("ObjectPrinter");
    SaveDataConverter::add(SaveDataType::ObjectPrinter, ObjectPrinterSaveData::ReadFromJObject);
    types.addKind<IAfterPrintingAction, AfterPrintingActionEmpty>("AfterPrintingActionEmpty");
    types.addKind<IAfterPrintingAction, AfterPrintingSetNumber>("AfterPrintingSetNumber");
    types.addKind<IAfterPrintingAction, AfterPrintingSetNumberAndSetText>("AfterPrintingSetNumberAndSetText");
    types.addKind<IAfterPrintingAction, AfterPrintingChangeText>("AfterPrintingChangeText");
}

} // namespace dv::game
