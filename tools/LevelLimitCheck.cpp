/*
 * Checks a loaded level by walking its object tree and passing each finding to the caller's report
 * function. The run method tests the controller's own value and then starts checkObject on it,
 * which tests an object by its runtime class and goes on to its children. Nothing is changed and
 * nothing stops the walk, so one object can give several findings.
 */
#include "LevelLimitCheck.h"

#include "actors/Sleigh.h"
#include "actors/SweetPath.h"
#include "level/GameController.h"
#include "object/ChildIterator.h"
#include "util/StringUtils.h"
#include "world/BezierPath.h"
#include "world/BezierSegment.h"
#include "world/Fence.h"
#include "world/LevelLimit.h"
#include "world/LightCord.h"
#include "world/SkinDeformer.h"
#include "world/TerrainDeco.h"
#include "world/VegetationBend.h"

#include <sstream>

namespace {

// Tests the engine's own class record, so objects of derived classes match too; null means another
// kind.
template <class T> T* asKind(RyxBase& object) {
    return object.getClass()->isKindOf(&T::classRecord) ? static_cast<T*>(&object) : nullptr;
}

std::string number(double value) {
    std::ostringstream text;
    // Default stream formatting keeps six significant digits, so 1234567 shows as 1.23457e+06.
    text << value;
    return text.str();
}

void checkLimit(const LevelLimit& limit, double value, const std::string& code, const RyxBase& object,
                const LevelLimitCheck::Report& report) {
    if (!limit.holds(value)) {
        report(code, &object,
               wideToUtf8(limit.name) + " " + number(value) + " outside " + number(limit.least) + " to " +
                   number(limit.most));
    }
}

bool listsOtherObjects(const BezierPath& path) {
    // Walks the raw links and tests the class before any node is treated as a segment. An empty
    // list gives false.
    for (const BasicLink* node = path.segments.firstChild; node; node = node->next) {
        if (!static_cast<const RyxBase*>(node)->getClass()->isKindOf(&BezierSegment::classRecord)) {
            return true;
        }
    }
    return false;
}

void checkPath(BezierPath& path, const LevelLimitCheck::Report& report) {
    if (listsOtherObjects(path)) {
        report("path-segment", &path, "the segment list holds objects that are not segments");
    }
    if (auto* fence = asKind<Fence>(path)) {
        checkLimit(Fence::STAKE_LIMIT, fence->stakeCount, "stakes", path, report);
    }
    if (auto* skinned = asKind<SkinDeformer>(path)) {
        checkLimit(SkinDeformer::SECTION_LIMIT, skinned->deformSegments, "mesh-sections", path, report);
    }
    // A separation of zero or less is skipped, which also keeps the division below valid.
    if (auto* cord = asKind<LightCord>(path); cord && cord->lightSeparation > 0.0f) {
        // The quotient is not rounded: a length of 100 with a separation of 8 is checked as 12.5
        // bulbs.
        const double bulbs =
            static_cast<double>(cord->totalLength) / static_cast<double>(cord->lightSeparation);
        checkLimit(LightCord::BULB_LIMIT, bulbs, "bulbs", path, report);
    }
    // Only the upper bound is tested, and a count equal to the maximum passes.
    if (auto* sweets = asKind<SweetPath>(path); sweets && sweets->sweetInstances > SweetPath::MAX_INSTANCES) {
        report("sweet-count", &path,
               "sweetInstances " + std::to_string(sweets->sweetInstances) + " above " +
                   std::to_string(SweetPath::MAX_INSTANCES));
    }
}

} // namespace

void LevelLimitCheck::run(GameController& controller, const Report& report) {
    checkLimit(GameController::WEATHER_LIMIT, controller.weatherIntensity, "weather", controller, report);
    checkObject(controller, report);
}

// Depth first, an object before its children. The tests are separate ifs and not a chain, so an
// object that matches several kinds gets the checks of each.
void LevelLimitCheck::checkObject(RyxBase& object, const Report& report) {
    if (auto* path = asKind<BezierPath>(object)) {
        checkPath(*path, report);
    }
    if (auto* strip = asKind<TerrainDeco>(object)) {
        checkLimit(TerrainDeco::SEGMENT_LIMIT, strip->skinSegments, "strip-columns", object, report);
    }
    if (auto* plant = asKind<VegetationBend>(object)) {
        checkLimit(VegetationBend::BEND_SEGMENT_LIMIT, plant->bendSegments, "bend-segments", object, report);
    }
    if (auto* sleigh = asKind<Sleigh>(object); sleigh && sleigh->backIsSleigh()) {
        report("sleigh-back", &object, "the back part is a sleigh");
    }
    for (ChildIterator it(&object, 0); !it.bDone; it.next()) {
        checkObject(*static_cast<RyxBase*>(it.current), report);
    }
}
