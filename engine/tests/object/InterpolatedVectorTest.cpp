/*
 * Checks the three-component counterpart of InterpolatedValue: setTarget() starts a move from
 * current, tick() advances progress and applies one curve to x, y and z, and the compact network
 * form carries a move to another object. Unlike in InterpolatedValue, clamping limits current and
 * lets progress run on.
 */
#include "object/InterpolatedVector.h"

#include "net/Packet.h"
#include "object/PropertyContainer.h"
#include "support/FatalErrorCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(InterpolatedVector, ProgressRunsPastOneWhileCurrentRestsAtTheTarget) {
    InterpolatedVector vector(1, 1.0f);
    EXPECT_TRUE(vector.bClamp);
    EXPECT_EQ(vector.getClass(), &RyxBase::classRecord);
    vector.setTarget({10.0f, 20.0f, 30.0f});
    vector.tick(0.0, 1.5);
    EXPECT_EQ(vector.progress, 1.5f);
    EXPECT_EQ(vector.current, V3(10.0f, 20.0f, 30.0f));

    vector.bClamp = false;
    // A tick of no time still recomputes current, now unclamped: 1.5 times the target.
    vector.tick(0.0, 0.0);
    EXPECT_EQ(vector.current, V3(15.0f, 30.0f, 45.0f));
}

TEST(InterpolatedVector, EachComponentFollowsTheCurveAndANewMoveStartsFromCurrent) {
    InterpolatedVector vector(3, 2.0f);
    vector.setTarget({4.0f, -8.0f, 12.0f});
    // Progress 2 * 0.25 = 0.5 gives type 3 the factor 0.75.
    vector.tick(0.0, 0.25);
    EXPECT_EQ(vector.current, V3(3.0f, -6.0f, 9.0f));

    vector.setTarget({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(vector.start, V3(3.0f, -6.0f, 9.0f));
    EXPECT_EQ(vector.progress, 0.0f);
    vector.tick(0.0, 0.0);
    EXPECT_EQ(vector.current, vector.start);
}

TEST(InterpolatedVector, SendingZeroesDepthOnBothSidesAndKeepsProgressPastOne) {
    InterpolatedVector sent(1, 1.0f);
    sent.start = {1.0f, 2.0f, 3.0f};
    sent.target = {-4.0f, 5.0f, 6.0f};
    sent.progress = 1.5f;
    Packet packet(Packet::NETWORK, 64);
    sent.netSerializeCompact(packet);
    // One byte and five half floats: x and y of start and target, and progress. Writing clears z
    // in the sender too, so both ends agree. type and speed are not sent, so the receiver keeps
    // its own.
    EXPECT_EQ(packet.getLength(), 1 + 5 * 2);
    EXPECT_EQ(sent.start.z, 0.0f);
    EXPECT_EQ(sent.target.z, 0.0f);

    InterpolatedVector received(2, 0.5f);
    received.start.z = 7.0f;
    packet.rewindToRead();
    received.netSerializeCompact(packet);
    EXPECT_EQ(received.start, sent.start);
    EXPECT_EQ(received.target, sent.target);
    EXPECT_EQ(received.progress, 1.5f);
    EXPECT_EQ(received.type, 2);
    EXPECT_EQ(received.speed, 0.5f);
}

TEST(InterpolatedVector, HasNoPropertyList) {
    InterpolatedVector vector(1, 1.0f);
    EXPECT_NE(fatalTextOf([&] { vector.buildPropertyList(); }).find(u"Unimplemented."), std::u16string::npos);
}

} // namespace
