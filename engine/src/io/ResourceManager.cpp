/*
 * Keeps two maps in step, name to resource and resource to name, so that lookups work both ways.
 * Both are filled by addResource alone here, and the destructor only logs the count without
 * deleting a resource.
 */
#include "io/ResourceManager.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"

RuntimeClass ResourceManager::classRecord(u"ResourceManager", &ResourceManager::classRecord, nullptr);

ResourceManager::ResourceManager() { RYX_LOG(u"Starting..."); }

ResourceManager::~ResourceManager() { RYX_LOG(u"Destroying %d resources.", count); }

void ResourceManager::addResource(RyxBase* resource, const std::u16string& name) {
    const auto& map = resourceByName;
    const auto& key = name;
    RYX_ASSERT(map.find(key) == map.end());
    resourceByName.emplace(name, resource);
    // emplace keeps an existing entry, so a resource registered under a second name is found by
    // both, while getName still returns the first.
    nameByResource.emplace(resource, name);
    ++count;
}

RyxBase* ResourceManager::find(bool reportError, const std::u16string& name) const {
    const auto it = resourceByName.find(name);
    if (it != resourceByName.end()) {
        return it->second;
    }
    if (reportError) {
        RYX_ERROR(u"Could not find resource '%s'.", name);
    }
    return nullptr;
}

std::u16string ResourceManager::getName(RyxBase* resource) const {
    const auto it = nameByResource.find(resource);
    return it == nameByResource.end() ? std::u16string() : it->second;
}
