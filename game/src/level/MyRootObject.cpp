#include "level/MyRootObject.h"

#include "level/GameController.h"
#include "level/Overlay.h"
#include "object/PropertyContainer.h"
#include "object/PropertyPointer.h"

namespace {
BasicLink* createMyRootObject() {
    return new MyRootObject;
}
} // namespace

RuntimeClass MyRootObject::classRecord(0xa0bbd901u, &RootObject::classRecord, createMyRootObject);

void MyRootObject::addPropertiesTo(PropertyContainer* list) {
    RootObject::addPropertiesTo(list);
    list->addChild(new PropertyPointer(u"gameController", 0, reinterpret_cast<RyxBase**>(&gameController),
                                       &GameController::classRecord));
    list->addChild(new PropertyPointer(u"playerInfoList", 0, &playerInfoList, &RyxBase::classRecord));
    list->addChild(new PropertyPointer(u"contextOverlay", 0, &contextOverlay, &Overlay::classRecord));
}
