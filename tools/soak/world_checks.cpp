#include "soak/world_checks.h"

#include "core/json/json.h"
#include "engine/scene/transform.h"
#include "engine/storage/data_folder.h"
#include "game/black_hole/black_hole.h"
#include "game/dragging/draggable_interface.h"
#include "game/floors/floor_manager.h"
#include "game/holograms/hologram.h"
#include "game/moving_toys/moving_robot_follow.h"
#include "game/objects/interactable_object.h"
#include "game/room_editor/room_parts.h"
#include "game/saving/object_location.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/surfaces/surface_interface.h"

namespace dv::soak {
namespace {

using namespace dv::game;
using Init = InteractableObjectBaseInit;

constexpr float SAME_PLACE = 0.05f;
/// How far to the side a landing may take a thing, around the furniture that it would vanish behind.
constexpr float LANDING_REACH = 2;

std::string idOf(const Handle<Init>& object) {
    return object ? object->objectId().ToString() : std::string();
}

std::string describe(const Whereabouts& object) {
    const std::string falling =
        object.fallEnd ? format(", falling to ({:.2f}, {:.2f})", object.fallEnd->x, object.fallEnd->y) : "";
    // A place counted from the surface says little to whoever looks for the thing on the screen: where it is in the
    // location follows.
    return format("at ({:.2f}, {:.2f}){}, on the holder [{}] and the surface [{}], in the location at ({:.2f}, {:.2f})",
                  object.position.x, object.position.y, falling, object.holder, object.surface, object.world.x,
                  object.world.y);
}

constexpr std::string_view SAVE_PREFIX = "Save_";
constexpr std::string_view SAVE_SUFFIX = ".dat";
constexpr std::string_view PATIENTS_FILE = "Save_Patients.dat";
constexpr std::string_view CHARACTER_TEMPLATES = "characters/";

bool isCharacter(const std::string& id) {
    return id.starts_with(CHARACTER_TEMPLATES) && id.find('%') != std::string::npos;
}

/// The file that a place of the patients file stands for.
std::string fileOfPlace(const std::string& place) {
    return format("{}{}{}", SAVE_PREFIX, place == "CharacterMenu" ? "CharacterSelection" : place, SAVE_SUFFIX);
}

constexpr std::string_view EDITOR_FILE = "Save_CharacterEditorV2.dat";
constexpr std::string_view EDITOR_SLOT = "%character-editor-";
const std::set<std::string> SHARED_FILES{"Save_CharacterSelection.dat", "Save_Transporter.dat"};

/// The slot of a character made in the character editor, from its id.
Option<std::size_t> editorSlotOf(const std::string& id) {
    const std::size_t at = id.find(EDITOR_SLOT);
    if (!id.starts_with(CHARACTER_TEMPLATES) || at == std::string::npos) {
        return None;
    }
    const std::string digits = id.substr(at + EDITOR_SLOT.size());
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
        return None;
    }
    return Some(static_cast<std::size_t>(std::stoul(digits)));
}

/// The file that holds each slot's character by the character editor's file, or empty for a slot whose character is
/// placed nowhere.
std::vector<std::string> filesOfEditorSlots(engine::DataFolder& folder) {
    std::vector<std::string> files;
    const Option<std::string> text = folder.read(std::string(EDITOR_FILE));
    if (!text) {
        return files;
    }
    const Json json = Json::parse(*text);
    if (!json.isArray()) {
        return files;
    }
    for (const Json& slot : json.elements()) {
        const Json* type = slot.isObject() ? slot.find("locationType") : nullptr;
        const Json* scene = slot.isObject() ? slot.find("placedInSceneAddress") : nullptr;
        const std::string kind = type && type->isString() ? type->asString() : "";
        if (kind == "InScene" && scene && scene->isString()) {
            files.push_back(format("{}{}{}", SAVE_PREFIX, scene->asString(), SAVE_SUFFIX));
        } else if (kind == "InCharacterSelection") {
            files.emplace_back("Save_CharacterSelection.dat");
        } else if (kind == "InTransporter") {
            files.emplace_back("Save_Transporter.dat");
        } else {
            files.emplace_back();
        }
    }
    return files;
}

/// A character made in the character editor is where the editor's file says. Its slot is written with every save of
/// a location, together with that location's file and the shared ones, so these agree with it. Another location's
/// file may still hold it, when a finger took it back from there and placed it here: that copy is taken away when the
/// other location is next opened, so it is no second character. Throws for the character missing from its own file,
/// and for a copy in a shared file.
void requireEditorCharactersInTheirFiles(const std::map<std::string, std::vector<std::string>>& filesOf,
                                         const std::vector<std::string>& slotFiles,
                                         std::map<std::string, std::string>& fileOf) {
    for (const auto& [id, files] : filesOf) {
        const Option<std::size_t> slot = editorSlotOf(id);
        if (!slot) {
            continue;
        }
        const std::string own = *slot < slotFiles.size() ? slotFiles[*slot] : std::string();
        for (const std::string& file : files) {
            if (file != own && SHARED_FILES.contains(file)) {
                throw SoakFailure(format("{} holds {}, which the character editor's file has {}.", file, id,
                                         own.empty() ? "placed nowhere" : "in " + own));
            }
        }
        if (!own.empty()) {
            fileOf[id] = own;
        }
    }
    for (std::size_t slot = 0; slot < slotFiles.size(); ++slot) {
        const std::string& own = slotFiles[slot];
        if (!own.empty() && std::ranges::none_of(filesOf, [&](const auto& found) {
                return editorSlotOf(found.first) == Some(slot) &&
                       std::ranges::find(found.second, own) != found.second.end();
            })) {
            throw SoakFailure(
                format("The character of the character editor's slot {} is lost: its file has it in {}, which lacks "
                       "it.",
                       slot, own));
        }
    }
}

/// The file of the place that the patients file gives to each visitor and to each thing tied to one, for those that
/// it places somewhere.
std::map<std::string, std::string> filesByThePatientsFile(const engine::DataFolder& folder) {
    std::map<std::string, std::string> fileOf;
    const Option<std::string> text = folder.read(std::string(PATIENTS_FILE));
    if (!text) {
        return fileOf;
    }
    const Json file = Json::parse(*text);
    const auto take = [&](const std::string& id, const Json& entry) {
        const Json* place = entry.isObject() ? entry.find("currentScene") : nullptr;
        if (place && place->isString() && !place->asString().empty()) {
            fileOf.emplace(id, fileOfPlace(place->asString()));
        }
    };
    for (const auto& [id, entry] : file.members()) {
        take(id, entry);
        if (const Json* related = entry.isObject() ? entry.find("relatedObjects") : nullptr;
            related && related->isObject()) {
            for (const auto& [relatedId, relatedEntry] : related->members()) {
                take(relatedId, relatedEntry);
            }
        }
    }
    return fileOf;
}

} // namespace

