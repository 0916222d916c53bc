// Every game class has its record from the start, so class ids and sorted indices are complete
// before any of these classes exists. When a class arrives, its record moves from here into the class's
// own file (where it gains its factory), keeping its name, id and parent.
#include "app/GameClassRecords.h"

#include "actors/Trigger.h"
#include "object/RyxBase.h"
#include "world/BezierPath.h"
#include "world/SkinDeformer.h"
#include "world/ZynObject.h"

// Parents of other records.
RuntimeClass pathFollowerClassRecord(0xf9d47497u, &ZynObject::classRecord, nullptr);

namespace {

// Game classes.
RuntimeClass owlClassRecord(0x00015fd2u, &ZynObject::classRecord, nullptr);
RuntimeClass moleClassRecord(0x002c1fadu, &ZynObject::classRecord, nullptr);
RuntimeClass sweetClassRecord(0x0620ee08u, &ZynObject::classRecord, nullptr);
RuntimeClass reindeerClassRecord(0x08bceaaeu, &ZynObject::classRecord, nullptr);
RuntimeClass fireflyClassRecord(0x09a252d1u, &pathFollowerClassRecord, nullptr);
RuntimeClass pathPlatformClassRecord(0x38d57d25u, &pathFollowerClassRecord, nullptr);
RuntimeClass secretAreaClassRecord(0x4f47049au, &Trigger::classRecord, nullptr);
RuntimeClass triggerHintClassRecord(0x5126c527u, &Trigger::classRecord, nullptr);
RuntimeClass rotatorClassRecord(0xb37e5b0bu, &ZynObject::classRecord, nullptr);
RuntimeClass hedgehogClassRecord(0xc202bd9bu, &pathFollowerClassRecord, nullptr);
RuntimeClass switchClassRecord(0xca411e92u, &Trigger::classRecord, nullptr);
RuntimeClass springboardClassRecord(0xd30e441bu, &Trigger::classRecord, nullptr);
RuntimeClass telescopeClassRecord(0xdc51ec84u, &Trigger::classRecord, nullptr);
RuntimeClass sweetPathClassRecord(0xe9a63c55u, &BezierPath::classRecord, nullptr);

} // namespace
