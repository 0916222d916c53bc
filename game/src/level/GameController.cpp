#include "level/GameController.h"

#include "app/Global.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "editor/ContextEditor.h"
#include "level/ContextBlender.h"
#include "level/ContextHud.h"
#include "level/ContextSky.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDouble.h"
#include "object/PropertyEnum.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyPointer.h"
#include "render/Renderable.h"
#include "render/RyxGraphics.h"
#include "world/Backdrop.h"
#include "world/ZynObject.h"

namespace {

BasicLink* createGameController() {
    return new GameController;
}

constexpr const char16_t* LIST_NAMES[] = {
    u"bgList",      u"bgEffectsList", u"secretList",    u"dangerAreaList", u"objectList",      u"sweetList",
    u"presentList", u"santaList",     u"sleighList",    u"homeList",       u"explodableList",  u"hullList",
    u"proxyList",   u"ghostList",     u"fgEffectsList", u"weatherList",    u"speechBubbleList"};

void addPointer(PropertyContainer* list, const char16_t* name, void* member, RuntimeClass* filter) {
    list->addChild(new PropertyPointer(name, 0, static_cast<RyxBase**>(member), filter));
}

} // namespace

RuntimeClass GameController::classRecord(0xff6c9f1eu, &Context::classRecord, createGameController);

GameController::GameController() {
    const RyxGraphics* graphics = ryx ? ryx->pRyxGraphics.get() : nullptr;
    const auto w = static_cast<float>(graphics ? graphics->fovWidth : RyxGraphics::FOV_WIDTH);
    const auto h = static_cast<float>(graphics ? graphics->fovHeight : RyxGraphics::FOV_HEIGHT);
    playingArea = {-5.0f * w, 10.0f * h, 5.0f * w, 0.0f};
}

std::array<RyxBase**, 17> GameController::listMembers() {
    return {&bgList,      &bgEffectsList, &secretList,    &dangerAreaList, &objectList,      &sweetList,
            &presentList, &santaList,     &sleighList,    &homeList,       &explodableList,  &hullList,
            &proxyList,   &ghostList,     &fgEffectsList, &weatherList,    &speechBubbleList};
}

void GameController::addPropertiesTo(PropertyContainer* list) {
    RyxBase::addPropertiesTo(list);
    addPointer(list, u"contextBackground", &contextBackground, &ContextSky::classRecord);
    addPointer(list, u"contextGame", &contextGame, &ContextBlender::classRecord);
    addPointer(list, u"contextHUD", &contextHUD, &ContextHud::classRecord);
    const std::array<RyxBase**, 17> lists = listMembers();
    for (size_t i = 0; i < lists.size(); ++i) {
        addPointer(list, LIST_NAMES[i], lists[i], &RyxBase::classRecord);
    }
    addPointer(list, u"editor", &editor, &ContextEditor::classRecord);
    auto* area = static_cast<PropertyContainer*>(list->addChild(new PropertyContainer(u"playingArea", 0)));
    area->addChild(new PropertyFloat(u"left", 0, &playingArea.left));
    area->addChild(new PropertyFloat(u"top", 0, &playingArea.top));
    area->addChild(new PropertyFloat(u"right", 0, &playingArea.right));
    area->addChild(new PropertyFloat(u"bottom", 0, &playingArea.bottom));
    list->addChild(new PropertyInt(u"presentsNeeded", 0, &presentsNeeded));
    list->addChild(new PropertyBool(u"bBonusLevel", 0, &bBonusLevel));
    list->addChild(new PropertyDouble(u"parTime", 0, &parTime));
    list->addChild(new PropertyEnum<int32_t>(u"season", 0, &season, SEASON_COUNT, nullptr));
    list->addChild(new PropertyFloat(u"weatherIntensity", 0, &weatherIntensity));
}

void GameController::netPostReplicateGlobal() {
    Context::netPostReplicateGlobal();
    if (!global || !bgList) {
        return;
    }
    const ProfileManager& profiles = global->profiles;
    const bool bProfile = profiles.currentProfile >= 0 && profiles.currentProfile < ProfileManager::NUM_SLOTS;
    const bool bFirstLevel =
        bProfile && profiles.slots[static_cast<size_t>(profiles.currentProfile)].currentLevel == 0;
    bgList->addChild(new Backdrop(bFirstLevel));
}

ZynObject* GameController::findSleigh() {
    auto* first = sleighList ? static_cast<RyxBase*>(sleighList->firstChild) : nullptr;
    ZynObject* result = first && first->getClass()->isKindOf(&ZynObject::classRecord)
                            ? static_cast<ZynObject*>(first)
                            : nullptr;
    RYX_ASSERT(result != NULL);
    return result;
}

Renderable* GameController::findHero() {
    auto* first = santaList ? static_cast<RyxBase*>(santaList->firstChild) : nullptr;
    Renderable* result = first && first->getClass()->isKindOf(&Renderable::classRecord)
                             ? static_cast<Renderable*>(first)
                             : nullptr;
    RYX_ASSERT(result != NULL);
    return result;
}
