#pragma once
#include "object/RyxBase.h"

#include <cstdint>
#include <string>

class Packet;
class PropertyLayout;

// A named, typed view of one member of an object: what the serialiser writes and reads, what the
// editor shows and edits, and what a description prints. A property never owns its member; it owns
// its child properties.
class Property : public RyxBase {
    RYX_DECLARE_CLASS()

public:
    // Left out of the serialised state; the property's own netSerialize skips network packets.
    static constexpr int SKIP_NETWORK = 0x1;
    // Left out of the serialised state; the property's own netSerialize skips local copies.
    static constexpr int SKIP_LOCAL_COPY = 0x2;
    // Floats and doubles travel as 16-bit floats.
    static constexpr int QUANTIZED = 0x4;
    // Shown but not editable in the editor.
    static constexpr int READ_ONLY = 0x8;
    // The remote call that constructs the object's content.
    static constexpr int CONSTRUCTOR = 0x10;
    // A pointer to a resource, carried by its registered name.
    static constexpr int RESOURCE = 0x20;
    // An integer carried as an unsigned number.
    static constexpr int UNSIGNED = 0x40;
    // Left out of the editor's property panel.
    static constexpr int HIDDEN = 0x80;
    // A pointer whose raw value is copied in local copies.
    static constexpr int RAW_POINTER = 0x100;
    // Serialised only while the packet is written.
    static constexpr int ONLY_WHEN_WRITING = 0x200;
    // Serialised only while the packet is read.
    static constexpr int ONLY_WHEN_READING = 0x400;

    Property(std::u16string name, int flags);

    void netSerialize(Packet& packet) override;
    // Writes or reads the bound value.
    virtual void netSerializeProperty(Packet& packet);
    virtual std::u16string toString() const;
    virtual void fromString(const std::u16string& text);
    // Name and value as one line.
    virtual std::u16string describe() const;
    // Adds what the property serialises to a class's shared layout; false when it has no shared form.
    virtual bool addToLayout(PropertyLayout& layout);

    std::u16string getName() const { return name; }
    // The first property flagged CONSTRUCTOR: children from the last, each subtree before its root.
    Property* findConstructor();
    // Destroys every descendant whose flags share a bit with the mask.
    void destroyChildrenWithFlags(int mask);

    // "%.9lf" with trailing zeros removed, keeping one digit after the point.
    static std::u16string formatDecimal(double value);
    // An object's address as at least eight lower-case hexadecimal digits.
    static std::u16string formatAddress(const void* address);
    // The scan conversions "%d", "%x", "%f" and "%lf": false when no value could be read.
    static bool scanInt(const std::u16string& text, int32_t& value);
    static bool scanHex(const std::u16string& text, uint64_t& value);
    static bool scanFloat(const std::u16string& text, float& value);
    static bool scanDouble(const std::u16string& text, double& value);

    int32_t flags;
    std::u16string name;
};
