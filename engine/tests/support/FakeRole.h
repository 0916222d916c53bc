#pragma once
#include "core/ErrorManager.h"
#include "net/ReplicationRole.h"
#include "object/RPC.h"
#include "object/RyxBase.h"

#include <string>
#include <unordered_map>
#include <vector>

// A role with a plain registry that records the calls it is asked to send; current while it lives.
class FakeRole : public ReplicationRole {
public:
    explicit FakeRole(bool bServer = true) : bServer(bServer) { setCurrent(this); }

    bool isServer() const override { return bServer; }

    RyxBase* lookupObject(int32_t uid) const override {
        const auto it = objects.find(uid);
        return it == objects.end() ? nullptr : it->second;
    }

    RyxBase* findObject(int32_t uid) override {
        RyxBase* object = lookupObject(uid);
        if (!object) {
            RYX_ERROR(u"Could not find object ID %d", uid);
        }
        return object;
    }

    void registerObject(RyxBase* object, int32_t uid) override {
        object->objectUID = uid > 0 ? uid : nextObjectUID++;
        objects[object->objectUID] = object;
    }

    void sendRPC(RPC& call) override {
        sent.push_back(call.getClass()->name);
        sentTargets.push_back(call.pTarget);
    }

    void netDelete(RyxBase* object) override {
        objects.erase(object->objectUID);
        object->objectUID = -1;
        delete object;
    }

    // Takes every registered object out of the registry, so the objects can end without the role.
    void unregisterAll() {
        for (auto& [uid, object] : objects) {
            object->objectUID = -1;
        }
        objects.clear();
    }

    bool bServer;
    int32_t nextObjectUID = 100;
    std::unordered_map<int32_t, RyxBase*> objects;
    std::vector<std::u16string> sent;
    std::vector<RyxBase*> sentTargets;
};
