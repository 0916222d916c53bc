#pragma once
#include "object/Property.h"

class RyxBase;

// A property without a value of its own that holds child properties; serialising it serialises
// its children depth first in list order.
class PropertyContainer : public Property {
    RYX_DECLARE_CLASS()

public:
    PropertyContainer(std::u16string name, int flags);

    void netSerializeProperty(Packet& packet) override;
    std::u16string toString() const override;
    void fromString(const std::u16string& text) override;
    std::u16string describe() const override;

    // Unnamed properties bound to the arguments of a remote call.
    void addIntArgument(int32_t* member);
    void addDwordArgument(uint32_t* member);
    void addDoubleArgument(double* member);
    void addObjectArgument(RyxBase** member);
};
