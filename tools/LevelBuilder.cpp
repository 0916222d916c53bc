/*
 * Turns a level script into a level by replaying its statements on a running server. parse only
 * cuts the text into statements and touches no engine object, so a wrong class, key or value shows
 * up later, in build. build runs the statements in script order: each one finds an object the
 * level already has or creates a new one, records its label and applies its keys. A "#label" value
 * can therefore name only the same object or an earlier one. Drawing order is settled once, after
 * the last statement. The first failure stops the work with the file and line in its text, and
 * what was done to the server until then remains.
 */
#include "LevelBuilder.h"

#include "LevelClassNames.h"
#include "actors/Sleigh.h"
#include "editor/ContextEditor.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/MyRootObject.h"
#include "net/RoleScope.h"
#include "object/ChildIterator.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDWORD.h"
#include "object/PropertyDouble.h"
#include "object/PropertyEnumBase.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyPointer.h"
#include "object/PropertyRPCBase.h"
#include "object/PropertyUColor.h"
#include "object/PropertyUString.h"
#include "object/RPC.h"
#include "render/Skin.h"
#include "util/StringUtils.h"
#include "world/Area.h"
#include "world/BezierPath.h"
#include "world/BezierVertex.h"
#include "world/EditorProxy.h"
#include "world/Hull.h"
#include "world/PhysObject.h"
#include "world/Terrain.h"
#include "world/TerrainDeco.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

namespace {

// Keys that the builder handles itself. The property pass in applyKeys skips them, so a new
// builder key missing here would be looked up as a property of the object.
const std::set<std::string> kBuilderKeys = {"at",      "construct", "hull",   "points", "tangents",
                                            "heights", "rect",      "circle", "layer",  "allow"};
// The builder keys that shape an object; applyKeys runs them after the properties are set.
const std::set<std::string> kGeometryKeys = {"hull", "points", "tangents", "heights", "rect", "circle"};
// These names stand for objects the level already has. runStatement looks them up through
// existingObject and never creates them.
const std::set<std::string> kMadeByStart = {"controller", "editor", "santa", "sleigh", "terrain", "strip"};

// The whole text must be one finite number: "1.5x", "inf" and "nan" are refused. The empty text
// needs its own test, because strtod leaves the end pointer on its terminator as if all had been
// read.
std::optional<double> strictNumber(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Parses into a wider type so that values outside 32 bits can be seen: 2147483648 is refused. On
// overflow strtoll returns its own limit, which is outside the range as well.
bool isStrictInt(const std::string& text) {
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && value >= INT32_MIN && value <= INT32_MAX;
}

// Up to eight digits, which is 32 bits, with or without a lowercase "0x": "ff00" and "0xff00" both
// pass.
bool isStrictHex(const std::string& text) {
    const std::string digits = text.rfind("0x", 0) == 0 ? text.substr(2) : text;
    return !digits.empty() && digits.size() <= 8 &&
           digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

// An empty part at the end is not returned: "1,2," gives two parts and the empty text none. An
// empty part in the middle is kept, so "1,,2" gives three and then fails as a list of numbers.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) {
        parts.push_back(part);
    }
    return parts;
}

// "X,Y[,Z]" with at least `least` numbers.
std::optional<std::vector<float>> numbers(const std::string& text, size_t least, size_t most) {
    std::vector<float> values;
    for (const std::string& part : split(text, ',')) {
        const std::optional<double> value = strictNumber(part);
        if (!value) {
            return std::nullopt;
        }
        values.push_back(static_cast<float>(*value));
    }
    if (values.size() < least || values.size() > most) {
        return std::nullopt;
    }
    return values;
}

// Points "X,Y;X,Y;..." with an optional last word "closed".
std::optional<std::vector<V3>> pointList(const std::string& text, bool& bClosed) {
    // "0,0;4,0;4,3;closed" gives three points and sets bClosed. The word counts only at the end;
    // anywhere else it is read as a point and fails.
    std::vector<std::string> parts = split(text, ';');
    bClosed = !parts.empty() && parts.back() == "closed";
    if (bClosed) {
        parts.pop_back();
    }
    std::vector<V3> points;
    for (const std::string& part : parts) {
        const std::optional<std::vector<float>> xy = numbers(part, 2, 2);
        if (!xy) {
            return std::nullopt;
        }
        points.push_back({(*xy)[0], (*xy)[1], 0.0f});
    }
    // Reached when the text is empty or holds only "closed".
    if (points.empty()) {
        return std::nullopt;
    }
    return points;
}

// Splits a line into words; double quotes keep spaces in a value; " #" followed by a space or the
// end of the line starts a comment.
std::vector<std::string> words(const std::string& line) {
    // Quotes may open in the middle of a word and are dropped from it: name="a b" becomes the
    // single word name=a b. A quote that is never closed runs to the end of the line.
    std::vector<std::string> result;
    std::string word;
    bool bQuoted = false;
    bool bInWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (bQuoted) {
            if (c == '"') {
                bQuoted = false;
            } else {
                word += c;
            }
            continue;
        }
        if (c == '"') {
            // Marking the word as begun here lets an empty pair of quotes give an empty word.
            bQuoted = bInWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (bInWord) {
                result.push_back(word);
            }
            word.clear();
            // The next test needs this flag: only a "#" at the start of a word can begin a
            // comment, so "#door" remains a word and "a#" keeps its sign.
            bInWord = false;
        } else if (c == '#' && !bInWord && (i + 1 == line.size() || line[i + 1] == ' ')) {
            break;
        } else {
            word += c;
            bInWord = true;
        }
    }
    if (bInWord) {
        result.push_back(word);
    }
    return result;
}

