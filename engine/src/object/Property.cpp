/*
 * Supplies the defaults of the property tree: serialisation is passed to the children, and the
 * value hooks do nothing until a subclass overrides them. The static format and scan helpers give
 * the subclasses a common text form for numbers. A scan helper stores its result only on success,
 * so the subclasses can hand it their bound member directly and failed input leaves that member as
 * it was.
 */
#include "object/Property.h"

#include "net/Packet.h"
#include "object/ChildIterator.h"
#include "util/StringUtils.h"

#include <cstdlib>

RuntimeClass Property::classRecord(u"Property", &RyxBase::classRecord, nullptr);

namespace {
// Registered for the class table only; no object of it is ever made.
RuntimeClass propertySecureIntClassRecord(u"PropertySecureInt", &Property::classRecord, nullptr);
}  // namespace

Property::Property(std::u16string name, int flags) : flags(flags), name(std::move(name)) {}

void Property::netSerialize(Packet& packet) {
    // Each skip flag counts only for its own kind of packet here, so a SKIP_NETWORK property still
    // passes a local copy. PropertyContainer's filter is stricter: it drops a child with either
    // flag.
    if (((flags & SKIP_NETWORK) && (packet.flags & Packet::NETWORK)) ||
        ((flags & SKIP_LOCAL_COPY) && (packet.flags & Packet::LOCAL_COPY))) {
        return;
    }
    for (ChildIterator it(this, 0); !it.bDone; it.next()) {
        static_cast<Property*>(it.current)->netSerialize(packet);
    }
}

void Property::netSerializeProperty(Packet&) {}

std::u16string Property::toString() const { return {}; }

void Property::fromString(const std::u16string&) {}

std::u16string Property::describe() const { return formatString(u"%s:%s", name, toString()); }

bool Property::addToLayout(PropertyLayout&) { return false; }

Property* Property::findConstructor() {
    for (ChildIterator it(this, ChildIterator::BACKWARDS); !it.bDone; it.next()) {
        if (Property* found = static_cast<Property*>(it.current)->findConstructor()) {
            return found;
        }
    }
    return (flags & CONSTRUCTOR) ? this : nullptr;
}

void Property::destroyChildrenWithFlags(int mask) {
    for (ChildIterator it(this, ChildIterator::INCLUDE_SKIPPED); !it.bDone; it.next()) {
        if (static_cast<Property*>(it.current)->flags & mask) {
            it.current->destroy();
            // The iterator must not keep the address of a child that has just been destroyed.
            it.current = nullptr;
        }
    }
    // Matching children went in the first pass, so this one descends only into survivors.
    for (ChildIterator it(this, 0); !it.bDone; it.next()) {
        static_cast<Property*>(it.current)->destroyChildrenWithFlags(mask);
    }
}

std::u16string Property::formatDecimal(double value) {
    std::u16string text = formatString(u"%.9lf", value);
    // Infinity and NaN print without a point and are returned as they are. For the rest, the point
    // stops the loop below, so it cannot eat zeros of the whole part.
    if (text.find(u'.') == std::u16string::npos) {
        return text;
    }
    // 2.500000000 becomes 2.5, while 3.000000000 shrinks to "3." and then gets one zero back as
    // 3.0.
    while (text.back() == u'0') {
        text.pop_back();
    }
    if (text.back() == u'.') {
        text += u'0';
    }
    return text;
}

std::u16string Property::formatAddress(const void* address) {
    return formatString(u"%08I64x", reinterpret_cast<uintptr_t>(address));
}

namespace {

// Runs a strto* conversion on the text's UTF-8 form; false when it converted nothing.
template <class Convert> bool scanWith(const std::u16string& text, Convert convert) {
    const std::string utf8 = wideToUtf8(text);
    char* end = nullptr;
    convert(utf8.c_str(), &end);
    // The end pointer stays at the start when nothing was converted. Text after a number is
    // ignored: "12abc" scans as 12, "abc" fails.
    return end != utf8.c_str();
}

}  // namespace

bool Property::scanInt(const std::u16string& text, int32_t& value) {
    long long scanned = 0;
    if (!scanWith(text, [&](const char* s, char** end) { scanned = std::strtoll(s, end, 10); })) {
        return false;
    }
    // Keeps the low 32 bits, so "4294967295" gives -1.
    value = static_cast<int32_t>(scanned);
    return true;
}

bool Property::scanHex(const std::u16string& text, uint64_t& value) {
    unsigned long long scanned = 0;
    if (!scanWith(text, [&](const char* s, char** end) { scanned = std::strtoull(s, end, 16); })) {
        return false;
    }
    value = scanned;
    return true;
}

bool Property::scanFloat(const std::u16string& text, float& value) {
    float scanned = 0;
    if (!scanWith(text, [&](const char* s, char** end) { scanned = std::strtof(s, end); })) {
        return false;
    }
    value = scanned;
    return true;
}

bool Property::scanDouble(const std::u16string& text, double& value) {
    double scanned = 0;
    if (!scanWith(text, [&](const char* s, char** end) { scanned = std::strtod(s, end); })) {
        return false;
    }
    value = scanned;
    return true;
}
