#pragma once
#include "object/RPC.h"

#include <cstdint>
#include <string>

// OverlayHint::setHint: the title, the text, the icon by resource name and the tutorial frame.
class RpcOverlayHintSetHint : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcOverlayHintSetHint(RyxBase* target = nullptr, std::u16string title = {},
                                   std::u16string text = {}, RyxBase* icon = nullptr,
                                   int32_t tutorialFrame = -1);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    std::u16string title;
    std::u16string text;
    RyxBase* icon;
    int32_t tutorialFrame;
};
