/*
 * Tests that the watch set with setStateWatch hears a state when it is entered, not when it is
 * requested. The fixture's callback appends object.state to `heard`. ChainedStates asks for 7 on
 * entering 5, so one request leaves two entries.
 */
#include "object/StateWatch.h"
#include "object/RyxBase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Going to state 5 leads on to 7 at once, as a level's check at the sleigh does.
class ChainedStates : public RyxBase {
  public:
    void onStateChange() override {
        if (state == 5) {
            setStateDelayed(7, 0);
        }
    }
};

class StateWatchTest : public ::testing::Test {
  protected:
    StateWatchTest() { setStateWatch(record, &heard); }
    // Unhooks the callback, since its context points at `heard`, which dies with the fixture.
    ~StateWatchTest() override { setStateWatch(nullptr, nullptr); }

    static void record(StateBase& object, void* context) {
        static_cast<std::vector<int>*>(context)->push_back(object.state);
    }

    std::vector<int> heard;
};

TEST_F(StateWatchTest, HearsEveryChangeAtOnceDelayedAndChainedButNotARepeatedRequest) {
    ChainedStates object;
    object.setStateDelayed(5, 0);
    EXPECT_EQ(heard, (std::vector<int>{5, 7}));
    object.setStateDelayed(7, 0);
    object.setStateDelayed(2, 0.5);
    EXPECT_EQ(heard.size(), 2u) << "a request for the pending state and a delayed one are not changes yet";
    // Two ticks of 0.25 use up the delay of 0.5.
    object.tickState(0, 0.25);
    object.tickState(0, 0.25);
    EXPECT_EQ(heard, (std::vector<int>{5, 7, 2}));
    object.local_rpcSetStateDelayed(3, 0);
    EXPECT_EQ(heard.back(), 3);

    setStateWatch(nullptr, nullptr);
    object.setStateDelayed(4, 0);
    EXPECT_EQ(heard.back(), 3);
}

} // namespace
