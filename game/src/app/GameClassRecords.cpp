// Every game class has its record from the start, so class ids and sorted indices are complete
// before any of these classes exists. When a class arrives, its record moves from here into the class's
// own file (where it gains its factory), keeping its name, id and parent.
#include "app/GameClassRecords.h"

#include "actors/Cargo.h"
#include "actors/Trigger.h"
#include "level/Overlay.h"
#include "object/RPC.h"
#include "object/RyxBase.h"
#include "world/BezierPath.h"
#include "world/PhysObject.h"
#include "world/SkinDeformer.h"
#include "world/VegetationBend.h"
#include "world/ZynObject.h"

// Parents of other records.
RuntimeClass homeClassRecord(0x002961e9u, &ZynObject::classRecord, nullptr);
RuntimeClass presentClassRecord(0x1f838ac1u, &Cargo::classRecord, nullptr);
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
RuntimeClass presentRuinClassRecord(0x2af28328u, &ZynObject::classRecord, nullptr);
RuntimeClass pathPlatformClassRecord(0x38d57d25u, &pathFollowerClassRecord, nullptr);
RuntimeClass overlayMiniMapClassRecord(0x38d9c1cdu, &Overlay::classRecord, nullptr);
RuntimeClass secretAreaClassRecord(0x4f47049au, &Trigger::classRecord, nullptr);
RuntimeClass triggerHintClassRecord(0x5126c527u, &Trigger::classRecord, nullptr);
RuntimeClass checkpointClassRecord(0x5eb2c281u, &VegetationBend::classRecord, nullptr);
RuntimeClass sleighHomeClassRecord(0x65271de5u, &homeClassRecord, nullptr);
RuntimeClass contextHowToPlayClassRecord(0x741997f6u, &Overlay::classRecord, nullptr);
RuntimeClass overlayHintClassRecord(0x937119d5u, &Overlay::classRecord, nullptr);
RuntimeClass home0ClassRecord(0xb009868au, &homeClassRecord, nullptr);
RuntimeClass home1ClassRecord(0xb009868bu, &homeClassRecord, nullptr);
RuntimeClass home2ClassRecord(0xb009868cu, &homeClassRecord, nullptr);
RuntimeClass home3ClassRecord(0xb009868du, &homeClassRecord, nullptr);
RuntimeClass home4ClassRecord(0xb009868eu, &homeClassRecord, nullptr);
RuntimeClass rotatorClassRecord(0xb37e5b0bu, &ZynObject::classRecord, nullptr);
RuntimeClass hedgehogClassRecord(0xc202bd9bu, &pathFollowerClassRecord, nullptr);
RuntimeClass switchClassRecord(0xca411e92u, &Trigger::classRecord, nullptr);
RuntimeClass springboardClassRecord(0xd30e441bu, &Trigger::classRecord, nullptr);
RuntimeClass telescopeClassRecord(0xdc51ec84u, &Trigger::classRecord, nullptr);
RuntimeClass present0ClassRecord(0xe0ba3a03u, &presentClassRecord, nullptr);
RuntimeClass present1ClassRecord(0xe0ba3a04u, &presentClassRecord, nullptr);
RuntimeClass present2ClassRecord(0xe0ba3a05u, &presentClassRecord, nullptr);
RuntimeClass present3ClassRecord(0xe0ba3a06u, &presentClassRecord, nullptr);
RuntimeClass present4ClassRecord(0xe0ba3a07u, &presentClassRecord, nullptr);
RuntimeClass present5ClassRecord(0xe0ba3a08u, &presentClassRecord, nullptr);
RuntimeClass present6ClassRecord(0xe0ba3a09u, &presentClassRecord, nullptr);
RuntimeClass present7ClassRecord(0xe0ba3a0au, &presentClassRecord, nullptr);
RuntimeClass present8ClassRecord(0xe0ba3a0bu, &presentClassRecord, nullptr);
RuntimeClass present9ClassRecord(0xe0ba3a23u, &presentClassRecord, nullptr);
RuntimeClass present10ClassRecord(0xe0ba3e44u, &presentClassRecord, nullptr);
RuntimeClass present11ClassRecord(0xe0ba3e45u, &presentClassRecord, nullptr);
RuntimeClass present12ClassRecord(0xe0ba3e46u, &presentClassRecord, nullptr);
RuntimeClass present13ClassRecord(0xe0ba3e47u, &presentClassRecord, nullptr);
RuntimeClass sweetPathClassRecord(0xe9a63c55u, &BezierPath::classRecord, nullptr);
RuntimeClass sackClassRecord(0xf80c3083u, &presentClassRecord, nullptr);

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
