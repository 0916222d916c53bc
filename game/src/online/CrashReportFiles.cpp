/*
 * Collects an earlier run's crash files into an upload request and deletes them on demand. Adding
 * and deleting are separate calls on the same folder, so the caller decides whether the files
 * survive a failed upload.
 */
#include "online/CrashReportFiles.h"

#include "core/GameInfo.h"
#include "io/FileUtils.h"
#include "online/HttpRequest.h"
#include "util/StringUtils.h"

#include <ryx/platform/System.h>

std::array<CrashReportFiles::File, 4> CrashReportFiles::files() {
    return {{{u"crashLog", getCrashLogName()},
             {u"crashMiniDump", getCrashMiniDumpName()},
             {u"crashScreenshot", getCrashScreenshotName()},
             {u"crashNetTraffic", getCrashNetTrafficName()}}};
}

CrashReportFiles::Added CrashReportFiles::addTo(HttpRequest& request, const std::u16string& folder) {
    Added added;
    for (const File& file : files()) {
        const std::optional<std::vector<uint8_t>> content = readUserFile(folder + file.name, MAX_FILE_BYTES);
        if (!content) {
            continue;
        }
        // The size limit of 32 MiB (33,554,432 bytes) keeps this cast within range. An empty file
        // still becomes a part, with 0 bytes.
        request.addField(content->data(), static_cast<int32_t>(content->size()), file.partName, file.name);
        added.partNames.push_back(file.partName);
        added.totalBytes += static_cast<int64_t>(content->size());
    }
    return added;
}

void CrashReportFiles::deleteAll(const std::u16string& folder) {
    // This list is separate from files(): a new kind of crash file must be added to both, or it
    // would be sent but never deleted.
    for (const std::u16string& name :
         {getCrashLogName(), getCrashScreenshotName(), getCrashNetTrafficName(), getCrashMiniDumpName()}) {
        platform::removeFile(wideToUtf8(folder + name));
    }
}
