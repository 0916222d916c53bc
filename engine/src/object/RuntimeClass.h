#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class BasicLink;

// The static record of a class that can be created by id or recognised at run time.
class RuntimeClass {
public:
    using Factory = BasicLink* (*)();

    // A class registered by its name; the id is the hash of the name.
    RuntimeClass(std::u16string_view name, RuntimeClass* parent, Factory factory);
    // A class registered by a constant id; its name is "_" and the id in eight hex digits.
    RuntimeClass(uint32_t id, RuntimeClass* parent, Factory factory);
    RuntimeClass(const RuntimeClass&) = delete;
    RuntimeClass& operator=(const RuntimeClass&) = delete;
    // Leaves the registry's list, so a record that ends before the program does leaves no dangling entry.
    virtual ~RuntimeClass();

    // h = h * 33 + c over the UTF-16 units, from 0, modulo 2^32.
    static uint32_t hashName(std::u16string_view name);
    static std::u16string hashedName(uint32_t id);

    std::u16string getName() const { return name; }
    // True when the given record is this one or one of its ancestors.
    bool isKindOf(const RuntimeClass* other) const;

    std::u16string name;
    uint32_t id;
    int32_t index = -1;
    Factory factory;
    RuntimeClass* next = nullptr;
    RuntimeClass* parent;

private:
    void registerSelf();
};

// Declares the record of a class and its getClass; the record is defined with RYX_IMPLEMENT_CLASS.
#define RYX_DECLARE_CLASS()                                                                                  \
public:                                                                                                      \
    static RuntimeClass classRecord;                                                                         \
    RuntimeClass* getClass() const override { return &classRecord; }

// As above for a root class whose getClass is its first virtual operation.
#define RYX_DECLARE_ROOT_CLASS()                                                                             \
public:                                                                                                      \
    static RuntimeClass classRecord;                                                                         \
    virtual RuntimeClass* getClass() const { return &classRecord; }
