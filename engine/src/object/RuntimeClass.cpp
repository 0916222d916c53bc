/*
 * Links class records into one list and answers questions of ancestry. A record derives its id
 * from its name or its name from its id, then puts itself at the front of the manager's list; its
 * destructor takes it out again.
 */
#include "object/RuntimeClass.h"

#include "object/RuntimeClassManager.h"
#include "util/StringUtils.h"

RuntimeClass::RuntimeClass(std::u16string_view name, RuntimeClass* parent, Factory factory)
    : name(name), id(hashName(name)), factory(factory), parent(parent == this ? nullptr : parent) {
    registerSelf();
}

RuntimeClass::RuntimeClass(uint32_t id, RuntimeClass* parent, Factory factory)
    : name(hashedName(id)), id(id), factory(factory), parent(parent == this ? nullptr : parent) {
    registerSelf();
}

void RuntimeClass::registerSelf() {
    RuntimeClassManager& manager = RuntimeClassManager::getInstance();
    next = manager.head;
    manager.head = this;
    manager.onRegistered(this);
}

RuntimeClass::~RuntimeClass() {
    RuntimeClassManager& manager = RuntimeClassManager::getInstance();
    manager.onDestroyed(this);
    for (RuntimeClass** link = &manager.head; *link; link = &(*link)->next) {
        if (*link == this) {
            *link = next;
            break;
        }
    }
}

uint32_t RuntimeClass::hashName(std::u16string_view name) {
    uint32_t h = 0;
    // For "AB" the hash goes from 0 to 65 and then to 65 * 33 + 66 = 2211.
    for (char16_t c : name) {
        h = h * 33u + c;
    }
    return h;
}

std::u16string RuntimeClass::hashedName(uint32_t id) { return formatString(u"_%08x", id); }

bool RuntimeClass::isKindOf(const RuntimeClass* other) const {
    // The walk ends at a null parent, which is why the constructors turn a record that names
    // itself as parent into a root.
    for (const RuntimeClass* r = this; r; r = r->parent) {
        if (r == other) {
            return true;
        }
    }
    return false;
}
