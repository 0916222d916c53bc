/*
 * Builds the requests for the connection test and the score upload and returns them without
 * starting them; the caller starts them and polls their state.
 */
#include "online/OnlineRequests.h"

#include "online/HttpRequest.h"
#include "online/ScoreUploadData.h"
#include "records/GameConfiguration.h"

std::shared_ptr<HttpRequest> makeNetTestRequest(const std::u16string& host) {
    auto request = HttpRequest::create(host, NET_TEST_PATH);
    request->addStandardFields();
    return request;
}

std::shared_ptr<HttpRequest> makeScoreUploadRequest(const std::u16string& host,
                                                    const GameConfiguration& configuration) {
    // Packs and signs the table as it stands now, so later scores are not in this upload.
    const ScoreUploadData record(configuration);
    auto request = HttpRequest::create(host, SCORE_UPLOAD_PATH);
    request->addStandardFields();
    request->addField(record.bytes.data(), static_cast<int32_t>(record.bytes.size()), SCORE_FILE_PART,
                      getHighScoreFileName());
    return request;
}