// Looks at direct children only and returns the first match, or null. setPropertyText calls it
// once for each step of a dotted path.
Property* findChild(Property* parent, const std::string& name) {
    for (ChildIterator it(parent, 0); !it.bDone; it.next()) {
        auto* child = static_cast<Property*>(it.current);
        if (wideToUtf8(child->name) == name) {
            return child;
        }
    }
    return nullptr;
}

// True for derived classes too, and false for null. The casts in this code rely on it as their
// check.
bool isOfClass(const RyxBase* object, const RuntimeClass& record) {
    return object && object->getClass()->isKindOf(&record);
}

// Sets one leaf property from its text; false with the reason when the text does not fit its type.
bool setLeaf(Property& property, const std::string& text, std::string& reason) {
    const std::u16string wide = utf8ToWide(text);
    if (isOfClass(&property, PropertyBool::classRecord)) {
        if (text != "0" && text != "1" && text != "true" && text != "false") {
            reason = "not a bool (0, 1, true, false)";
            return false;
        }
        *static_cast<PropertyBool&>(property).pMember = text == "1" || text == "true";
        return true;
    }
    // With a count of 4 the choices are 0 to 3. isStrictInt goes first, so atoi only sees text
    // that fits an int.
    if (isOfClass(&property, PropertyEnumBase::classRecord)) {
        const int count = static_cast<PropertyEnumBase&>(property).count;
        if (!isStrictInt(text) || std::atoi(text.c_str()) < 0 || std::atoi(text.c_str()) >= count) {
            reason = "not a choice from 0 to " + std::to_string(count - 1);
            return false;
        }
    } else if (isOfClass(&property, PropertyInt::classRecord)) {
        if (!isStrictInt(text)) {
            reason = "not an integer";
            return false;
        }
    } else if (isOfClass(&property, PropertyDWORD::classRecord) ||
               isOfClass(&property, PropertyUColor::classRecord)) {
        if (!isStrictHex(text)) {
            reason = "not a hexadecimal number";
            return false;
        }
    } else if (isOfClass(&property, PropertyFloat::classRecord) ||
               isOfClass(&property, PropertyDouble::classRecord)) {
        if (!strictNumber(text)) {
            reason = "not a number";
            return false;
        }
    } else if (isOfClass(&property, PropertyPointer::classRecord)) {
        auto& pointer = static_cast<PropertyPointer&>(property);
        // The text is applied first and the member inspected afterwards: still null means that
        // nothing fitting was found. "0" is the one way to ask for null. On failure the member has
        // already been overwritten.
        pointer.fromString(wide);
        if (text != "0" && *pointer.pMember == nullptr) {
            reason = "no resource or object of a fitting class";
            return false;
        }
        return true;
    } else if (!isOfClass(&property, PropertyUString::classRecord)) {
        reason = "not a single value";
        return false;
    }
    // Shared end for the types whose text was checked above, and for strings, which take any text.
    property.fromString(wide);
    return true;
}