std::map<std::string, std::string> requireEveryThingOnce() {
    engine::DataFolder& folder = engine::dataFolder();
    // Where each spawned thing is, characters among them, by the file that holds its record.
    std::map<std::string, std::string> fileOf;
    std::map<std::string, std::vector<std::string>> filesOf;
    // A visitor brought to one location while she stood in another, and what was tied to her, stay in the file of
    // the other until it is built again, which destroys them there as stray copies: the patients file says which
    // copy is hers.
    const std::map<std::string, std::string> placedByPatients = filesByThePatientsFile(folder);
    std::map<std::string, std::vector<std::string>> copiesOf;
    for (const std::string& name : folder.list()) {
        if (!name.starts_with(SAVE_PREFIX) || !name.ends_with(SAVE_SUFFIX) || name == PATIENTS_FILE) {
            continue;
        }
        const Option<std::string> text = folder.read(name);
        if (!text) {
            continue;
        }
        const Json json = Json::parse(*text);
        const Json* records = json.isObject() ? json.find("saveDatas") : nullptr;
        if (!records || !records->isArray()) {
            continue;
        }
        // A thing of the scene is known by its name only within its location, and so is counted only within its file.
        std::set<std::string> inThisFile;
        for (const Json& record : records->elements()) {
            const Json* location = record.isObject() ? record.find("loc") : nullptr;
            if (!location || !location->isObject()) {
                continue;
            }
            if (!inThisFile.insert(location->write()).second) {
                throw SoakFailure(format("{} holds two records of {}.", name, location->write()));
            }
            const Json* type = location->find("t");
            const Json* id = location->find("id");
            if (!type || !type->isNumber() || type->asDouble() != static_cast<double>(LocationType::SpawnableObject) ||
                !id || !id->isString()) {
                continue;
            }
            filesOf[id->asString()].push_back(name);
            if (editorSlotOf(id->asString())) {
                continue;
            }
            const auto [was, isNew] = fileOf.emplace(id->asString(), name);
            if (!isNew) {
                if (!placedByPatients.contains(id->asString())) {
                    throw SoakFailure(format("{} is saved twice: in {} and in {}.", id->asString(), was->second, name));
                }
                std::vector<std::string>& copies = copiesOf[id->asString()];
                if (copies.empty()) {
                    copies.push_back(was->second);
                }
                copies.push_back(name);
            }
        }
    }
    for (const auto& [id, files] : copiesOf) {
        const std::string& own = placedByPatients.at(id);
        if (std::ranges::find(files, own) == files.end()) {
            throw SoakFailure(format("{} is saved twice: in {} and in {}.", id, files[0], files[1]));
        }
        fileOf[id] = own;
    }
    requireEditorCharactersInTheirFiles(filesOf, filesOfEditorSlots(folder), fileOf);
    if (const Option<std::string> patients = folder.read(std::string(PATIENTS_FILE))) {
        const Json file = Json::parse(*patients);
        for (const auto& [id, entry] : file.members()) {
            const Json* place = entry.find("currentScene");
            const auto found = fileOf.find(id);
            if (!isCharacter(id)) {
                continue;
            }
            if (place && place->isString() && !place->asString().empty()) {
                const std::string expected = fileOfPlace(place->asString());
                if (found == fileOf.end()) {
                    throw SoakFailure(format(
                        "The visitor {} is lost: the patients file has her in {}, which lacks her.", id, expected));
                }
                if (found->second != expected) {
                    throw SoakFailure(format("The patients file has the visitor {} in {}, but {} holds her.", id,
                                             expected, found->second));
                }
            } else if (found != fileOf.end()) {
                throw SoakFailure(
                    format("The patients file has the visitor {} nowhere, but {} holds her.", id, found->second));
            }
        }
    }
    return fileOf;
}

