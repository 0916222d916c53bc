#pragma once
#include "object/RyxBase.h"
#include "util/V3.h"

#include <cstdint>
#include <deque>
#include <string>

class FontQuad;

// The message list of the online screens: the newest lines of the messages, word-wrapped to the view's
// width, drawn centred; every message is also logged.
class MessageViewer : public RyxBase {
  public:
    static constexpr int32_t DEFAULT_MAX_LINES = 9;
    static constexpr int32_t SIDE_MARGIN = 10;
    static constexpr int32_t CENTRED = 4;

    MessageViewer();
    ~MessageViewer() override;

    // Logs the text, wraps it and keeps the newest maxLines lines. The text comes from outside at times,
    // so it carries no colour markup.
    void addMessage(const std::u16string& text);
    void tick(double time, double dt) override;
    void render() override;

    int32_t width;
    int32_t maxLines = DEFAULT_MAX_LINES;
    V3 position;
    float lineSpacing;
    uint32_t colour = 0xFFFFFFFFu;
    int32_t textFlags = CENTRED;
    // Seconds after the last message at which the text has faded out; 0 never fades.
    double fadeDelay = 0;
    bool bottomUp = false;
    bool dimOlderLines = false;
    bool hidden = false;
    FontQuad* font;
    std::deque<std::u16string> lines;
    double lastMessageTime = 0;
    float alpha = 0;

  private:
    static double now();
};