void invokeConstructor(Property& constructor) {
    static_cast<PropertyRPCBase&>(constructor).getRPC()->invoke();
}

} // namespace

LevelBuilder::LevelBuilder(std::string fileName) : fileName(std::move(fileName)) {}

// Gives a prefix such as "level.txt:12: ", which the messages of parse and build start with.
std::string LevelBuilder::where(int line) const {
    return fileName + ":" + std::to_string(line) + ": ";
}

bool LevelBuilder::parse(const std::string& text, std::string& failure) {
    std::istringstream in(text);
    std::string row;
    for (int number = 1; std::getline(in, row); ++number) {
        // A line ending in a backslash goes on in the next without its indent; the statement keeps its
        // first line's number.
        const int firstLine = number;
        // A carriage return is removed first, which uncovers a backslash in front of it, so both
        // kinds of line ending work. The loop repeats because the joined text may itself end in a
        // backslash. "rect=\" followed by an indented "4,2" becomes "rect=4,2"; to separate words,
        // a space must stand before the backslash.
        while (!row.empty() && (row.back() == '\\' || row.back() == '\r')) {
            const bool bContinued = row.back() == '\\';
            row.pop_back();
            std::string next;
            if (bContinued && std::getline(in, next)) {
                const size_t start = next.find_first_not_of(" \t");
                row += start == std::string::npos ? "" : next.substr(start);
                // Counts the swallowed line too, so the statements after it keep their true line
                // numbers.
                ++number;
            }
        }
        const size_t first = row.find_first_not_of(" \t\r");
        // At the start of a line any "#" makes a comment, even without a space after it. Past this
        // test the row holds at least one word, so reading tokens[0] below is valid.
        if (first == std::string::npos || row[first] == '#') {
            continue;
        }
        const std::vector<std::string> tokens = words(row);
        Statement statement;
        statement.line = firstLine;
        statement.className = tokens[0];
        for (size_t i = 1; i < tokens.size(); ++i) {
            const std::string& token = tokens[i];
            const size_t equals = token.find('=');
            // A label is recognised only as the second word, as in "Area #door at=1,2". Further
            // on, such a token counts as a plain word, which runStatement refuses.
            if (i == 1 && token.size() > 1 && token[0] == '#' && equals == std::string::npos) {
                statement.label = token.substr(1);
            } else if (equals == std::string::npos) {
                statement.words.push_back(token);
            } else if (equals == 0) {
                failure = where(number) + "a value without a key: " + token;
                return false;
            } else {
                // Splits at the first equals sign, so the value may contain more of them. Keys
                // stay in script order and repeats are kept, which matters to the passes in
                // applyKeys.
                statement.keys.emplace_back(token.substr(0, equals), token.substr(equals + 1));
            }
        }
        statements.push_back(statement);
    }
    return true;
}

bool LevelBuilder::build(GameServer& server, const std::string& levelName, std::string& failure) {
    // The scope lasts until build returns, so the statements and the ordering after them all run
    // within it.
    RoleScope scope(&server, nullptr);
    auto* root = static_cast<MyRootObject*>(server.root);
    GameController& controller = *root->gameController;
    for (const Statement& statement : statements) {
        if (!runStatement(statement, server, controller, failure)) {
            return false;
        }
    }
    // Has to wait for the last statement, because it sorts the finished list of placed objects
    // along with the rest.
    orderDrawing(controller);
    if (auto* editor = controller.editor) {
        editor->levelName = utf8ToWide(levelName);
        // Read after all statements, so the camera starts at the place the script gave him. The
        // camera keeps its own z.
        const V3 santa = controller.findHero()->position;
        editor->editorCamera = {santa.x, santa.y, editor->editorCamera.z};
    }
    return true;
}

