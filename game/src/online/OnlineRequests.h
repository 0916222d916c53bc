#pragma once
#include <memory>
#include <string>

class GameConfiguration;
class HttpRequest;

// The pages of the web service that the online screens post to.
inline constexpr const char16_t* NET_TEST_PATH = u"/fvl/nettest.php";
inline constexpr const char16_t* SCORE_UPLOAD_PATH = u"/fvl/highscoreupload.php";
inline constexpr const char16_t* CRASH_REPORT_PATH = u"/fvl/crashreport.php";
inline constexpr const char16_t* SCORE_FILE_PART = u"HSTfile";

// The connection test: the standard fields only.
std::shared_ptr<HttpRequest> makeNetTestRequest(const std::u16string& host);
// The score upload: the standard fields and the signed table as the part "HSTfile" named "FVL.hst".
std::shared_ptr<HttpRequest> makeScoreUploadRequest(const std::u16string& host,
                                                    const GameConfiguration& configuration);
