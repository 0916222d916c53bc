/*
 * Checks a loaded level against the rules it must meet and collects each breach as an error or a
 * warning. check runs the groups of tests one after another over the controller's object lists,
 * the object tree and the minimap picture, and they all report through add into the shared
 * findings. Classes known here by type are read directly, the others by code name and by the text
 * of their properties. summarise counts the level's contents independently of the findings, and
 * findingsPass decides whether a list of findings is acceptable.
 */
#include "LevelValidator.h"

#include "LevelClassNames.h"
#include "LevelLimitCheck.h"
#include "actors/Present.h"
#include "actors/Santa.h"
#include "actors/Sleigh.h"
#include "actors/SleighHome.h"
#include "core/Ryx.h"
#include "image/MemoryImageFile.h"
#include "io/ResourceManager.h"
#include "language/Language.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/MyRootObject.h"
#include "net/RoleScope.h"
#include "object/ChildIterator.h"
#include "object/PropertyContainer.h"
#include "render/Texture.h"
#include "util/StringUtils.h"
#include "world/Area.h"
#include "world/BezierPath.h"
#include "world/EditorProxy.h"
#include "world/Hull.h"
#include "world/HullVertex.h"
#include "world/ZynObject.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

namespace {

// Largest distance allowed between where an object is drawn and where its physics point puts it.
constexpr float PHYS_POINT_TOLERANCE = 0.5f;
constexpr int AREA_KINDS = 6;
constexpr int SWEET_KINDS = 10;
constexpr int RUINING_KIND_FIRST = 2;
constexpr int RUINING_KIND_LAST = 4;
constexpr int DEADLY_KIND = 5;
constexpr int MINIMAP_WIDTH = 256;
constexpr int MINIMAP_HEIGHT = 192;
constexpr double LEAST_PAR_TIME = 1.0;
// A house's mailbox stands within this distance of the house's centre.
constexpr float MAILBOX_REACH = 300.0f;
// The colon belongs to the prefix, so the frame number starts right after it.
constexpr const char* MAILBOX_SKIN = "mailboxes:";

// False for a null object and also for a code name without a class, so a misspelt name silently
// matches nothing.
bool isOfCodeName(const RyxBase* object, const char* codeName) {
    const RuntimeClass* record = levelclasses::findByCodeName(codeName);
    return object && record && object->getClass()->isKindOf(record);
}

template <class T> bool isA(const RyxBase* object) {
    return object && object->getClass()->isKindOf(&T::classRecord);
}

// The text of a property by its level-file path, for the classes the validator knows by name only.
std::optional<std::string> propertyText(RyxBase& object, const std::string& path) {
    // Owns the property tree during the walk; the result is returned as a string of its own, so it
    // outlives the tree.
    const std::unique_ptr<PropertyContainer> list = object.buildPropertyList();
    Property* property = list.get();
    std::istringstream names(path);
    // Goes down one level for each dotted name: "lookAt.z" finds lookAt in the list, then z among
    // its children. A name that is not found ends the walk with nothing.
    for (std::string name; std::getline(names, name, '.');) {
        Property* found = nullptr;
        for (ChildIterator it(property, 0); !it.bDone && !found; it.next()) {
            auto* child = static_cast<Property*>(it.current);
            if (wideToUtf8(child->name) == name) {
                found = child;
            }
        }
        if (!found) {
            return std::nullopt;
        }
        property = found;
    }
    return wideToUtf8(property->toString());
}

// A missing property and a text that is no number both give 0.0, so a caller's test must treat 0
// as it would treat absence.
double propertyNumber(RyxBase& object, const std::string& path) {
    const std::optional<std::string> text = propertyText(object, path);
    return text ? std::strtod(text->c_str(), nullptr) : 0.0;
}

bool propertyFlag(RyxBase& object, const std::string& path) {
    const std::optional<std::string> text = propertyText(object, path);
    // Three texts count as set: the single character 0x0E, "1" and "true". Anything else, a
    // missing property included, is false.
    return text && (*text == std::string(1, '\x0e') || *text == "1" || *text == "true");
}

bool propertyLinked(RyxBase& object, const std::string& path) {
    const std::optional<std::string> text = propertyText(object, path);
    // An empty text, "NULL" and "0" all mean no link, as does a missing property.
    return text && !text->empty() && *text != "NULL" && *text != "0";
}

// Visits direct children only and accepts a null list, which counts as empty. The visitor gets
// plain RyxBase references and must test the class before it relies on a cast.
void forEachChild(RyxBase* list, const std::function<void(RyxBase&)>& visit) {
    if (!list) {
        return;
    }
    for (ChildIterator it(list, 0); !it.bDone; it.next()) {
        visit(*static_cast<RyxBase*>(it.current));
    }
}

int countChildren(RyxBase* list) {
    int count = 0;
    forEachChild(list, [&](RyxBase&) { ++count; });
    return count;
}

bool insideArea(const GameController& controller, const V3& point) {
    const auto& area = controller.playingArea;
    // The edges count as inside, and y grows from bottom to top.
    return point.x >= area.left && point.x <= area.right && point.y >= area.bottom && point.y <= area.top;
}

// The highest area kind at the point, or -1.
int areaKindAt(GameController& controller, const V3& point) {
    int kind = -1;
    forEachChild(controller.dangerAreaList, [&](RyxBase& object) {
        auto& area = static_cast<Area&>(object);
        // The class test comes first so that containsPoint is called on real areas only. Where
        // areas of kinds 1 and 5 overlap, the result is 5, whatever their order in the list.
        if (isA<Area>(&area) && area.containsPoint(point.x, point.y, point.z) && area.areaType > kind) {
            kind = area.areaType;
        }
    });
    return kind;
}

int tagFrames() {
    const auto* tags = static_cast<Texture*>(ryx->pResourceManager->find(false, u"tag"));
    // Without the texture the count is 0, and checkPresents then reports each present that is not
    // a sack as lacking a tag frame.
    return tags ? static_cast<int>(tags->skins.size()) : 0;
}

// Position of the owner's proxy in proxyList, or -1 without one; with several proxies the last
// counts. checkHeroAndSleigh takes a higher index as drawn later, so on top.
int proxyIndex(GameController& controller, RyxBase* owner) {
    int index = 0;
    int found = -1;
    forEachChild(controller.proxyList, [&](RyxBase& proxy) {
        if (static_cast<EditorProxy&>(proxy).getOwner() == owner) {
            found = index;
        }
        ++index;
    });
    return found;
}

// The number a mailbox shows (a plain object drawn with a frame of "mailboxes"), or nothing.
std::optional<int> mailboxNumber(RyxBase& object) {
    // Compares the class itself, so objects of derived classes are not taken for mailboxes even
    // with the same skin.
    if (object.getClass() != &ZynObject::classRecord) {
        return std::nullopt;
    }
    const std::optional<std::string> skin = propertyText(object, "pSkin");
    if (!skin || skin->rfind(MAILBOX_SKIN, 0) != 0) {
        return std::nullopt;
    }
    // "mailboxes:7" gives 7; atoi gives 0 when no digits follow the colon.
    return std::atoi(skin->c_str() + std::string(MAILBOX_SKIN).size());
}

bool isCreature(const RyxBase& object) {
    for (const char* name : {"Firefly", "Hedgehog", "Mole", "Owl", "Reindeer"}) {
        if (isOfCodeName(&object, name)) {
            return true;
        }
    }
    return false;
}

} // namespace