// Returns null when the level has no such object, which runStatement reports. The two lists are
// tested for a first child before the matching find function is called.
RyxBase* LevelBuilder::existingObject(const std::string& name, GameController& controller) const {
    if (name == "controller") {
        return &controller;
    }
    if (name == "editor") {
        return controller.editor;
    }
    if (name == "santa") {
        return controller.santaList->firstChild ? controller.findHero() : nullptr;
    }
    if (name == "sleigh") {
        return controller.sleighList->firstChild ? controller.findSleigh() : nullptr;
    }
    // Only "terrain" and "strip" get this far, given the names in kMadeByStart. The class must
    // match exactly, so a derived class is passed over, and the first match in the object list
    // wins.
    const RuntimeClass& wanted = name == "terrain" ? Terrain::classRecord : TerrainDeco::classRecord;
    for (ChildIterator it(controller.objectList, 0); !it.bDone; it.next()) {
        if (it.current->getClass() == &wanted) {
            return static_cast<RyxBase*>(it.current);
        }
    }
    return nullptr;
}

bool LevelBuilder::runStatement(const Statement& statement, GameServer& server, GameController& controller,
                                std::string& failure) {
    const bool bMadeByStart = kMadeByStart.count(statement.className) > 0;
    RyxBase* object = nullptr;
    if (bMadeByStart) {
        object = existingObject(statement.className, controller);
        if (!object) {
            failure = where(statement.line) + "the level has no " + statement.className;
            return false;
        }
    } else if (!(object = createObject(statement, server, failure))) {
        return false;
    }
    // Words are checked before any key is applied. "delete" on a terrain or strip is the only one
    // accepted.
    for (const std::string& word : statement.words) {
        const bool bDeletable = statement.className == "terrain" || statement.className == "strip";
        if (word != "delete" || !bDeletable) {
            failure = where(statement.line) + "unknown word: " + word;
            return false;
        }
    }
    // The label is stored before the keys are applied, so a key may refer to its own object. A
    // second use is refused rather than moving the label to another object.
    if (!statement.label.empty()) {
        if (labels.count(statement.label)) {
            failure = where(statement.line) + "label #" + statement.label + " is used twice";
            return false;
        }
        labels[statement.label] = object;
    }
    // The third argument says whether the object is new, which decides if its constructor must run
    // and if it joins a level list.
    if (!applyKeys(statement, *object, !bMadeByStart, failure)) {
        return false;
    }
    // Whatever word is left here can only be "delete". The object goes after its keys have been
    // applied.
    if (!statement.words.empty()) {
        server.netDelete(object);
    }
    return true;
}

RyxBase* LevelBuilder::createObject(const Statement& statement, GameServer& server, std::string& failure) {
    RuntimeClass* record = levelclasses::findByCodeName(statement.className);
    // A Present has no single class: its kind key picks one. A missing or non-integer kind gives a
    // null record, as does a number for which presentKindClass finds nothing.
    if (statement.className == "Present") {
        const auto kind = std::find_if(statement.keys.begin(), statement.keys.end(),
                                       [](const auto& key) { return key.first == "kind"; });
        record = kind == statement.keys.end() || !isStrictInt(kind->second)
                     ? nullptr
                     : levelclasses::presentKindClass(std::atoi(kind->second.c_str()));
        if (!record) {
            failure = where(statement.line) + "Present needs kind=0 to 13";
            return nullptr;
        }
    }
    // The cast to EditorObject below is unchecked, so other classes must be turned away here.
    if (!record || !record->isKindOf(&EditorObject::classRecord)) {
        failure = where(statement.line) + "unknown class: " + statement.className;
        return nullptr;
    }
    if (!record->factory) {
        failure = where(statement.line) + "class " + statement.className + " is not built";
        return nullptr;
    }
    // Asked before the factory runs, so a refusal leaves no unregistered object behind.
    if (!server.bAllowNewObjectRegistations) {
        failure = where(statement.line) + "the role refuses new objects";
        return nullptr;
    }
    auto* object = static_cast<EditorObject*>(static_cast<RyxBase*>(record->factory()));
    server.registerObject(object, 0);
    std::string layer;
    // If the key is repeated, the last layer counts. Its spelling is checked later, in applyKeys.
    for (const auto& [key, value] : statement.keys) {
        if (key == "layer") {
            layer = value;
        }
    }
    // Objects without a layer are noted too, with an empty text; orderDrawing then treats them
    // like the rest.
    placed.push_back({object, layer});
    return object;
}

