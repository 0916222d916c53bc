/*
 * Picks the frame image by formatting the style number into the resource name, so style 2 looks up
 * gui-game-speechBubble:2.
 */
#include "level/SpeechBubbleFrame.h"

#include "io/ResourceManager.h"
#include "render/NineSliceFrame.h"
#include "render/Quad.h"
#include "util/StringUtils.h"

NineSliceFrame* SpeechBubbleFrame::create(int style) {
    auto* frame = new NineSliceFrame(FIND_RESOURCE(Quad, formatString(u"gui-game-speechBubble:%d", style)));
    frame->setInnerRect(BORDER_LEFT, BORDER_TOP, BORDER_BOTTOM, BORDER_RIGHT);
    return frame;
}
