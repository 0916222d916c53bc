#pragma once
#include "object/RuntimeClass.h"

#include <string>
#include <unordered_map>

class RyxBase;

// The registry of loaded resources by name and back. It names resources; it does not own them.
class ResourceManager {
    RYX_DECLARE_ROOT_CLASS()

public:
    ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;
    virtual ~ResourceManager();

    // A name registered twice is a fatal assertion.
    void addResource(RyxBase* resource, const std::u16string& name);
    // The resource of the name; a missing one is fatal when reportError is set, else null.
    RyxBase* find(bool reportError, const std::u16string& name) const;
    // The registered name, or an empty string.
    std::u16string getName(RyxBase* resource) const;

    std::unordered_map<std::u16string, RyxBase*> resourceByName;
    std::unordered_map<RyxBase*, std::u16string> nameByResource;
    int count = 0;
};

// The resource of the name, converted to the expected class; a missing one is fatal.
#define FIND_RESOURCE(Class, name) static_cast<Class*>(ryx->pResourceManager->find(true, name))
