/*
 * Checks the curves behind InterpolatedValue::interpolate() and the moves built on them. Types 0
 * to 17 are valid: 0 holds the start, 7 to 9 come back to it, and the others run from a to b.
 * setTarget() begins a move, tick() adds speed times elapsed time to progress, and current is the
 * curve between start and target at that progress. Objects made as angles also take the shorter
 * way round the circle. Further tests cover the packed network form and the fatal errors.
 */
#include "object/InterpolatedValue.h"

#include "core/ErrorManager.h"
#include "net/Packet.h"
#include "object/PropertyContainer.h"
#include "support/FatalErrorCapture.h"
#include "util/MathUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

struct EaseCase {
    int type;
    float a;
    float b;
    float t;
    float expected;
};

// The inputs are exact in binary, which permits EXPECT_EQ. Type 9 at 0.25 gives 1 - (1 - 0.5)² =
// 0.75. Times outside 0 to 1 are not clamped here: type 3 from 2 to 6 at t = 2 has the factor 1 -
// (1 - 2)² = 0, hence 2.
TEST(InterpolatedValue, PolynomialCurvesGiveExactValues) {
    const EaseCase cases[] = {
        {1, 10.0f, 20.0f, 0.25f, 12.5f}, {3, 0.0f, 1.0f, 0.5f, 0.75f}, {2, 0.0f, 1.0f, 0.5f, 0.25f},
        {8, 0.0f, 1.0f, 0.75f, 0.5f},    {8, 0.0f, 1.0f, 0.25f, 0.5f}, {9, 0.0f, 1.0f, 0.25f, 0.75f},
        {9, 0.0f, 1.0f, 0.75f, 0.75f},   {0, 3.0f, 7.0f, 0.5f, 3.0f},  {1, 0.0f, 10.0f, 1.5f, 15.0f},
        {2, 0.0f, 4.0f, -0.5f, 1.0f},    {3, 2.0f, 6.0f, 2.0f, 2.0f},  {0, 3.0f, 7.0f, 9.0f, 3.0f},
    };
    for (const EaseCase& c : cases) {
        EXPECT_EQ(InterpolatedValue::interpolate(c.type, c.a, c.b, c.t), c.expected)
            << "type " << c.type << " at " << c.t;
    }
}

// The curves written in their equivalent forms with the exact π, in extended precision.
long double referenceCurve(int type, long double t) {
    constexpr long double pi = std::numbers::pi_v<long double>;
    // Amplitude for types 10 to 17, growing in quarters: 10 and 14 use 0.25 / 2π, 13 and 17 use 1
    // / 2π. Types 10 to 13 add the wave and 14 to 17 subtract it; lower types ignore it.
    const long double wave = 0.25L * ((type - 10) % 4 + 1) / (2.0L * pi) * std::sin(2.0L * pi * t);
    switch (type) {
    case 1:
        return t;
    case 2:
        return t * t;
    case 3:
        return 1.0L - (1.0L - t) * (1.0L - t);
    case 4:
        return std::sin(t * pi / 2.0L);
    case 5:
        return 1.0L - std::cos(t * pi / 2.0L);
    case 6:
        return 0.5L - 0.5L * std::cos(t * pi);
    case 7:
        return std::sin(t * pi);
    case 8:
        return t < 0.5L ? 2.0L * t : 2.0L * (1.0L - t);
    case 9:
        return 1.0L - (1.0L - 2.0L * t) * (1.0L - 2.0L * t);
    default:
        return type <= 13 ? t + wave : t - wave;
    }
}

TEST(InterpolatedValue, EveryCurveFollowsItsFormula) {
    const float points[] = {-0.5f, 0.0f, 0.1f, 0.25f, 1.0f / 3.0f, 0.5f, 0.7f, 0.9f, 1.0f, 1.5f};
    for (int type = 1; type <= 17; ++type) {
        for (float t : points) {
            // Maps the curve onto the range -3 to 5: type 2 at 0.5 is 0.25, so -3 + 8 * 0.25 = -1
            // is expected.
            const long double expected = -3.0L + 8.0L * referenceCurve(type, t);
            EXPECT_NEAR(InterpolatedValue::interpolate(type, -3.0f, 5.0f, t), static_cast<double>(expected),
                        2e-6)
                << "type " << type << " at " << t;
        }
    }
}

