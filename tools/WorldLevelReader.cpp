/*
 * Builds live, linked objects from level bytes and keeps notes on what was read. The inherited
 * walk works with the role, and the copyState hook leads to readState, which takes an object's
 * properties, marker and children strictly in byte order and recurses into embedded objects. Along
 * the way it fills tables of resource names, number positions and holders, which the lookups and
 * the ownership test use. Construction changes shared state, the current role and the resource
 * manager, so the manager must exist before the reader and outlive it.
 */
#include "WorldLevelReader.h"

#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "net/Packet.h"
#include "object/ChildIterator.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDouble.h"
#include "object/PropertyEnumBase.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyPointer.h"
#include "object/PropertySubObject.h"
#include "render/Quad.h"
#include "render/Renderable.h"
#include "render/Texture.h"
#include "util/StringUtils.h"

#include <algorithm>

const std::vector<std::u16string> WorldLevelReader::CONSTRUCTOR_SKINS = {
    u"editor_icons:0",    u"editor_areas:0",    u"editor_areas:1",    u"woodsign:0",
    u"woodsign:1",        u"hud-touchscreen:1", u"hud-touchscreen:2", u"hud-touchscreen:3",
    u"hud-touchscreen:4", u"hud-touchscreen:5", u"hud-touchscreen:6", u"hud-touchscreen:7"};
const std::vector<std::u16string> WorldLevelReader::CONSTRUCTOR_IMAGES = {u"fence"};

WorldLevelReader::WorldLevelReader()
    : role(READER_HOST_KIND, false, u"FVL", 1.11, u"ryxtool", READER_TICK_INTERVAL) {
    ReplicationRole::setCurrent(&role);
    ResourceManager& resources = *ryx->pResourceManager;
    for (const std::u16string& name : CONSTRUCTOR_SKINS) {
        if (!resources.find(false, name)) {
            placeholderSkins.push_back(std::make_unique<Quad>());
            resources.addResource(placeholderSkins.back().get(), name);
        }
    }
    for (const std::u16string& name : CONSTRUCTOR_IMAGES) {
        if (!resources.find(false, name)) {
            placeholderImages.push_back(std::make_unique<Texture>(1, 1, 0));
            resources.addResource(placeholderImages.back().get(), name);
        }
    }
}

WorldLevelReader::~WorldLevelReader() {
    ReplicationRole::setCurrent(nullptr);
    role.endRegisteredObjects();
    ResourceManager& resources = *ryx->pResourceManager;
    const auto forget = [&resources](RyxBase* resource) {
        // The name is asked for before the reverse entry is erased. Both maps and the count change
        // together, so the manager keeps no pointer to an image about to be freed.
        resources.resourceByName.erase(resources.getName(resource));
        resources.nameByResource.erase(resource);
        --resources.count;
    };
    for (const std::unique_ptr<Quad>& skin : placeholderSkins) {
        forget(skin.get());
    }
    for (const std::unique_ptr<Texture>& image : placeholderImages) {
        forget(image.get());
    }
}

bool WorldLevelReader::read(const std::vector<uint8_t>& bytes) {
    return walk(bytes, role);
}

void WorldLevelReader::copyState(Packet& level, int32_t, RyxBase& object) {
    readState(level, object);
}

// An embedded object has a complete record of its own, with marker and children, inside that of
// its holder; readProperties calls back here for it.
void WorldLevelReader::readState(Packet& level, RyxBase& object) {
    const std::unique_ptr<PropertyContainer> list = object.buildPropertyList();
    readProperties(level, *list, object);
    uint32_t marker = 0;
    level.doDWORD(marker);
    // The marker shows that the property list consumed exactly its bytes. On a mismatch the
    // reading stops here, before misplaced bytes are taken for children.
    if (level.isCorrupt() || !RYX_PACKET_CHECK(level, marker == RyxBase::OBJECT_MARKER)) {
        return;
    }
    readChildren(level, object);
    // Updated only once properties and children are complete. Embedded objects finish their own
    // readState first, so they are updated before their holder.
    if (!level.isCorrupt() && object.getClass()->isKindOf(&Renderable::classRecord)) {
        static_cast<Renderable&>(object).update();
    }
}

