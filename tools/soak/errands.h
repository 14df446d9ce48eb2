#pragma once

#include "core/values/either.h"
#include "drive/player.h"

#include <array>
#include <string>

namespace dv::game {
class AmbulanceControllerInit;
class InteractableObjectBaseInit;
class ObjectResolver;
class TaxiControllerInit;
class TruckControllerInit;
} // namespace dv::game

namespace dv::soak {

constexpr auto AMBULANCE_BED = "Ambulance/Car/Bed";
constexpr auto TAXI_BODY = "Taxi/Car/Picture";
constexpr auto TAXI_ORDER = "Taxi/Order/Button";
constexpr auto TAXI_CLAIM = "Taxi/Panel/Bubble/Claim";
constexpr auto TRUCK_BODY = "Truck/Van/Picture";
constexpr auto TRUCK_ORDER = "Truck/Order/Button";
constexpr auto TRUCK_CLAIM = "Truck/Panel/Bubble/Claim";
/// The truck's choice of goods, which its order button opens: each of its buttons is named so, followed by the goods.
constexpr auto TRUCK_CHOICE = "Choice/Canvas/Row/";
constexpr std::array TRUCK_GOODS{"Meats", "Fruits", "Vegetables", "Dairy", "Drinks", "Snacks"};
constexpr auto EMOTIONS = "EmotionsMain";
constexpr auto DRAWER = "DrawerButton";
/// One of the tabs that the drawer shows while it is open.
constexpr auto EDITOR_TAB = "Tab_characterEditorTab";

/// Whether the named object lies on the floor in sight, though perhaps off to one side: a floor is as high as the
/// view, and what lies above or below the screen is on another, which panning never brings.
bool isOnThisFloor(const drive::Player& player, const std::string& name);

/// Whether the ambulance waits for a child to lift its patient out of her bed: while it stands parked with her, on the
/// floor in sight. Its screen's button tells nothing of it: the button stays in reach while the ambulance drives off
/// and comes back, and takes no press then, and a child who went for the bed then would find it driving away.
bool ambulanceWaitsForAChild(const game::AmbulanceControllerInit& car, const drive::Player& player);

/// Whether the taxi stands at its stop on the floor in sight, with or without what it brought, for a child to empty it
/// or see it off: once it has opened its trunk, and its seat with it if its door is open, which it does in the frame
/// after it has come to a stand. In the frame that it stops in, a finger still finds both shut, and a child who went
/// for its visitor then found her held in her seat. On another floor a child does not see it at all.
bool taxiWaitsForAChild(const game::TaxiControllerInit& taxi, const game::ObjectResolver& objects,
                        const drive::Player& player);

/// Whether the taxi wants something of a child on the floor in sight: its order button or its timer's claim button
/// shows there, or it waits there for a child to empty it or see it off. The wards lie above the reception where it
/// stops, and a child there sees nothing of it.
bool taxiWantsAChild(const game::TaxiControllerInit& taxi, const game::ObjectResolver& objects,
                     const drive::Player& player);

/// Whether the truck wants something of a child on the floor in sight: its order button or its timer's claim button
/// shows there, or it stands there with or without its goods. The Clinic's truck parks at the café below the wards,
/// and a child on the wards who went for its claim found it out of reach however far she panned.
bool truckWantsAChild(const game::TruckControllerInit& truck, const drive::Player& player);

/// Whether a child goes for the taxi's claim button: while its wait is over and the taxi has not been brought in. A
/// finger at play may have tapped the claim already, and the button stays where it was, shrunk away and taking no
/// tap, while the taxi drives in.
bool taxiOffersItsClaim(const game::TaxiControllerInit& taxi);

/// Watches the taxi drive in or away, for at most that many frames, as a child does who sees it come or go before she
/// goes for it: a finger at play may have tapped its claim. Once in, it stands for a child when it has opened; once
/// away, it shows its order button. Whether it stands open, or is away, then.
bool waitWhileTheTaxiDrives(drive::Player& player, const game::TaxiControllerInit& taxi,
                            const game::ObjectResolver& objects, int frames);

/// Whether a child goes for the truck's claim button: while its wait is over and its goods have not been claimed. Once
/// they are, the button stays where it was, shrunk away with its bubble and taking no tap, until the truck is ordered
/// again, and a child who went for it there found nothing to tap.
bool truckOffersItsClaim(const game::TruckControllerInit& truck);

/// Whether the truck's choice of goods is open, on the floor in sight or off to one side: a finger at play may have
/// tapped its order button, which stays hidden until goods are chosen or the choice is closed.
bool truckChoiceShows(const drive::Player& player);

/// Watches the truck drive in or away, for at most that many frames, as a child does who sees it come or go before she
/// goes for it: a finger at play may have tapped its claim, or emptied it. Once it has driven away it shows its order
/// button, or its choice of goods if a finger has tapped that. Whether it stands, or is away, then.
bool waitWhileTheTruckDrives(drive::Player& player, const game::TruckControllerInit& truck, int frames);

/// Orders the truck as a child does, its order button and then the goods of the choice named so (`TRUCK_CHOICE`
/// followed by the goods), each tapped where a finger reaches it, past the open drawer, which lies over the order
/// button at the end of a floor where the view goes no further. A finger at play may have opened the choice already,
/// and then the goods are chosen from it. Tells each tap to `tapped`. Why the truck did not go away for them, or
/// nothing once it has.
std::string orderTheTruck(drive::Player& player, const game::TruckControllerInit& truck, const std::string& goods,
                          const std::function<void(const std::string&)>& tapped);

/// Whether the emotions menu shows its feelings, not only its button.
bool emotionsMenuIsOpen();

/// Readies the taxi that stands at its stop for a child to take out its visitor: folds the emotions menu if it is open,
/// since its strip lies along the bottom of the view over the car, and taps the character door where a finger reaches
/// it if the door is shut. Tells each tap to `tapped`. Whether the door stands open then.
bool openTheTaxi(drive::Player& player, const std::function<void(const std::string&)>& tapped);

/// Taps the named object where a finger reaches it. The open drawer's tabs stand above it at the left of the view, over
/// what lies at that end of a floor, such as the claim button over the taxi at its stop: when nothing else of the
/// object is in reach, a child folds the drawer first. Tells each tap to `tapped`. Whether the object was tapped.
bool tapPastTheDrawer(drive::Player& player, const std::string& name,
                      const std::function<void(const std::string&)>& tapped);

/// Where on the screen a finger picks the character up, as the game answers a finger there: by the head if it can be,
/// or else anywhere else that she is taken by. Not where she wears something that comes off, which a finger there
/// pulls off her, nor where something in front of her or the interface would take the finger. When there is no such
/// point, what lay in the way.
Either<std::string, Vector2> whereAFingerLifts(engine::SceneObject& character);

/// Where a finger lifts whoever lies in the ambulance's bed out of it, a doll or a neighbour alike, or why it cannot;
/// None when nobody lies there.
Option<Either<std::string, Vector2>> whereThePatientIsLifted(const game::ObjectResolver& objects);

/// Whether the emotions menu may serve the character: it lets go of one that is hidden or that something blocks, such
/// as the glass of the gravity chamber one who floats in it, or the lift's cabin one who rides in it, and a tap or a
/// lift brings no button for them there.
bool emotionsMenuMayServe(game::InteractableObjectBaseInit& character);

} // namespace dv::soak
