// Every game class has its record from the start, so class ids and sorted indices are complete
// before any of these classes exists. When a class arrives, its record moves from here into the class's
// own file (where it gains its factory), keeping its name, id and parent.
#include "app/GameClassRecords.h"

#include "object/RPC.h"
#include "object/RyxBase.h"

namespace {

// Remote calls.
RuntimeClass contextEditorCallRecord(0x378fed7au, &RPC::classRecord, nullptr);

} // namespace