void WorldLevelReader::readProperties(Packet& level, PropertyContainer& list, RyxBase& object) {
    for (ChildIterator it(&list, 0); !it.bDone && !level.isCorrupt(); it.next()) {
        auto* property = static_cast<Property*>(it.current);
        // A property that is not read takes no bytes from the packet, so this test must agree with
        // what the record holds.
        if (!isRead(*property)) {
            continue;
        }
        const RuntimeClass* propertyClass = property->getClass();
        if (propertyClass->isKindOf(&PropertyContainer::classRecord)) {
            // A nested container only groups properties, so the same object is passed on and
            // resource names are filed under it.
            readProperties(level, *static_cast<PropertyContainer*>(property), object);
        } else if (propertyClass->isKindOf(&PropertySubObject::classRecord)) {
            RyxBase* embedded = static_cast<PropertySubObject*>(property)->pObject;
            // Noted before the embedded state is read, because readChildren inside it already
            // needs the holder to detect cycles.
            holderOf[embedded] = &object;
            readState(level, *embedded);
        } else if (propertyClass->isKindOf(&PropertyPointer::classRecord) &&
                   (property->flags & Property::RESOURCE)) {
            std::u16string name;
            // The name is read even for a property without a name, since skipping it would shift
            // everything after it.
            level.doUString(name);
            if (!property->name.empty()) {
                resourceNames[{&object, property->name}] = name;
            }
            static_cast<PropertyPointer*>(property)->set(nullptr);
        } else {
            // Length less remaining is the number of bytes consumed. With 100 bytes and 60
            // remaining the offset is 40; if 56 remain afterwards, the size is 100 - 56 - 40 = 4.
            const int offset = level.getLength() - level.getRemaining();
            property->netSerializeProperty(level);
            if (!level.isCorrupt()) {
                noteNumberField(*property, offset, level.getLength() - level.getRemaining() - offset);
            }
        }
    }
}

// Properties of other classes leave no entry. The unsigned flag matters only for integers, as
// enums are noted as signed, and the quantized flag only for floats and doubles.
void WorldLevelReader::noteNumberField(const Property& property, int offset, int size) {
    const RuntimeClass* propertyClass = property.getClass();
    const bool bQuantized = property.flags & Property::QUANTIZED;
    if (propertyClass->isKindOf(&PropertyInt::classRecord)) {
        const bool bUnsigned = property.flags & Property::UNSIGNED;
        numberFields.push_back(
            {offset, size, bUnsigned ? NumberField::UNSIGNED_VARINT : NumberField::SIGNED_VARINT});
    } else if (propertyClass->isKindOf(&PropertyEnumBase::classRecord)) {
        numberFields.push_back({offset, size, NumberField::SIGNED_VARINT});
    } else if (propertyClass->isKindOf(&PropertyFloat::classRecord) ||
               propertyClass->isKindOf(&PropertyDouble::classRecord)) {
        numberFields.push_back({offset, size, bQuantized ? NumberField::HALF_FLOAT : NumberField::FLOAT});
    }
}

void WorldLevelReader::readChildren(Packet& level, RyxBase& object) {
    uint8_t bHasChildren = 0;
    level.doBit(bHasChildren, 0);
    // A clear lowest bit means that no child list follows.
    if (!(bHasChildren & 1)) {
        return;
    }
    // Embedded objects (a hull's point and segment lists) take children too; no object may come to own
    // itself through them, and ownership stays as shallow as a peer's tree.
    RyxBase* child = nullptr;
    while (level.doPointer2(child)) {
        int chainLength = 0;
        const bool bCycle = child && ownsEventually(child, &object, chainLength);
        // The child is added only after all of these tests. If object A embeds list L and the
        // record names A as a child of L, the climb from L reaches A through its holder and the
        // adoption is refused.
        if (!RYX_PACKET_CHECK(level, object.canAdopt(child)) || !RYX_PACKET_CHECK(level, !bCycle) ||
            !RYX_PACKET_CHECK(level, chainLength < RyxBase::MAX_PEER_TREE_DEPTH) ||
            !RYX_PACKET_CHECK(level, object.staysWithinPeerDepth(child))) {
            return;
        }
        object.addChild(child);
    }
}

bool WorldLevelReader::ownsEventually(const RyxBase* object, const RyxBase* start, int& chainLength) const {
    // Climbs from the start by parent, or by holder where there is no parent. chainLength counts
    // the nodes passed: a start with two owners above it and no match gives 3. The climb ends
    // because adoptions that would close a loop are refused.
    for (const RyxBase* node = start; node; ++chainLength) {
        if (node == object) {
            return true;
        }
        if (node->parent) {
            node = node->parentObject();
            continue;
        }
        const auto holder = holderOf.find(node);
        node = holder == holderOf.end() ? nullptr : holder->second;
    }
    return false;
}

// The result is empty both for a property never recorded and for one stored with an empty name.
std::u16string WorldLevelReader::resourceName(const RyxBase* object, const std::u16string& property) const {
    const auto found = resourceNames.find({object, property});
    return found == resourceNames.end() ? std::u16string() : found->second;
}

std::vector<RyxBase*> WorldLevelReader::objects() const {
    // Copied to a vector and sorted by UID, so the order does not depend on the map. The pointers
    // stay owned elsewhere and are of use only while the role's objects live.
    std::vector<std::pair<int32_t, RyxBase*>> byUID(role.objectMap.begin(), role.objectMap.end());
    std::sort(byUID.begin(), byUID.end());
    std::vector<RyxBase*> list;
    for (const auto& entry : byUID) {
        list.push_back(entry.second);
    }
    return list;
}
