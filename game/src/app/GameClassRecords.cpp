// Every game class has its record from the start, so class ids and sorted indices are complete
// before any of these classes exists. When a class arrives, its record moves from here into the class's
// own file (where it gains its factory), keeping its name, id and parent.
#include "app/GameClassRecords.h"

#include "actors/Trigger.h"
#include "level/Overlay.h"
#include "object/RPC.h"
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
RuntimeClass contextStatisticsClassRecord(0x02613351u, &Overlay::classRecord, nullptr);
RuntimeClass contextPauseClassRecord(0x058a88f5u, &Overlay::classRecord, nullptr);
RuntimeClass sweetClassRecord(0x0620ee08u, &ZynObject::classRecord, nullptr);
RuntimeClass reindeerClassRecord(0x08bceaaeu, &ZynObject::classRecord, nullptr);
RuntimeClass fireflyClassRecord(0x09a252d1u, &pathFollowerClassRecord, nullptr);
RuntimeClass pathPlatformClassRecord(0x38d57d25u, &pathFollowerClassRecord, nullptr);
RuntimeClass overlayMiniMapClassRecord(0x38d9c1cdu, &Overlay::classRecord, nullptr);
RuntimeClass secretAreaClassRecord(0x4f47049au, &Trigger::classRecord, nullptr);
RuntimeClass triggerHintClassRecord(0x5126c527u, &Trigger::classRecord, nullptr);
RuntimeClass contextHowToPlayClassRecord(0x741997f6u, &Overlay::classRecord, nullptr);
RuntimeClass overlayHintClassRecord(0x937119d5u, &Overlay::classRecord, nullptr);
RuntimeClass rotatorClassRecord(0xb37e5b0bu, &ZynObject::classRecord, nullptr);
RuntimeClass hedgehogClassRecord(0xc202bd9bu, &pathFollowerClassRecord, nullptr);
RuntimeClass switchClassRecord(0xca411e92u, &Trigger::classRecord, nullptr);
RuntimeClass springboardClassRecord(0xd30e441bu, &Trigger::classRecord, nullptr);
RuntimeClass telescopeClassRecord(0xdc51ec84u, &Trigger::classRecord, nullptr);
RuntimeClass sweetPathClassRecord(0xe9a63c55u, &BezierPath::classRecord, nullptr);

// Remote calls.
RuntimeClass contextHowToPlayCallRecord(0x1e6d245eu, &RPC::classRecord, nullptr);
RuntimeClass gameControllerCall25e2f3edRecord(0x25e2f3edu, &RPC::classRecord, nullptr);
RuntimeClass contextEditorCallRecord(0x378fed7au, &RPC::classRecord, nullptr);
RuntimeClass overlayHintSetHintCallRecord(0x3a10f6fdu, &RPC::classRecord, nullptr);
RuntimeClass gameControllerCall500586f2Record(0x500586f2u, &RPC::classRecord, nullptr);
RuntimeClass contextStatisticsCallRecord(0x529b77f9u, &RPC::classRecord, nullptr);
RuntimeClass myRootObjectSystemMessageCallRecord(0x58a6fe57u, &RPC::classRecord, nullptr);
RuntimeClass gameControllerCall63db844dRecord(0x63db844du, &RPC::classRecord, nullptr);
RuntimeClass myRootObjectCloseOverlayCallRecord(0x71539314u, &RPC::classRecord, nullptr);
RuntimeClass gameControllerCallaf993106Record(0xaf993106u, &RPC::classRecord, nullptr);
RuntimeClass myRootObjectShowOverlayCallRecord(0xc730e76fu, &RPC::classRecord, nullptr);
RuntimeClass overlayMiniMapConstructCallRecord(0xcfb8ba75u, &RPC::classRecord, nullptr);
RuntimeClass gameControllerCallde571ec5Record(0xde571ec5u, &RPC::classRecord, nullptr);

} // namespace