bool LevelBuilder::applyKeys(const Statement& statement, RyxBase& object, bool bNew, std::string& failure) {
    const std::string here = where(statement.line);
    std::string reason;
    std::optional<std::string> construct;
    // First pass: gathers what is needed before the object is touched. A repeated construct
    // replaces the earlier one, while each allow adds an entry: "CODE" on the object with UID 57
    // becomes "CODE@57".
    for (const auto& [key, value] : statement.keys) {
        if (key == "construct") {
            construct = value;
        } else if (key == "allow") {
            allowances.push_back(value + "@" + std::to_string(object.objectUID));
        } else if (key == "layer" && value != "back" && value != "front") {
            failure = here + "layer is back or front, not " + value;
            return false;
        }
    }
    // A new object has its constructor run even without a construct key, with the parameters left
    // as the property list gives them. An existing object runs it again only when the key is
    // present.
    if (bNew || construct) {
        const std::unique_ptr<PropertyContainer> list = object.buildPropertyList();
        Property* constructor = list->findConstructor();
        if (!constructor) {
            failure = here + statement.className + " has no constructor";
            return false;
        }
        std::vector<std::string> arguments = construct ? split(*construct, ',') : std::vector<std::string>{};
        size_t index = 0;
        // Walks the parameters and the arguments side by side. The index is tested before the
        // argument is read, so too few arguments end in the "missing" message.
        for (ChildIterator it(constructor, 0); !it.bDone && construct; it.next(), ++index) {
            const std::string argument =
                index < arguments.size() ? resolveValue(arguments[index], reason) : "";
            if (index >= arguments.size() || !reason.empty() ||
                !setLeaf(*static_cast<Property*>(it.current), argument, reason)) {
                failure = here + "bad construct argument " + std::to_string(index + 1) +
                          (reason.empty() ? ": missing" : ": " + reason);
                return false;
            }
        }
        // After the loop index is the number of parameters, so this catches surplus arguments:
        // three given for two parameters leaves 2 against 3.
        if (construct && index != arguments.size()) {
            failure = here + "construct takes " + std::to_string(index) + " arguments";
            return false;
        }
        // Runs only when all parameters are filled. The constructor was found inside list, which
        // stays alive through the call.
        invokeConstructor(*constructor);
    }
    auto* editable =
        isOfClass(&object, EditorObject::classRecord) ? static_cast<EditorObject*>(&object) : nullptr;
    // Only new objects are announced and added to their level list, and only once constructed.
    // editable needs no null test here, since createObject makes nothing but EditorObjects.
    if (bNew) {
        object.rpcNetPostReplicate();
        object.rpcNetPostReplicateGlobal();
        editable->pLevelList->rpcAddChild(editable);
    }
    // The move comes before the properties, so a property in the same statement that touches the
    // position has the last word, wherever it stands in the line.
    for (const auto& [key, value] : statement.keys) {
        if (key == "at") {
            if (!applyBuilderKey(key, value, object, reason)) {
                failure = here + "bad at: " + reason;
                return false;
            }
        }
    }
    for (const auto& [key, value] : statement.keys) {
        // The kind of a Present has done its work in createObject and is not looked up as a
        // property.
        if (kBuilderKeys.count(key) || (key == "kind" && statement.className == "Present")) {
            continue;
        }
        if (!setPropertyText(object, key, value, reason)) {
            failure = here + reason;
            return false;
        }
    }
    // Geometry comes last because it reads values that properties may have changed, such as a
    // terrain's number of segments. Within this pass script order holds, so points must be written
    // before the tangents that belong to them.
    for (const auto& [key, value] : statement.keys) {
        if (kGeometryKeys.count(key) && !applyBuilderKey(key, value, object, reason)) {
            failure = here + "bad " + key + ": " + reason;
            return false;
        }
    }
    // Raised once, after all passes, and skipped for an object that is no EditorObject.
    if (editable) {
        editable->raiseEdited();
    }
    return true;
}

