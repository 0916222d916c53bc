#pragma once
#include "world/ZynObject.h"

#include <cstdint>

// A numbered house: presents tagged with its number deliver themselves when they touch it and fly in
// through its delivery point. The styles differ in picture, delivery point and snoring.
class Home : public ZynObject {
    RYX_DECLARE_CLASS()

  public:
    static constexpr uint32_t LABEL_COLOUR = 0xffffffff;
    static constexpr int CENTRED_TEXT = 0x14;

    // ZynObject's, then homeList as the level list.
    void netPostReplicate() override;
    // The house; in edit mode its number and an "E" at the delivery point.
    void renderObject() override;
    // ZynObject's, then "homeAddress".
    void addPropertiesTo(PropertyContainer* list) override;

    int32_t homeAddress = 0;
    V3 deliveryPoint;
};
