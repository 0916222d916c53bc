/*
 * Translates between the class names written in level scripts and runtime class records, going
 * through one constant table that pairs each name with a class id. A name is turned into an id
 * here and into a record by the class manager; the other direction starts from a record and climbs
 * its parents until an id is in the table. Presents chosen by kind number skip the names and take
 * their id from the present kind table. The functions keep no state of their own.
 */
#include "LevelClassNames.h"

#include "actors/PresentKind.h"
#include "object/RuntimeClass.h"
#include "object/RuntimeClassManager.h"

#include <array>
#include <string_view>

namespace levelclasses {

namespace {

struct CodeName {
    std::string_view name;
    uint32_t classId;
};

// The size is part of the type: an entry too many does not compile, but one too few leaves a
// zeroed entry with an empty name and id 0. Raise it with each class added.
constexpr std::array<CodeName, 57> kCodeNames{{
    {"EditorObject", 0x31f2d51eu},
    {"ZynObject", 0x1169646au},
    {"PhysObject", 0x027b827au},
    {"Terrain", 0x36040e15u},
    {"TerrainDeco", 0x96fe1530u},
    {"Area", 0xa6bad06au},
    {"BezierPath", 0x1da9d98eu},
    {"SkinDeformer", 0x13c96f1eu},
    {"ScrollingSkinDeformer", 0x550fdd6du},
    {"Fence", 0x052bf6a1u},
    {"LightCord", 0xe7b91721u},
    {"Vegetation", 0xd38f1056u},
    {"VegetationBend", 0x2ad1388fu},
    {"WoodSign", 0xb50d302au},
    {"Santa", 0x061505d7u},
    {"Sleigh", 0xc977b13cu},
    {"Cargo", 0x04f38d2cu},
    {"Present", 0x1f838ac1u},
    {"Sack", 0xf80c3083u},
    {"Home", 0x002961e9u},
    {"SleighHome", 0x65271de5u},
    {"Checkpoint", 0x5eb2c281u},
    {"Trigger", 0x5123138du},
    {"Springboard", 0xd30e441bu},
    {"Telescope", 0xdc51ec84u},
    {"SecretArea", 0x4f47049au},
    {"Switch", 0xca411e92u},
    {"TriggerHint", 0x5126c527u},
    {"Sweet", 0x0620ee08u},
    {"SweetPath", 0xe9a63c55u},
    {"PathFollower", 0xf9d47497u},
    {"PathPlatform", 0x38d57d25u},
    {"Rotator", 0xb37e5b0bu},
    {"Firefly", 0x09a252d1u},
    {"Hedgehog", 0xc202bd9bu},
    {"Mole", 0x002c1fadu},
    {"Owl", 0x00015fd2u},
    {"Reindeer", 0x08bceaaeu},
    {"Home0", 0xb009868au},
    {"Home1", 0xb009868bu},
    {"Home2", 0xb009868cu},
    {"Home3", 0xb009868du},
    {"Home4", 0xb009868eu},
    {"Present0", 0xe0ba3a03u},
    {"Present1", 0xe0ba3a04u},
    {"Present2", 0xe0ba3a05u},
    {"Present3", 0xe0ba3a06u},
    {"Present4", 0xe0ba3a07u},
    {"Present5", 0xe0ba3a08u},
    {"Present6", 0xe0ba3a09u},
    {"Present7", 0xe0ba3a0au},
    {"Present8", 0xe0ba3a0bu},
    {"Present9", 0xe0ba3a23u},
    {"Present10", 0xe0ba3e44u},
    {"Present11", 0xe0ba3e45u},
    {"Present12", 0xe0ba3e46u},
    {"Present13", 0xe0ba3e47u},
}};

const CodeName* findName(std::string_view name) {
    for (const CodeName& entry : kCodeNames) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// Matches the exact id; codeNameOf does the climbing to ancestors.
const CodeName* findId(uint32_t id) {
    for (const CodeName& entry : kCodeNames) {
        if (entry.classId == id) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

RuntimeClass* findByCodeName(const std::string& name) {
    const CodeName* entry = findName(name);
    return entry ? RuntimeClassManager::getInstance().findById(entry->classId) : nullptr;
}

std::string codeNameOf(const RuntimeClass* record) {
    // For a class outside the table whose parent is Sweet, the first pass finds nothing and the
    // second returns "Sweet". A null record skips the loop and gives the empty string.
    for (; record; record = record->parent) {
        if (const CodeName* entry = findId(record->id)) {
            return std::string(entry->name);
        }
    }
    return {};
}

RuntimeClass* presentKindClass(int kind) {
    // Checked before the cast, since -1 as a size_t would be a huge index.
    if (kind < 0 || kind >= kPresentKindCount) {
        return nullptr;
    }
    return RuntimeClassManager::getInstance().findById(kPresentKinds[static_cast<size_t>(kind)].classId);
}

} // namespace levelclasses