TEST(InterpolatedValue, CurvesStartAtAAndEndAtBOrBackAtA) {
    for (int type = 1; type <= 17; ++type) {
        const bool bReturns = type >= 7 && type <= 9;
        EXPECT_NEAR(InterpolatedValue::interpolate(type, 0.0f, 1.0f, 0.0f), 0.0, 2e-7) << type;
        EXPECT_NEAR(InterpolatedValue::interpolate(type, 0.0f, 1.0f, 1.0f), bReturns ? 0.0 : 1.0, 2e-7)
            << type;
    }
    // The single-precision π shows through: sin(πf) is -8.742278e-8 and sin(2πf) +1.7484556e-7.
    EXPECT_EQ(InterpolatedValue::interpolate(7, 0.0f, 1.0f, 1.0f), -8.742278e-8f);
    // 1.7484556e-7 is about 1.47 float steps above 1, so the sum rounds to one step and the curve
    // ends slightly past its target.
    EXPECT_EQ(InterpolatedValue::interpolate(5, 0.0f, 1.0f, 1.0f), 1.0f + 0x1p-23f);
    EXPECT_EQ(InterpolatedValue::interpolate(4, 0.0f, 1.0f, 1.0f), 1.0f);
}

// Takes the sine in double and rounds once, so that the difference under test is how the argument
// was formed.
float singleSine(float argument) {
    return static_cast<float>(std::sin(static_cast<double>(argument)));
}

// At these points the sine argument formed in extended precision and rounded once differs from the
// one formed in single precision, and so does the curve value. (Rounding the extended argument via
// double instead gives the same float for every t from -1 to 1: the product of two floats is exact.)
TEST(InterpolatedValue, SineArgumentIsFormedInExtendedPrecisionAndRoundedOnce) {
    struct RoundingCase {
        int type;
        float t;
        float scale;
        float offset;
        // Rebuilds the curve from its sine. Type 5 is written as 1 + sin(t * π/2 + 3π/2), which
        // equals 1 - cos(t * π/2).
        float (*curveOfSine)(float t, float sine);
    };
    const RoundingCase cases[] = {
        {5, 0x1.999a1ep-4f, kHalfPi, kThreeHalfPi, [](float, float s) { return 1.0f + s; }},
        {6, 0x1.9999ep-4f, kPi, kThreeHalfPi, [](float, float s) { return 0.5f + 0.5f * s; }},
        {14, 0x1.9999a8p-4f, kTwoPi, kPi,
         [](float t, float s) { return static_cast<float>(t + 0.25 / static_cast<double>(kTwoPi) * s); }},
    };
    for (const RoundingCase& c : cases) {
        const float roundedOnce = static_cast<float>(static_cast<long double>(c.t) * c.scale + c.offset);
        const float singleFormed = c.t * c.scale + c.offset;
        const float expected = c.curveOfSine(c.t, singleSine(roundedOnce));
        // Makes sure the sample tells the two roundings apart; if they agreed, the check below
        // would pass either way.
        ASSERT_NE(expected, c.curveOfSine(c.t, singleSine(singleFormed))) << c.type;
        EXPECT_EQ(InterpolatedValue::interpolate(c.type, 0.0f, 1.0f, c.t), expected) << c.type;
    }
}

// Takes a plain function pointer, so only lambdas without captures fit. The catcher has to be
// alive while the action runs. If nothing is thrown, the returned text fails the searches for the
// expected message.
std::u16string fatalErrorOf(void (*action)()) {
    ScopedFatalErrorCatcher catcher;
    try {
        action();
    } catch (const FatalError& e) {
        return e.message;
    }
    return u"no fatal error";
}