LevelValidator::LevelValidator(GameServer& server, int levelNumber)
    : server(server), levelNumber(levelNumber) {}

void LevelValidator::add(bool bError, const std::string& code, const void* object, const std::string& text) {
    // The void pointer is read back as a RyxBase, so callers must pass a pointer whose address is
    // that of the object's RyxBase part. A null object is reported as UID 0 and class "-".
    const auto* base = static_cast<const RyxBase*>(object);
    std::string className = base ? levelclasses::codeNameOf(base->getClass()) : "-";
    // Classes without a code name are reported under the name from their runtime class.
    if (base && className.empty()) {
        className = wideToUtf8(base->getClass()->getName());
    }
    findings.push_back({bError, code, base ? base->objectUID : 0, className, text});
}

std::vector<LevelValidator::Finding> LevelValidator::check() {
    // Held for the whole check, as the tests reach into the server's objects.
    RoleScope scope(&server, nullptr);
    // Lets check run again on the same validator without repeating earlier findings.
    findings.clear();
    GameController& controller = *static_cast<MyRootObject*>(server.root)->gameController;
    checkHeroAndSleigh(controller);
    checkPresents(controller);
    checkHomes(controller);
    checkObjects(controller);
    checkController(controller);
    checkTree();
    checkMinimap();
    // Whatever the limit check reports counts as an error; it has no way to raise a warning
    // through this callback.
    LevelLimitCheck::run(controller, [this](const std::string& code, const RyxBase* object,
                                            const std::string& text) { add(true, code, object, text); });
    return findings;
}

