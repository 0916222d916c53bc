/*
 * Forwards its pointer and filter to PropertyPointer; the derived template passes its cached copy
 * as the pointer and overrides set to re-target the link.
 */
#include "object/PropertyReferenceBase.h"

RuntimeClass PropertyReferenceBase::classRecord(u"PropertyReferenceBase", &PropertyPointer::classRecord,
                                                nullptr);

PropertyReferenceBase::PropertyReferenceBase(std::u16string name, int flags, RyxBase** pMember,
                                             RuntimeClass* pClassFilter)
    : PropertyPointer(std::move(name), flags, pMember, pClassFilter) {}