TEST(InterpolatedValue, UnknownTypeIsFatal) {
    const std::u16string tooHigh = fatalErrorOf([] { InterpolatedValue::interpolate(18, 0.0f, 1.0f, 0.5f); });
    EXPECT_NE(tooHigh.find(u"Unknown InterpolatedValue type (18)"), std::u16string::npos);
    EXPECT_NE(tooHigh.find(u"Function: InterpolatedValue::interpolate()"), std::u16string::npos);
    const std::u16string negative =
        fatalErrorOf([] { InterpolatedValue::interpolate(-1, 0.0f, 1.0f, 0.5f); });
    EXPECT_NE(negative.find(u"Unknown InterpolatedValue type (-1)"), std::u16string::npos);
    const std::u16string ticked = fatalErrorOf([] {
        InterpolatedValue value(40, 1.0f, false);
        value.tick(0.0, 0.1);
    });
    EXPECT_NE(ticked.find(u"Unknown InterpolatedValue type (40)"), std::u16string::npos);
}

TEST(InterpolatedValue, MovesToTheTargetAndRestsThere) {
    InterpolatedValue value(1, 2.0f, false);
    EXPECT_TRUE(value.bClamp);
    EXPECT_EQ(value.getClass(), &RyxBase::classRecord);
    value.setTarget(10.0f);
    // Speed 2 for 0.25 makes progress 0.5. The next tick would bring it to 1.5, but bClamp holds
    // progress itself at 1.
    value.tick(0.0, 0.25);
    EXPECT_EQ(value.progress, 0.5f);
    EXPECT_EQ(value.current, 5.0f);
    value.tick(0.0, 0.5);
    EXPECT_EQ(value.progress, 1.0f);
    EXPECT_EQ(value.current, 10.0f);

    value.setTarget(0.0f, 4.0f);
    EXPECT_EQ(value.start, 10.0f);
    EXPECT_EQ(value.speed, 4.0f);
    EXPECT_EQ(value.progress, 0.0f);
    // A negative speed leaves the previous one in force.
    value.setTarget(0.0f, -1.0f);
    EXPECT_EQ(value.speed, 4.0f);
}

TEST(InterpolatedValue, UnclampedProgressExtrapolatesAndZeroSpeedStays) {
    InterpolatedValue value(1, 1.0f, false);
    value.bClamp = false;
    value.setTarget(10.0f);
    value.tick(0.0, 1.5);
    EXPECT_EQ(value.progress, 1.5f);
    EXPECT_EQ(value.current, 15.0f);

    // With speed 0 progress stays 0, so current remains the start value 3 however long the tick.
    InterpolatedValue still(1, 0.0f, false);
    still.setValue(3.0f);
    still.setTarget(8.0f);
    still.tick(0.0, 5.0);
    EXPECT_EQ(still.current, 3.0f);
}

TEST(InterpolatedValue, AngleTakesTheShorterWayAndRestsWrapped) {
    InterpolatedValue angle(1, 1.0f, true);
    angle.setValue(0.1f);
    // The direct way from 0.1 to 6.2 is 6.1, more than π, so the target becomes 6.2 - 2π, about
    // -0.083, and the move runs backwards through 0. On arrival target and current are both
    // wrapped back to 6.2.
    angle.setTarget(6.2f);
    EXPECT_FLOAT_EQ(angle.target, 6.2f - kTwoPi);
    angle.tick(0.0, 0.5);
    EXPECT_NEAR(angle.current, (0.1f + 6.2f - kTwoPi) / 2.0f, 1e-6);
    angle.tick(0.0, 0.5);
    EXPECT_NEAR(angle.target, 6.2f, 1e-6);
    EXPECT_NEAR(angle.current, 6.2f, 1e-6);

    // From 6.2 the short way to 0.3 leads over 2π: the target is about 6.583 and the distance
    // 0.383.
    angle.setTarget(0.3f);
    EXPECT_EQ(angle.start, angle.current);
    EXPECT_NEAR(angle.target, 0.3f + kTwoPi, 1e-6);
}

TEST(InterpolatedValue, ChangeTargetUnwrapsEveryTurnAndKeepsTheMove) {
    InterpolatedValue angle(1, 1.0f, true);
    angle.setValue(0.5f);
    angle.progress = 0.25f;
    // Whole turns are taken off until the target is within π of the angle: 7π goes to 5π, 3π and
    // π, which is 2.64 from 0.5. From -7π it climbs past -π, which is 3.64 away, and also ends at
    // π. Unlike setTarget(), this leaves start and progress as they are.
    angle.changeTarget(7.0f * kPi);
    EXPECT_NEAR(angle.target, kPi, 1e-5);
    EXPECT_EQ(angle.start, 0.5f);
    EXPECT_EQ(angle.progress, 0.25f);
    angle.changeTarget(-7.0f * kPi);
    EXPECT_NEAR(angle.target, kPi, 1e-5);

    InterpolatedValue plain(1, 1.0f, false);
    plain.changeTarget(7.0f * kPi);
    EXPECT_EQ(plain.target, 7.0f * kPi);
}

