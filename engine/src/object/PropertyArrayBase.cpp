/*
 * Registers the arrays' common base class under Property and forwards its constructor.
 */
#include "object/PropertyArrayBase.h"

RuntimeClass PropertyArrayBase::classRecord(u"PropertyArrayBase", &Property::classRecord, nullptr);

PropertyArrayBase::PropertyArrayBase(std::u16string name, int flags) : Property(std::move(name), flags) {}
