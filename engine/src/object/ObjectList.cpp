/*
 * Forgets its entries and parent before the base destructor runs, leaving them untouched.
 */
#include "object/ObjectList.h"

ObjectList::~ObjectList() {
    firstChild = nullptr;
    lastChild = nullptr;
    parent = nullptr;
}