void LevelValidator::checkHeroAndSleigh(GameController& controller) {
    const int santas = countChildren(controller.santaList);
    RyxBase* hero =
        controller.santaList->firstChild ? static_cast<RyxBase*>(controller.santaList->firstChild) : nullptr;
    // Two Santas, or one object of another class, both fail. The tests further down still run on
    // the first child if it is a Santa, so one run can report several faults.
    if (santas != 1 || !isA<Santa>(hero)) {
        add(true, "santa", hero,
            "the level needs exactly one Santa, first in santaList (has " + std::to_string(santas) + ")");
    }
    RyxBase* sleigh = controller.sleighList->firstChild
                          ? static_cast<RyxBase*>(controller.sleighList->firstChild)
                          : nullptr;
    if (countChildren(controller.sleighList) != 1 || !isA<Sleigh>(sleigh)) {
        add(true, "sleigh", sleigh, "the level needs exactly one sleigh");
    }
    if (isA<Santa>(hero)) {
        auto& santa = static_cast<Santa&>(*hero);
        // The drawn position has to equal the physics point plus its offset, within the tolerance:
        // a gap of 0.4 passes, 0.6 is reported.
        if (santa.position.distance(santa.physPoint.position + santa.physPointOffset) >
            PHYS_POINT_TOLERANCE) {
            add(true, "physpoint", hero, "Santa is not drawn at his physics point");
        }
        if (!insideArea(controller, santa.position)) {
            add(true, "outside", hero, "Santa is outside the playing area");
        }
        const int santaIndex = proxyIndex(controller, hero);
        bool bCovered = false;
        for (RyxBase* list : {controller.presentList, controller.homeList}) {
            forEachChild(list, [&](RyxBase& object) {
                // With Santa's proxy at 4, a present or house at 7 covers him and one at 2 does
                // not. An object without a proxy has index -1 and can never cover him.
                bCovered = bCovered || proxyIndex(controller, &object) > santaIndex;
            });
        }
        if (bCovered) {
            add(false, "covered", hero, "Santa is drawn below a present or a house");
        }
    }
    if (isA<Sleigh>(sleigh) && !insideArea(controller, static_cast<Sleigh*>(sleigh)->position)) {
        add(true, "outside", sleigh, "the sleigh is outside the playing area");
    }
}