bool LevelBuilder::setPropertyText(RyxBase& object, const std::string& path, const std::string& value,
                                   std::string& failure) {
    const std::unique_ptr<PropertyContainer> list = object.buildPropertyList();
    Property* property = list.get();
    // Goes down one level for each name: "a.b" finds a in the object's list and then b below a. A
    // missing step reports the full path.
    for (const std::string& name : split(path, '.')) {
        property = findChild(property, name);
        if (!property) {
            failure = "unknown key: " + path;
            return false;
        }
    }
    // Only the last property of the path is tested for this flag.
    if (property->flags & Property::READ_ONLY) {
        failure = "read-only key: " + path;
        return false;
    }
    std::string reason;
    const std::string text = resolveValue(value, reason);
    if (!reason.empty() || !setLeaf(*property, text, reason)) {
        failure = "bad value for " + path + ": " + reason;
        return false;
    }
    return true;
}

std::string LevelBuilder::resolveValue(const std::string& value, std::string& failure) const {
    // Any longer text starting with "#" is taken for a label, whatever the type of the property; a
    // lone "#" passes through unchanged.
    if (value.size() < 2 || value[0] != '#') {
        return value;
    }
    const auto found = labels.find(value.substr(1));
    if (found == labels.end()) {
        failure = "unknown label " + value;
        // The empty text alone would not show an error, so callers test the reason.
        return {};
    }
    // The object's address as text, in the form that a pointer property reads back in setLeaf.
    return wideToUtf8(Property::formatAddress(found->second));
}

// Each branch checks both the value and the object's class before it casts. Rect and circle have
// no test of their own: they share the code at the end, so a new key needs its branch above that.
bool LevelBuilder::applyBuilderKey(const std::string& key, const std::string& value, RyxBase& object,
                                   std::string& failure) {
    bool bClosed = false;
    if (key == "at") {
        const std::optional<std::vector<float>> xyz = numbers(value, 2, 3);
        if (!xyz || !isOfClass(&object, EditorObject::classRecord)) {
            failure = "X,Y[,Z] on a level object";
            return false;
        }
        auto& editable = static_cast<EditorObject&>(object);
        // With two numbers the object keeps its present z, so "at=4,5" moves it within its plane.
        editable.editorSetPosition((*xyz)[0], (*xyz)[1], xyz->size() > 2 ? (*xyz)[2] : editable.position.z);
        if (isOfClass(&object, PhysObject::classRecord)) {
            // The physics point follows the drawn position, which is what the level file keeps.
            auto& moved = static_cast<PhysObject&>(object);
            // Both positions get the same value, so the move leaves no difference between old and
            // new. With a drawn x of 10 and an offset of 2 the point lands at 8.
            moved.physPoint.position = moved.physPoint.oldPosition = moved.position - moved.physPointOffset;
        }
        return true;
    }
    if (key == "hull") {
        const std::optional<std::vector<V3>> points = pointList(value, bClosed);
        if (!points || !isOfClass(&object, ZynObject::classRecord)) {
            failure = "X,Y;X,Y;...[;closed] on an object with a hull";
            return false;
        }
        auto& owner = static_cast<ZynObject&>(object);
        // An existing hull is kept and the points are added to it, so a repeated hull key extends
        // the shape.
        if (!owner.pHull) {
            owner.createHull();
        }
        for (const V3& point : *points) {
            owner.pHull->addHullPoint(point.x, point.y, 0.0f, true);
        }
        if (bClosed) {
            owner.pHull->closeLoop();
        }
        return true;
    }
    if (key == "points" || key == "tangents") {
        const std::optional<std::vector<V3>> points = pointList(value, bClosed);
        if (!points || !isOfClass(&object, BezierPath::classRecord)) {
            failure = "X,Y;X,Y;...[;closed] on a path";
            return false;
        }
        auto& path = static_cast<BezierPath&>(object);
        if (key == "points") {
            // The points are added to whatever vertices the path already has.
            for (const V3& point : *points) {
                path.addPoint(point.x, point.y, 0.0f);
            }
            if (bClosed) {
                path.closeLoop();
            }
            return true;
        }
        size_t index = 0;
        // Pairs tangents with vertices in order. Fewer tangents than vertices is fine, and the
        // remaining vertices keep theirs.
        for (ChildIterator it(&path.vertices, 0); !it.bDone && index < points->size(); it.next(), ++index) {
            static_cast<BezierVertex*>(it.current)->setTangent((*points)[index]);
        }
        // The vertices ran out first. The tangents that did find a vertex have been set by then.
        if (index != points->size()) {
            failure = "more tangents than points";
            return false;
        }
        return true;
    }
    if (key == "heights") {
        if (!isOfClass(&object, Terrain::classRecord)) {
            failure = "heights are a terrain's";
            return false;
        }
        auto& terrain = static_cast<Terrain&>(object);
        const std::vector<std::string> columns = split(value, ';');
        // Fewer columns are allowed and leave the others as they are; more would go past the last
        // segment.
        if (static_cast<int>(columns.size()) > terrain.segments) {
            failure = "more columns than the terrain's " + std::to_string(terrain.segments);
            return false;
        }
        for (size_t column = 0; column < columns.size(); ++column) {
            const std::optional<std::vector<float>> rows = numbers(columns[column], 1, 2);
            if (!rows) {
                failure = "TOP[,BOTTOM] per column";
                return false;
            }
            // One number sets the top and keeps the bottom: "5;6,-2" gives column 0 a top of 5 and
            // column 1 both heights.
            terrain.setHeights(static_cast<int>(column), (*rows)[0],
                               rows->size() > 1 ? (*rows)[1] : Terrain::KEEP);
        }
        return true;
    }
    // rect takes exactly two numbers and circle exactly one. For a circle back() below is that
    // same number, so one test serves both.
    const std::optional<std::vector<float>> size =
        numbers(value, key == "rect" ? 2 : 1, key == "rect" ? 2 : 1);
    if (!size || !isOfClass(&object, Area::classRecord) || (*size)[0] <= 0 || size->back() <= 0) {
        failure = key == "rect" ? "W,H above 0 on an area" : "D above 0 on an area";
        return false;
    }
    auto& area = static_cast<Area&>(object);
    // The shape is set before editorChanged is called, and the skin is read only after it, so the
    // scale fits the skin the area has then.
    area.bRectangularArea = key == "rect";
    area.editorChanged();
    // The scale is the wanted size divided by the skin's: "rect=6,2" on a skin 2 wide and 4 high
    // gives 3 and 0.5. A circle uses the width's scale for both directions.
    const float width = (*size)[0] / area.pSkin->width;
    const float height = key == "rect" ? (*size)[1] / area.pSkin->height : width;
    area.editorSetScale(width, height, 1.0f);
    return true;
}