void requireNoStrayVisitorIn(const ObjectResolver& resolver, const std::string& sceneAddress) {
    const std::map<std::string, std::string> placedByPatients = filesByThePatientsFile(engine::dataFolder());
    const std::string here = fileOfPlace(sceneAddress);
    for (const auto& [object, holder] : resolver.initToHolder()) {
        if (!object || object->wasDestroyed()) {
            continue;
        }
        const std::string id = object->objectId().AsSpawnableObjectId().Map(&SpawnableObjectId::v).GetOrElse("");
        const auto placed = placedByPatients.find(id);
        // The drawer and the wagon belong to every location.
        if (placed != placedByPatients.end() && placed->second != here && !SHARED_FILES.contains(placed->second)) {
            throw SoakFailure(
                format("{} stands in {}, but the patients file has it in {}.", id, sceneAddress, placed->second));
        }
    }
}

void requireEveryThingOnceIn(const ObjectResolver& resolver) {
    std::map<std::string, int> count;
    for (const auto& [object, holder] : resolver.initToHolder()) {
        if (object && !object->wasDestroyed()) {
            const std::string id = object->objectId().AsSpawnableObjectId().Map(&SpawnableObjectId::v).GetOrElse("");
            if (!id.empty() && ++count[id] > 1) {
                throw SoakFailure(format("{} is in the location twice.", id));
            }
        }
    }
}

int countCharacters(const std::map<std::string, std::string>& things) {
    return static_cast<int>(std::ranges::count_if(things, [](const auto& thing) { return isCharacter(thing.first); }));
}

/// Being swallowed, or within the black hole's reach, where the next frame or the next load swallows it: a black
/// hole's own spawn is destroyed then, and a thing made elsewhere goes into its store.
bool isBeingSwallowed(const Init& object) {
    if (object.AreInteractionsBlockedBy(std::string(BlackHole::BLOCKING_KEY))) {
        return true;
    }
    const auto snapper = object.GetProperty<ICustomSnapper>();
    const Option<SnapperData> snapped = snapper ? snapper->snapData().value() : None;
    const auto* hologram = snapped ? dynamic_cast<const HologramInit*>(snapped->snappedTo.get()) : nullptr;
    const Handle<BlackHoleInit> hole = hologram ? hologram->blackHole() : nullptr;
    if (!hole) {
        return false;
    }
    // What the store keeps is swallowed already, and comes back after a load.
    const auto& stored = hole->destroyedObjectsList().value();
    return std::ranges::none_of(stored, [&](const Handle<Init>& kept) { return kept.get() == &object; }) &&
           hole->Reaches(object);
}

