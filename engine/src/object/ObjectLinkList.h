#pragma once
#include "object/BasicLink.h"

// The weak links that target one object, as its children. Destroying it cuts every one.
class ObjectLinkList : public BasicLink {
public:
    ~ObjectLinkList() override;
};
