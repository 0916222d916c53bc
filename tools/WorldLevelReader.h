#pragma once
#include "LevelRecordWalker.h"
#include "net/NetRole.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Packet;
class Property;
class PropertyContainer;
class Quad;
class Texture;
class RyxBase;

// Reads a level file into live objects of the game's classes, as the level dump reads it: the bytes
// are untrusted, the level is not started and no replication hook runs, but every object is created
// and its properties are read into it, so references between objects are linked. Resource properties
// keep their stored names without looking them up (their members stay null); the images that the
// classes' constructors look up are stood in for by empty skins, so nothing size-dependent shows.
// A damaged record stops the reading with a reason. The reader's role stays current while it lives.
class WorldLevelReader : public LevelRecordWalker {
  public:
    // The names the constructors of the world classes look up: skins, and whole images.
    static const std::vector<std::u16string> CONSTRUCTOR_SKINS;
    static const std::vector<std::u16string> CONSTRUCTOR_IMAGES;

    WorldLevelReader();
    ~WorldLevelReader();
    WorldLevelReader(const WorldLevelReader&) = delete;
    WorldLevelReader& operator=(const WorldLevelReader&) = delete;

    // Where a number of a property record lies in the bytes read: its first byte, its size and how it
    // is written.
    struct NumberField {
        enum Kind { SIGNED_VARINT, UNSIGNED_VARINT, FLOAT, HALF_FLOAT };
        int offset;
        int size;
        Kind kind;
    };

    // True when every record was read; otherwise problem says why the reading stopped.
    bool read(const std::vector<uint8_t>& bytes);
    // The stored resource name of an object's property ("" for none).
    std::u16string resourceName(const RyxBase* object, const std::u16string& property) const;
    // Every registered object in UID order.
    std::vector<RyxBase*> objects() const;

    NetRole role;
    // The numbers of every property record read, in the order of the bytes.
    std::vector<NumberField> numberFields;

  private:
    void copyState(Packet& level, int32_t uid, RyxBase& object) override;
    void readState(Packet& level, RyxBase& object);
    // Whether the object is the start or owns it through parents and the holders of embedded objects.
    bool ownsEventually(const RyxBase* object, const RyxBase* start, int& chainLength) const;
    void readProperties(Packet& level, PropertyContainer& list, RyxBase& object);
    void readChildren(Packet& level, RyxBase& object);
    void noteNumberField(const Property& property, int offset, int size);

    // The stand-ins this reader registered, unregistered at its end.
    std::vector<std::unique_ptr<Quad>> placeholderSkins;
    std::vector<std::unique_ptr<Texture>> placeholderImages;
    std::map<std::pair<const RyxBase*, std::u16string>, std::u16string> resourceNames;
    // The object that embeds each sub-object read so far.
    std::map<const RyxBase*, const RyxBase*> holderOf;
};
