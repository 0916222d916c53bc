#pragma once
#include <cstddef>
#include <cstdint>

class RPC;
class RuntimeClass;

// One serialised member in a class's shared property layout: its kind, the property flags that shape its
// wire form, and where it lies, as a byte offset from the object (or, for a call's arguments, from the
// call).
struct PropertySlot {
    enum class Kind : uint8_t {
        BOOL,
        INT,
        DWORD,
        FLOAT,
        DOUBLE,
        USTRING,
        ENUM,
        FLOAT_ARRAY,
        V3_ARRAY,
        POINTER,
        REFERENCE,
        SUB_OBJECT,
        // A remote call made afresh for each serialisation; its arguments are the next argumentCount slots.
        CALL,
    };

    using EnumGetter = int32_t (*)(const void* member);
    using EnumSetter = void (*)(void* member, int32_t value);
    using CallFactory = RPC* (*)();

    Kind kind = Kind::INT;
    bool bWritten = true;
    bool bRead = true;
    int32_t flags = 0;
    std::ptrdiff_t offset = 0;
    // Arrays: the element count's offset.
    std::ptrdiff_t countOffset = 0;
    // Pointers and references: the class a pointer read from a packet must have, or null.
    const RuntimeClass* filter = nullptr;
    EnumGetter getEnum = nullptr;
    EnumSetter setEnum = nullptr;
    CallFactory makeCall = nullptr;
    int32_t argumentCount = 0;
};