void LevelValidator::checkPresents(GameController& controller) {
    const int frames = tagFrames();
    int presents = 0;
    bool bSack = false;
    forEachChild(controller.presentList, [&](RyxBase& object) {
        if (!isA<Present>(&object)) {
            return;
        }
        // Sacks are counted as presents too, which the comparisons with presentsNeeded below rely
        // on.
        ++presents;
        auto& present = static_cast<Present&>(object);
        if (present.position.distance(present.physPoint.position + present.physPointOffset) >
            PHYS_POINT_TOLERANCE) {
            add(true, "physpoint", &present, "not drawn at its physics point");
        }
        if (!insideArea(controller, present.position)) {
            add(true, "outside", &present, "outside the playing area");
        }
        const int address = present.deliveryAddress;
        bool bHome = false;
        forEachChild(controller.homeList, [&](RyxBase& home) {
            const bool bSleighHome = isA<SleighHome>(&home);
            // The kind of home must fit as well as the address: a sack for address 3 needs a
            // SleighHome 3, and an ordinary house 3 does not satisfy it. The reverse holds for
            // other presents.
            bHome = bHome || (isA<Home>(&home) && static_cast<Home&>(home).homeAddress == address &&
                              bSleighHome == present.bIsSack);
        });
        if (present.bIsSack) {
            bSack = true;
            if (!bHome) {
                add(true, "sack-home", &present, "no SleighHome " + std::to_string(address));
            }
        } else {
            if (!bHome) {
                add(true, "no-home", &present, "no house " + std::to_string(address));
            }
            // The address doubles as the index of a tag frame, so with 10 frames the addresses 0
            // to 9 are valid.
            if (address < 0 || address >= frames) {
                add(true, "tag-frame", &present, "no tag frame " + std::to_string(address));
            }
        }
        // Tested at the physics point, not at the drawn position used for the playing area.
        const V3 spawn = present.physPoint.position;
        const int kind = areaKindAt(controller, spawn);
        // Kinds 2 to 4 and any point below the bottom edge are errors, kind 5 is only a warning,
        // and kinds 0 and 1 or no area (-1) pass.
        if ((kind >= RUINING_KIND_FIRST && kind <= RUINING_KIND_LAST) ||
            spawn.y < controller.playingArea.bottom) {
            add(true, "ruin-spawn", &present, "placed where it is ruined at once");
        } else if (kind == DEADLY_KIND) {
            add(false, "spawn-5", &present, "placed in an area of kind 5");
        }
    });
    // Needing 5 with 4 presents placed is an error; a bonus level is exempt.
    if (controller.presentsNeeded > presents && !controller.bBonusLevel) {
        add(true, "needed", &controller,
            "presentsNeeded " + std::to_string(controller.presentsNeeded) + " above the " +
                std::to_string(presents) + " presents");
    }
    // With 4 presents, one of them the sack, and 3 needed, the other three are enough to finish.
    if (bSack && presents > controller.presentsNeeded) {
        add(false, "sack-optional", &controller,
            "with extras any presentsNeeded presents finish without the sack");
    }
    if (levelNumber == 0 && bSack && presents > 1) {
        add(false, "needsack", &controller, "level 0 with a present besides the sack");
    }
    if (controller.bBonusLevel && presents > 0) {
        add(false, "bonus", &controller, "a bonus level with presents");
    }
}

void LevelValidator::checkHomes(GameController& controller) {
    forEachChild(controller.homeList, [&](RyxBase& object) {
        if (!isA<Home>(&object)) {
            return;
        }
        auto& home = static_cast<Home&>(object);
        if (!insideArea(controller, home.position)) {
            add(true, "outside", &home, "outside the playing area");
        }
        // Only ordinary houses are warned about; a SleighHome may have the address 0.
        if (!isA<SleighHome>(&home) && home.homeAddress == 0) {
            add(false, "home-zero", &home, "a house numbered 0");
        }
    });
    checkMailboxes(controller);
}

