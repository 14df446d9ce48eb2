// What the taxi, the truck and the ambulance make of their records.

#include "core/json/json.h"
#include "core/values/unmatched_case.h"
#include "game/delivery/truck.h"
#include "game/saving/save_data.h"
#include "game/visitors/ambulance.h"
#include "game/visitors/taxi.h"

#include <gtest/gtest.h>

namespace dv::game {
namespace {

using S = VisitorVehicleState;
using T = TruckController::State;

Json recordWith(std::string_view members) {
    return Json::parse(
        format(R"({{"loc": {{"t": 1, "id": "visitors/taxi%one"}}, "pos": {{"x": 0, "y": 0}}{}}})", members));
}

TEST(VisitorRecordsTest, AVisitUnderWayIsNotTakenUpAgainButStartsCleanly) {
    const std::vector<std::tuple<int, S, bool>> cases{{0, S::DrivingOut, false},   {1, S::DrivingIn, true},
                                                      {2, S::DrivingIn, false},    {3, S::DrivingOut, false},
                                                      {4, S::ArrivedEmpty, false}, {5, S::DrivingOut, false}};
    for (const auto& [number, state, immediate] : cases) {
        SCOPED_TRACE(number);
        const TaxiState restored = TaxiSaveData::stateOnLoad(number);
        EXPECT_EQ(restored.state, state);
        EXPECT_EQ(restored.isImmediate, immediate);
        // Only a taxi that waited for the luggage puts it out as it leaves.
        EXPECT_EQ(restored.putsOutTheLuggage, number == 5);
        // The record keeps the number it was saved with, and writes it back.
        const auto record = std::static_pointer_cast<const TaxiSaveData>(
            TaxiSaveData::ReadFromJObject(recordWith(format(R"(, "s": {})", number))));
        Json written = Json::object();
        record->WriteToJObject(written);
        EXPECT_EQ(written.at("s").asInt(), number);
    }
    EXPECT_THROW(TaxiSaveData::ReadFromJObject(recordWith(R"(, "s": 6)")), UnmatchedCase);
    EXPECT_ANY_THROW(TaxiSaveData::ReadFromJObject(recordWith("")));
}

TEST(VisitorRecordsTest, ATruckAwayKeepsWhatWasOrderedAndOneThatStoodFullDrivesInAtOnce) {
    const auto read = [](std::string_view members) {
        return std::static_pointer_cast<const TruckSaveData>(TruckSaveData::ReadFromJObject(recordWith(members)))
            ->state;
    };
    const TruckState away = read(R"(, "s": 0, "c": 2)");
    EXPECT_EQ(away.state, T::AwayFull);
    EXPECT_EQ(away.truckContentsToBeAdded, TruckContentsType::Vegetables);
    EXPECT_EQ(read(R"(, "s": 1)").state, T::DrivingIn);
    EXPECT_TRUE(read(R"(, "s": 1)").isImmediate);
    EXPECT_FALSE(read(R"(, "s": 2, "c": 4)").isImmediate);
    EXPECT_EQ(read(R"(, "s": 3)").state, T::DrivingOut);
    EXPECT_EQ(read(R"(, "s": 4)").state, T::ArrivedEmpty);
    EXPECT_ANY_THROW(read(R"(, "s": 0)"));
    EXPECT_ANY_THROW(read(""));
    EXPECT_THROW(read(R"(, "s": 5)"), UnmatchedCase);

    // "c" is written only for a truck that is away.
    const TruckSaveData record(BaseSaveData::ReadFromJObject(recordWith("")), away);
    Json written = Json::object();
    record.WriteToJObject(written);
    EXPECT_EQ(written.at("c").asInt(), 2);
    const TruckSaveData standing(BaseSaveData::ReadFromJObject(recordWith("")), TruckState::shared(T::DrivingOut));
    Json other = Json::object();
    standing.WriteToJObject(other);
    EXPECT_FALSE(other.contains("c"));
}

TEST(VisitorRecordsTest, AnOlderAmbulanceRecordIsReadWithinItsStatesAndWrittenBackAsOneOfItsKind) {
    for (int number = 0; number <= 5; ++number) {
        SCOPED_TRACE(number);
        const SaveDataPtr record =
            AmbulanceSaveData::ReadFromJObject(recordWith(format(R"(, "s": {}, "t": "x")", number)));
        // Written back, as while its object is not built, it is still an ambulance's record, with its state, and
        // reads back the same; one that was away (0) lost its kind to its arrival time.
        const Json written = SaveDataConverter::WriteJson(*record);
        EXPECT_EQ(written.at("t").asInt(), static_cast<int>(SaveDataType::Ambulance));
        EXPECT_EQ(written.at("s").asInt(), number);
        EXPECT_EQ(SaveDataConverter::WriteJson(*AmbulanceSaveData::ReadFromJObject(written)), written);
    }
    EXPECT_THROW(AmbulanceSaveData::ReadFromJObject(recordWith(R"(, "s": 9)")), UnmatchedCase);
}

} // namespace
} // namespace dv::game
