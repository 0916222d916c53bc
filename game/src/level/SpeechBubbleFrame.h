#pragma once

class NineSliceFrame;

// The nine-slice frame of a speech bubble image ("gui-game-speechBubble", frame 1 or 2): the left border
// holds the tail's corner, the bottom border the tail itself.
struct SpeechBubbleFrame {
    static constexpr int BORDER_LEFT = 35;
    static constexpr int BORDER_TOP = 20;
    static constexpr int BORDER_BOTTOM = 35;
    static constexpr int BORDER_RIGHT = 20;

    // A new frame of that image frame with the bubble's borders; the caller owns it.
    static NineSliceFrame* create(int style);
};