// Each house has its mailbox beside it, the nearest to it, showing its number; each mailbox belongs
// to the nearest house and shows its number.
void LevelValidator::checkMailboxes(GameController& controller) {
    // Each mailbox is kept with the number read from its skin, so the two passes below need not
    // parse it again.
    std::vector<std::pair<ZynObject*, int>> mailboxes;
    forEachChild(controller.objectList, [&](RyxBase& object) {
        if (const std::optional<int> number = mailboxNumber(object)) {
            mailboxes.emplace_back(static_cast<ZynObject*>(&object), *number);
        }
    });
    std::vector<Home*> houses;
    forEachChild(controller.homeList, [&](RyxBase& object) {
        // SleighHome objects pass the Home test too and must be left out, as they need no mailbox.
        if (isA<Home>(&object) && !isA<SleighHome>(&object)) {
            houses.push_back(static_cast<Home*>(&object));
        }
    });
    for (Home* house : houses) {
        const std::pair<ZynObject*, int>* nearest = nullptr;
        for (const auto& mailbox : mailboxes) {
            // The strict comparison keeps the first of two mailboxes at equal distance. The
            // pointer stays valid because the vector no longer changes.
            if (!nearest || house->position.distance(mailbox.first->position) <
                                house->position.distance(nearest->first->position)) {
                nearest = &mailbox;
            }
        }
        // A mailbox exactly 300 away still counts as beside the house. Without a nearby one only
        // this finding is raised, and the number is not compared.
        if (!nearest || house->position.distance(nearest->first->position) > MAILBOX_REACH) {
            add(true, "mailbox", house, "no mailbox beside house " + std::to_string(house->homeAddress));
        } else if (nearest->second != house->homeAddress) {
            add(true, "mailbox-number", house,
                "house " + std::to_string(house->homeAddress) + " has the mailbox of " +
                    std::to_string(nearest->second));
        }
    }
    // The second pass finds stray mailboxes the first cannot see. If house 3 has mailbox 3 at
    // distance 100 and mailbox 7 at 200, the house passes, but mailbox 7 is reported here because
    // its nearest house has another number.
    for (const auto& [mailbox, number] : mailboxes) {
        Home* nearest = nullptr;
        for (Home* house : houses) {
            if (!nearest ||
                mailbox->position.distance(house->position) < mailbox->position.distance(nearest->position)) {
                nearest = house;
            }
        }
        if (!nearest || mailbox->position.distance(nearest->position) > MAILBOX_REACH ||
            nearest->homeAddress != number) {
            add(true, "mailbox-number", mailbox,
                "mailbox " + std::to_string(number) + " stands beside no house of that number");
        }
    }
}

void LevelValidator::checkObjects(GameController& controller) {
    const auto* language = static_cast<const Language*>(ryx->pLanguage.get());
    // Starts with the sweets saved in the level; each SweetPath below adds its instances, and the
    // total decides the bonus level warning at the end.
    int sweets = countChildren(controller.sweetList);
    forEachChild(controller.dangerAreaList, [&](RyxBase& object) {
        auto& area = static_cast<Area&>(object);
        // Rectangles are exempt, and scales within 0.0001 of 1 count as unscaled.
        if (isA<Area>(&area) && !area.bRectangularArea && std::fabs(area.scale.x - 1.0f) > 1e-4f) {
            add(false, "area-circle", &area, "a scaled circle: presents test it unscaled");
        }
    });
    forEachChild(controller.objectList, [&](RyxBase& object) {
        // A value of exactly 0 is reported, and so is a telescope without the property, since that
        // reads as 0.
        if (isOfCodeName(&object, "Telescope") && propertyNumber(object, "lookAt.z") >= 0.0) {
            add(true, "telescope-z", &object, "lookAt.z must be below 0");
        }
        if (isOfCodeName(&object, "Switch") && propertyFlag(object, "bAutomatic") &&
            !propertyFlag(object, "bOnceOnly")) {
            add(true, "switch-auto", &object, "an automatic switch that is not once-only");
        }
        if (isOfCodeName(&object, "PathFollower")) {
            const std::optional<std::string> path = propertyText(object, "pPath");
            RyxBase* target = nullptr;
            // The link is known only as text, so the target is found by formatting the address of
            // each object in objectList and comparing. A path outside that list is not found.
            forEachChild(controller.objectList, [&](RyxBase& candidate) {
                if (path && wideToUtf8(Property::formatAddress(&candidate)) == *path) {
                    target = &candidate;
                }
            });
            // The order matters: isA is false for a null target, so hasSegment is called on a real
            // BezierPath only.
            if (!propertyLinked(object, "pPath") || !isA<BezierPath>(target) ||
                !static_cast<BezierPath*>(target)->hasSegment()) {
                add(true, "follower-path", &object, "no path, or a path without segments");
            }
        }
        // One positive time is enough: inTime 0 with outTime 2 passes.
        if (isOfCodeName(&object, "Mole") && propertyNumber(object, "inTime") <= 0.0 &&
            propertyNumber(object, "outTime") <= 0.0) {
            add(true, "mole-times", &object, "inTime and outTime both 0 or less");
        }
        if (isOfCodeName(&object, "TriggerHint")) {
            for (const char* key : {"hintTitleID", "hintTextID"}) {
                const std::optional<std::string> id = propertyText(object, key);
                // An absent or empty ID is allowed. Without a language each ID that is set gets
                // reported, as none can be looked up.
                if (id && !id->empty() && (!language || !language->hasString(utf8ToWide(*id)))) {
                    add(true, "hint-id", &object, std::string(key) + " " + *id + " is not a text");
                }
            }
        }
        if (isOfCodeName(&object, "SweetPath")) {
            const double kind = propertyNumber(object, "sweetType");
            // Both ends of the range must be valid kinds: type 8 with delta 1 ends at 9 and
            // passes, with delta 2 it ends at 10 and is reported. A negative delta is tested the
            // same way.
            const double last = kind + propertyNumber(object, "sweetTypeDelta");
            if (kind < 0 || kind >= SWEET_KINDS || last < 0 || last >= SWEET_KINDS) {
                add(true, "sweets", &object, "a sweet kind outside 0 to 9");
            }
            sweets += static_cast<int>(propertyNumber(object, "sweetInstances"));
            // Reported only when the path has layout points and the level also holds saved sweets.
            if (countChildren(&object) > 0 && countChildren(controller.sweetList) > 0) {
                add(true, "generated", &object, "sweets saved on the path's layout points");
            }
        }
    });
    forEachChild(controller.sweetList, [&](RyxBase& object) {
        const double kind = propertyNumber(object, "type");
        if (kind < 0 || kind >= SWEET_KINDS) {
            add(true, "sweets", &object, "a sweet kind outside 0 to 9");
        }
    });
    if (controller.bBonusLevel && sweets == 0) {
        add(false, "bonus", &controller, "a bonus level without sweets");
    }
}

