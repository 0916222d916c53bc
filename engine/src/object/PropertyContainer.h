#pragma once
#include "object/Property.h"

class RyxBase;
struct V3;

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
    bool addToLayout(PropertyLayout& layout) override;

    // A child container of that name holding the vector's "x", "y", "z" as floats.
    PropertyContainer* addVector(std::u16string vectorName, int vectorFlags, V3* vector);

    // Unnamed properties bound to the arguments of a remote call.
    void addIntArgument(int32_t* member);
    void addDwordArgument(uint32_t* member);
    void addDoubleArgument(double* member);
    void addObjectArgument(RyxBase** member);
};