// Builds one list from bottom to top: back layer, everything else, the sleigh's back, santa, the
// sleigh, front layer. Within a layer the script's order holds, so a later statement is drawn
// above an earlier one.
void LevelBuilder::orderDrawing(GameController& controller) {
    std::vector<EditorObject*> order;
    for (const Placed& entry : placed) {
        if (entry.layer == "back") {
            order.push_back(entry.object);
        }
    }
    auto* santa = static_cast<EditorObject*>(controller.findHero());
    auto* sleigh = static_cast<Sleigh*>(controller.findSleigh());
    EditorObject* sleighBack = sleigh->getSleighBack();
    std::vector<EditorObject*> front;
    for (const Placed& entry : placed) {
        if (entry.layer == "front") {
            front.push_back(entry.object);
        }
    }
    std::vector<EditorObject*> rest;
    // Owners are only collected here and moved after the walk, so the list does not change under
    // the iterator. They keep their present order among themselves.
    for (ChildIterator it(controller.proxyList, 0); !it.bDone; it.next()) {
        EditorObject* owner = static_cast<EditorProxy*>(it.current)->getOwner();
        const bool bOrdered = std::find(order.begin(), order.end(), owner) != order.end() ||
                              std::find(front.begin(), front.end(), owner) != front.end();
        // Leaves out proxies without an owner and objects that have a fixed place in the order.
        if (owner && !bOrdered && owner != santa && owner != sleigh && owner != sleighBack) {
            rest.push_back(owner);
        }
    }
    order.insert(order.end(), rest.begin(), rest.end());
    // The sleigh goes above santa and its back below him, so he appears to sit inside it. A null
    // entry is skipped.
    for (EditorObject* last : {sleighBack, santa, static_cast<EditorObject*>(sleigh)}) {
        if (last) {
            order.push_back(last);
        }
    }
    order.insert(order.end(), front.begin(), front.end());
    // Each object is raised in turn, so the last one in the list ends on top.
    for (EditorObject* object : order) {
        object->bringAbove(nullptr);
    }
}