void LevelValidator::checkController(GameController& controller) {
    // A level has to be saved with its controller in state 0; another value is reported as
    // generated data.
    if (controller.state != 0) {
        add(true, "generated", &controller, "controller state " + std::to_string(controller.state));
    }
    const auto& area = controller.playingArea;
    forEachChild(controller.objectList, [&](RyxBase& object) {
        if (object.getClass() != &ZynObject::classRecord) {
            return;
        }
        const Hull* hull = static_cast<ZynObject&>(object).pHull;
        if (!hull || hull->countVertices() != 4) {
            return;
        }
        // A saved boundary is recognised by shape: a plain ZynObject whose hull has four vertices,
        // the first exactly at the top left corner of the playing area. The coordinates are
        // compared without tolerance.
        const auto* first = static_cast<const HullVertex*>(hull->vertices.firstChild);
        if (first && first->vertex.x == area.left && first->vertex.y == area.top) {
            add(true, "generated", &object, "a saved boundary");
        }
    });
    // The two kinds of level have different limits: a parTime of exactly 1 fails in an ordinary
    // level, while 0.5 is enough in a bonus level.
    if (controller.parTime <= LEAST_PAR_TIME && !controller.bBonusLevel) {
        add(true, "par", &controller, "parTime must be above 1");
    }
    if (controller.bBonusLevel && controller.parTime <= 0.0) {
        add(true, "par", &controller, "a bonus level needs a parTime above 0");
    }
}

void LevelValidator::checkTree() {
    const int32_t next = server.nextObjectUID;
    // A std::function, because the lambda calls itself by name to walk the tree. The root is
    // tested as well.
    std::function<void(RyxBase&)> visit = [&](RyxBase& object) {
        // With a next UID of 120, an object numbered 119 passes and one numbered 120 is reported.
        if (object.objectUID >= next) {
            add(true, "uid", &object, "UID not below " + std::to_string(next));
        }
        forEachChild(&object, visit);
    };
    visit(*server.root);
}

