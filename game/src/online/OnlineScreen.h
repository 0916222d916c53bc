#pragma once
#include <memory>
#include <string>

class ContextMenu;
class HttpRequest;
class MenuButton;
class MessageViewer;

// The common shape of the online and high-score screens: the title picture behind, a title in the large
// font at the top, Cancel at the bottom left and Next at the bottom right, the message list between.
inline constexpr float CLOSE_BUTTON_INSET = 80.0f;
inline constexpr int CORNER_BUTTON_WIDTH = 160;
// The message list's first line lies this many line heights above the centre.
inline constexpr float VIEWER_LINES_ABOVE_CENTRE = 4.5f;

// The current language's text of a string id.
std::u16string languageText(int id);
// Deleted when popped, over the title picture, with its title.
void setUpOnlineScreen(ContextMenu& screen, int titleId);
// The places of the buttons in the screens' bottom row.
enum class BottomSlot { LEFT, MIDDLE, RIGHT };
// A button of the corner width, without a hint, added to the screen's bottom row.
MenuButton* addBottomButton(ContextMenu& screen, BottomSlot slot, int captionId);
// The same, as a button that closes the screen.
MenuButton* addBottomCloseButton(ContextMenu& screen, BottomSlot slot, int captionId);
// Cancel at the bottom left and Next at the bottom right; returns Next.
MenuButton* addCancelAndNext(ContextMenu& screen);
// The message list, added to the screen and placed so that its nine lines sit around the centre.
MessageViewer* addMessageViewer(ContextMenu& screen);
// The request's final state (2 or 3) once, set back to 0; 0 while it runs or when there is none.
int takeRequestResult(const std::shared_ptr<HttpRequest>& request);
// A request that failed only because no web-service address is set: the services are turned off, and the
// connection is not to blame.
bool isOnlineOff(const HttpRequest& request);
// Shows a finished upload in the message list: the failure with advice (only the failure while the
// services are off), or the reply's lines, after which Next reads Finish. True once the upload succeeded.
bool showUploadResult(int state, const HttpRequest& request, MessageViewer& viewer, MenuButton& nextButton);
// The web-service address requests go to (empty: the services are off).
std::u16string webServiceHost();
