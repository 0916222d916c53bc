/*
 * Empties itself by cutting its first link until none is left, so link(nullptr) must take the link
 * out of this list.
 */
#include "object/ObjectLinkList.h"

#include "object/ObjectLink.h"

ObjectLinkList::~ObjectLinkList() {
    while (BasicLink* first = firstChild) {
        static_cast<ObjectLink*>(first)->link(nullptr);
    }
}
