#pragma once
#include "actors/Cargo.h"
#include "object/InterpolatedValue.h"
#include "object/InterpolatedVector.h"
#include "object/ObjectLink.h"
#include "render/Renderable.h"

#include <cstdint>

class Home;
class Skin;

// A cargo with a tag naming the house it belongs to. It waits where it was placed until Santa first
// picks it up; then it falls and bounces when dropped, is ruined by water, mud and deadly ground or
// below the level (debris stays, the present goes back to where it was found), and delivers itself
// when it touches its house: it flies in and counts. The sack is a large present delivered to the
// sleigh. The kinds differ only in their constructor values.
class Present : public Cargo {
    RYX_DECLARE_CLASS()

  public:
    enum PresentState {
        STATE_WAITING = 1,
        STATE_IN_PLAY = 2,
        STATE_FLYING = 3,
        STATE_RUINED = 4,
        STATE_RESETTING = 5,
        STATE_DELIVERED = 6
    };
    static constexpr double FLIGHT_TIME = 1.0;
    static constexpr double RUIN_TIME = 3.0;
    static constexpr int32_t DELIVERY_POINTS = 10000;
    static constexpr float FLIGHT_HEIGHT = 100.0f;
    static constexpr float PRESENT_FLIGHT_TURNS = 3.0f;
    static constexpr double GLINT_PERIOD = 0.1;
    static constexpr int EASE_LINEAR = 1;
    static constexpr int EASE_IN = 2;
    static constexpr int EASE_OUT = 3;
    static constexpr int AREA_WATER = 2;
    static constexpr int AREA_MUD = 3;
    static constexpr int AREA_THORNS = 4;
    static constexpr int AREA_DEADLY = 5;
    // Where the sack lands, from the sleigh's position.
    static constexpr float SACK_SEAT_X = -90.0f;
    static constexpr float SACK_SEAT_Y = 175.0f;

    // Mirrored with its carrier; waiting (state 1) from the start.
    Present();

    void tick(double time, double dt) override;
    // ZynObject's; its spawn place, presentList as the level list, its looks, the tag and the ghost.
    void netPostReplicate() override;
    // ZynObject's; the tag and the ghost follow.
    void update() override;
    // The present, its tag (not the sack's, not when ruined), its number in edit mode.
    void renderObject() override;
    void onStateChange() override;
    // Cargo's, then "deliveryAddress".
    void addPropertiesTo(PropertyContainer* list) override;

    // Not carried, waiting or in play.
    bool canBePickedUp() override;
    // The first pick-up puts it in play.
    void onCarrierChanged() override;
    // Starts the flight into the house (the sack: onto the sleigh) and counts the delivery.
    void deliver(Home* home);

    Renderable* getGhost() const;

    Skin* normalSkin = nullptr;
    Skin* ruinedSkin = nullptr;
    Skin* ghostSkin = nullptr;
    V3 tagOffset;
    bool bIsSack = false;
    ObjectLink ghost{this};
    Renderable tag;
    double glintTime = 0.0;
    double glintPeriod = GLINT_PERIOD;
    int32_t deliveryAddress = 0;
    InterpolatedVector flightPath{EASE_OUT, 1.0f};
    InterpolatedValue flightSpin{EASE_IN, 1.0f, false};
    InterpolatedVector flightScale{EASE_IN, 1.0f};
    InterpolatedValue flightProgress{EASE_LINEAR, 1.0f, false};
    V3 spawnPoint;
    float spawnRotation = 0.0f;

  protected:
    // The looks of a kind: the frame of "presents", "presentsRuined" and "presentsGhosts".
    void setKindSkins(int kind);

  private:
    void tickInPlay(double time, double dt);
    bool checkRuinWhileResting();
    bool checkRuinByArea();
    void checkDelivery();
    void tickFlight(double time, double dt);
    void countDelivery();
    void setGhostHidden(bool bHidden);
    void setTagFrame();
    void ruin();
    void leaveDebris();
    void resetToSpawn();
    void finishDelivery();
};
