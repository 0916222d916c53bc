// Records of engine classes whose code has not arrived yet. When a class arrives, its record moves from
// here into the class's own file (where it gains its factory), keeping its name, id and parent.
#include "object/RuntimeClass.h"
#include "object/RyxBase.h"

namespace {

RuntimeClass fontQuadClassRecord(u"FontQuad", &RyxBase::classRecord, nullptr);

} // namespace
