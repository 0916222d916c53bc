/*
 * Takes a hint's title, text, icon and tutorial frame to an OverlayHint. The fields pass through
 * the packet in the order in which addArgumentsTo lists them, and execute hands them to
 * local_setHint.
 */
#include "level/RpcOverlayHintSetHint.h"

#include "level/OverlayHint.h"
#include "net/Packet.h"
#include "object/PropertyContainer.h"
#include "object/PropertyPointer.h"
#include "object/PropertyUString.h"
#include "render/Skin.h"

namespace {
RPC* createOverlayHintSetHintCall() {
    return new RpcOverlayHintSetHint;
}
} // namespace

RpcClass RpcOverlayHintSetHint::classRecord(0x3a10f6fdu, &RPC::classRecord, createOverlayHintSetHintCall);

// In the initializers title and text mean the parameters, which are moved from; code added to the
// body must use this->title and this->text.
RpcOverlayHintSetHint::RpcOverlayHintSetHint(RyxBase* target, std::u16string title, std::u16string text,
                                             RyxBase* icon, int32_t tutorialFrame)
    : RPC(target, true, true, false), title(std::move(title)), text(std::move(text)), icon(icon),
      tutorialFrame(tutorialFrame) {
    targetClass = &OverlayHint::classRecord;
}

void RpcOverlayHintSetHint::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    packet.doUString(title, OverlayHint::MAX_TEXT_LENGTH);
    packet.doUString(text, OverlayHint::MAX_TEXT_LENGTH);
    packet.doResourcePointer2(icon);
    packet.doInt(tutorialFrame);
}

void RpcOverlayHintSetHint::addArgumentsTo(PropertyContainer* list) {
    list->addChild(new PropertyUString(u"", 0, &title));
    list->addChild(new PropertyUString(u"", 0, &text));
    // RESOURCE matches doResourcePointer2 above: the icon is treated as a resource, unlike a plain
    // object pointer.
    list->addChild(new PropertyPointer(u"", Property::RESOURCE, &icon, &Skin::classRecord));
    list->addIntArgument(&tutorialFrame);
}

void RpcOverlayHintSetHint::execute() {
    if (pTarget) {
        // The icon is held as a RyxBase, so an object that is no Skin arrives here as null.
        static_cast<OverlayHint*>(pTarget)->local_setHint(title, text, dynamic_cast<Skin*>(icon),
                                                          tutorialFrame);
    }
}