TEST(InterpolatedValue, ChangeTargetEndsForAnglesTooLargeToStep) {
    InterpolatedValue angle(1, 1.0f, true);
    // At 1e30 neighbouring floats are about 7.6e22 apart, so subtracting 2π changes nothing;
    // unwrapping has to stop there or it would loop forever. Infinity behaves the same.
    angle.changeTarget(1e30f);
    EXPECT_EQ(angle.target, 1e30f);
    angle.changeTarget(-INFINITY);
    EXPECT_EQ(angle.target, -INFINITY);
}

TEST(InterpolatedValue, SetValueJumpsAndWrapsAngles) {
    InterpolatedValue angle(3, 1.0f, true);
    angle.progress = 0.5f;
    // -1 wraps to 2π - 1, about 5.283. All three values take it and progress returns to 0, so no
    // move is left running.
    angle.setValue(-1.0f);
    EXPECT_FLOAT_EQ(angle.current, kTwoPi - 1.0f);
    EXPECT_EQ(angle.start, angle.current);
    EXPECT_EQ(angle.target, angle.current);
    EXPECT_EQ(angle.progress, 0.0f);

    InterpolatedValue plain(3, 1.0f, false);
    plain.setValue(-1.0f);
    EXPECT_EQ(plain.current, -1.0f);
}

TEST(InterpolatedValue, TravelsAsHalfFloatsWithItsTypeAndRecomputesCurrent) {
    InterpolatedValue sent(6, 2.0f, true);
    sent.start = 0.5f;
    sent.target = 3.0f;
    sent.progress = 1.0f / 3.0f;
    sent.current = 99.0f;
    Packet packet(Packet::NETWORK, 64);
    sent.netSerializeWithType(packet);
    // One type byte, four half floats and one more byte. A half keeps ten fraction bits, so 1/3
    // arrives as 1365/4096 = 0.333251953125, while 2 and 3 survive unchanged.
    EXPECT_EQ(packet.getLength(), 1 + 4 * 2 + 1);

    InterpolatedValue received(1, 0.0f, false);
    Packet reading(Packet::NETWORK, packet.getLength());
    reading.loadReceived(packet.data(), packet.getLength(), true);
    received.netSerializeWithType(reading);
    EXPECT_FALSE(reading.isCorrupt());
    EXPECT_EQ(received.type, 6);
    EXPECT_EQ(received.speed, 2.0f);
    EXPECT_EQ(received.target, 3.0f);
    EXPECT_EQ(received.progress, 0.333251953125f);
    EXPECT_EQ(received.current, 0.0f);
}

TEST(InterpolatedValue, AReceivedTypeWithoutACurveIsRefused) {
    InterpolatedValue sent(1, 1.0f, false);
    // Set directly, since writing does not refuse it. The reader marks the packet corrupt and
    // keeps its own type 3.
    sent.type = 18;
    Packet packet(Packet::NETWORK, 64);
    sent.netSerializeWithType(packet);
    InterpolatedValue received(3, 1.0f, false);
    Packet reading(Packet::NETWORK, packet.getLength());
    reading.loadReceived(packet.data(), packet.getLength(), true);
    received.netSerializeWithType(reading);
    EXPECT_TRUE(reading.isCorrupt());
    EXPECT_EQ(received.type, 3);
}

TEST(InterpolatedValue, HasNoPropertyList) {
    InterpolatedValue value(1, 1.0f, false);
    const std::u16string text = fatalTextOf([&] { value.buildPropertyList(); });
    EXPECT_NE(text.find(u"Unimplemented."), std::u16string::npos);
    EXPECT_NE(text.find(u"InterpolatedValue::addPropertiesTo"), std::u16string::npos);
}


} // namespace
