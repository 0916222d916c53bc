#pragma once
#include "support/PlaceInLevel.h"
#include "support/SantaTestSupport.h"
#include "support/TriggerImages.h"

#include "level/GameController.h"

#include <memory>
#include <string>

class MyGlobal;
class ZynObject;

// Santa's stage with the triggers' images, the English texts and the game's settings (an application
// object over a data folder of its own), for springboards, telescopes, switches, hints and sweets.
class TriggerStageTest : public SantaStageTest {
  protected:
    TriggerStageTest();
    ~TriggerStageTest() override;

    // Registered, constructed, post-replicated at the position, appended to its level list.
    template <class T> T* place(T* object, V3 position) { return placeInLevel(stage, object, position); }
    void putSantaAt(V3 position);
    // The object becomes this frame's use candidate.
    void chooseToUse(ZynObject* object);
    void setTouchMode(bool bTouch);
    // The texts of the floating texts in the foreground effects.
    std::u16string floatingTexts() const;
    std::string log() const { return readWholeFile(folder.file("world.log")); }

    ScopedDataHome dataHome;
    std::unique_ptr<MyGlobal> application;
    TriggerImages triggerImages;
};