World inspect(const ObjectResolver& resolver, const Handle<FloorManagerInit>& floors) {
    const auto floorAt = [&](float y) {
        if (!floors || floors->floors().empty()) {
            return -1;
        }
        const FloorInit* found = &floors->GetFloorByPosition(y);
        return static_cast<int>(
            std::ranges::find_if(floors->floors(),
                                 [&](const Owned<FloorInit>& floor) { return floor.get() == found; }) -
            floors->floors().begin());
    };
    World world;
    const Option<Vector2> shownFloorsStop =
        floors && !floors->floors().empty() ? Some(floors->currentFloor().elevatorPosition().value()) : None;
    std::map<Handle<Init>, Handle<Init>> owners;
    for (const auto& [object, holderInit] : resolver.initToHolder()) {
        const Vector3 position = object->position3D();
        if (!std::isfinite(glm::length(position) + glm::length(object->transform().lossyScale()))) {
            throw SoakFailure(format("The place or size of {} is not a number.", object->name()));
        }
        const auto surface = object->IsSnappedToSurface();
        const auto draggable = object->GetProperty<IDraggable>();
        const Option<Vector2> fallEnd = draggable ? draggable->fallEnd() : None;
        const auto* robot = dynamic_cast<const MovingRobotInit*>(object.get());
        const auto* follow = robot ? dynamic_cast<const MovingRobot::Follow*>(&robot->currentFunction()) : nullptr;
        // A surface may be elsewhere after loading, as the lift is.
        const Vector2 origin = surface ? surface->GetInit().position2D() : Vector2();
        world[idOf(object)] = {
            object->name(), idOf(holderObjectOf(*object)), surface ? idOf(surface->GetInit()) : "",
            Vector2(position) - origin, Vector2(position), floorAt(position.y), isBeingSwallowed(*object),
            object->HasProperties<RoomEditorElevator>().empty() ? None : shownFloorsStop,
            follow && follow->isFollowing(),
            // The fall moves what is dragged, which may lie apart from the object's own place.
            fallEnd ? Some(*fallEnd - XY(draggable->GetTransform().position()) + Vector2(position) - origin) : None};

        const auto claim = [&](const auto& listed) {
            for (const Handle<Init>& item : listed) {
                if (const auto [owner, isFirst] = owners.emplace(item, object); item && !isFirst) {
                    throw SoakFailure(
                        format("{} belongs to both {} and {}.", item->name(), owner->second->name(), object->name()));
                }
            }
        };
        for (const auto& holder : object->HasProperties<ICustomSnapperHolder>()) {
            const auto held = holder->TryGetSnappedInits();
            // Such a holder would push one of them off at the next load.
            if (const auto room = holder->simultaneouslySnappedLimit(); room && held.size() > *room) {
                throw SoakFailure(format("{} holds {} things, more than the {} it has room for.", object->name(),
                                         held.size(), *room));
            }
            claim(held);
        }
        for (const auto& top : object->HasProperties<ISurface>()) {
            claim(top->snappedObjects());
        }
    }
    return world;
}

void requireSameWorld(const World& saved, const World& loaded) {
    for (const auto& [id, after] : loaded) {
        if (!saved.contains(id)) {
            throw SoakFailure(format("{} has appeared {}.", after.name, describe(after)));
        }
    }
    for (const auto& [id, before] : saved) {
        const auto found = loaded.find(id);
        if (found == loaded.end() && before.isBeingSwallowed) {
            continue;
        }
        if (found == loaded.end()) {
            throw SoakFailure(format("{} is lost. It was {}.", before.name, describe(before)));
        }
        // What is on a holder may swim or swing about.
        const Whereabouts& after = found->second;
        const bool landed = before.holder.empty() && before.surface.empty() && after.holder.empty() &&
                            !after.surface.empty() && after.floor == before.floor &&
                            after.world.y <= before.world.y + SAME_PLACE &&
                            std::abs(after.world.x - before.world.x) <= LANDING_REACH;
        const bool cameToShownFloor = after.shownFloorsStop && after.floor != before.floor &&
                                      glm::distance(after.world, *after.shownFloorsStop) <= SAME_PLACE &&
                                      before.holder == after.holder && before.surface == after.surface;
        const bool droveAfterTheView = before.drivesAfterTheView && after.drivesAfterTheView &&
                                       after.floor == before.floor && before.holder == after.holder &&
                                       !after.surface.empty();
        // What was falling onto a surface already belongs to it, and the save lands it there before it writes: where
        // its fall was to end, short of that where the surface ends under its slide, or below where it was.
        const bool fellOnto = before.fallEnd && !before.surface.empty() && before.holder == after.holder &&
                              before.surface == after.surface && after.floor == before.floor &&
                              (glm::distance(after.position, *before.fallEnd) <= LANDING_REACH ||
                               (std::abs(after.position.x - before.position.x) <= SAME_PLACE &&
                                after.position.y <= before.position.y + SAME_PLACE));
        if (landed || cameToShownFloor || droveAfterTheView || fellOnto) {
            continue;
        }
        if (before.holder != after.holder || before.surface != after.surface ||
            (!before.surface.empty() && glm::distance(before.position, after.position) > SAME_PLACE)) {
            throw SoakFailure(format("{} was {}, and is loaded {}.", before.name, describe(before), describe(after)));
        }
    }
}

} // namespace dv::soak
