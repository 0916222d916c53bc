/*
 * Wraps a call's member in a property of the matching type and adds it to the argument list. The
 * property is given the member's address, so the call object must outlive its use.
 */
#include "level/RpcArguments.h"

#include "level/Overlay.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyFloat.h"
#include "object/PropertyPointer.h"
#include "object/PropertyUString.h"

void addStringArgument(PropertyContainer* list, std::u16string* member) {
    list->addChild(new PropertyUString(u"", 0, member));
}

void addFloatArgument(PropertyContainer* list, float* member) {
    list->addChild(new PropertyFloat(u"", 0, member));
}

void addBoolArgument(PropertyContainer* list, bool* member) {
    list->addChild(new PropertyBool(u"", 0, member));
}

void addOverlayArgument(PropertyContainer* list, RyxBase** member) {
    // A bare RyxBase pointer does not tell its class, so Overlay's record goes along.
    list->addChild(new PropertyPointer(u"", 0, member, &Overlay::classRecord));
}