void LevelValidator::checkMinimap() {
    // A negative number stands for a level without a minimap of its own to look for.
    if (levelNumber < 0) {
        return;
    }
    // The number is padded to two digits: level 7 looks for "minimap07", level 12 for "minimap12".
    const std::u16string name = formatString(u"minimap%02d", levelNumber);
    auto* picture = static_cast<MemoryImageFile*>(ryx->pResourceManager->find(false, name));
    // unpurge comes before the size is read. A missing picture skips it and ends in the same
    // finding as a wrong size.
    if (picture) {
        picture->unpurge();
    }
    if (!picture || picture->width != MINIMAP_WIDTH || picture->height != MINIMAP_HEIGHT) {
        add(true, "minimap", nullptr, wideToUtf8(name) + " is missing or not 256 x 192");
    }
}

LevelValidator::Summary LevelValidator::summarise() {
    RoleScope scope(&server, nullptr);
    GameController& controller = *static_cast<MyRootObject*>(server.root)->gameController;
    Summary summary;
    int presents = 0;
    forEachChild(controller.presentList, [&](RyxBase& object) {
        if (isA<Present>(&object) && static_cast<Present&>(object).bIsSack) {
            ++summary.sacks;
        } else {
            ++presents;
        }
    });
    const int all = presents + summary.sacks;
    // Splits the presents as a player has to deliver them. With 5 presents, 1 sack and 4 needed,
    // presents is 4 and extras 2; with 6 needed, presents is 5 and extras 0, the sack being the
    // sixth. The first min keeps extras from going negative when more are needed than exist.
    const int needed = std::min(controller.presentsNeeded, all);
    summary.presents = std::min(needed, presents);
    summary.extras = all - needed;
    summary.homes = 0;
    forEachChild(controller.homeList,
                 [&](RyxBase& home) { summary.homes += isA<SleighHome>(&home) ? 0 : 1; });
    summary.secrets = countChildren(controller.secretList);
    summary.items = countChildren(controller.sweetList);
    forEachChild(controller.objectList, [&](RyxBase& object) {
        // Items are the saved sweets plus the number each SweetPath is set to produce, the same
        // sum checkObjects makes.
        if (isOfCodeName(&object, "SweetPath")) {
            summary.items += static_cast<int>(propertyNumber(object, "sweetInstances"));
        }
        summary.checkpoints += isOfCodeName(&object, "Checkpoint") ? 1 : 0;
        summary.creatures += isCreature(object) ? 1 : 0;
    });
    forEachChild(controller.dangerAreaList, [&](RyxBase& object) {
        if (isA<Area>(&object)) {
            // The clamp keeps the index within the six kinds: an area type of -1 is counted under
            // 0, and 9 under 5.
            ++summary.areasByKind[std::clamp(static_cast<Area&>(object).areaType, 0, AREA_KINDS - 1)];
        }
    });
    summary.parTime = controller.parTime;
    summary.bBonus = controller.bBonusLevel;
    return summary;
}

// One line per finding, such as "LEVEL: error outside 12 Santa: Santa is outside the playing
// area", where 12 is the object's UID.
std::string formatFinding(const std::string& level, const LevelValidator::Finding& finding) {
    return level + ": " + (finding.bError ? "error " : "warning ") + finding.code + " " +
           std::to_string(finding.uid) + " " + finding.className + ": " + finding.text;
}

bool findingsPass(const std::vector<LevelValidator::Finding>& findings,
                  const std::set<std::string>& allowed) {
    for (const LevelValidator::Finding& finding : findings) {
        // An entry in the allowed set covers either a code everywhere, as "covered", or one
        // object, as "covered@12".
        const bool bAllowed =
            allowed.count(finding.code) || allowed.count(finding.code + "@" + std::to_string(finding.uid));
        // Allowing a code excuses warnings only; an error fails the level whatever the set holds.
        // An empty list of findings passes.
        if (finding.bError || !bAllowed) {
            return false;
        }
    }
    return true;
}
