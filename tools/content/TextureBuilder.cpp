/*
 * Builds a game image from a PNG, with an optional ini file of its frames beside it. The frame
 * list is checked before anything is written, so a bad one leaves the earlier output alone.
 */
#include "TextureBuilder.h"

#include "ContentError.h"
#include "FrameList.h"
#include "ImageWriter.h"
#include "PngCodec.h"

#include <fstream>

void TextureBuilder::build(const std::string& pngPath, const std::string& framesPath,
                           const std::string& imagePath) {
    Bitmap bitmap = PngCodec::read(pngPath);
    std::string ini;
    if (!framesPath.empty()) {
        const FrameList frames = FrameList::readFile(framesPath);
        frames.checkInside(bitmap.width, bitmap.height, framesPath);
        ini = frames.toIni();
    }
    bitmap.bleedIntoTransparent(EDGE_BLEED_PIXELS);
    ImageWriter::write(bitmap, imagePath, JPEG_QUALITY);
    const std::string iniPath = imagePath + ".ini";
    if (ini.empty()) {
        // Removes an ini file left by an earlier build with frames; that none exists is no error.
        std::remove(iniPath.c_str());
        return;
    }
    std::ofstream file(iniPath, std::ios::binary | std::ios::trunc);
    // Flushing brings out write errors that buffering would hide until the file closes.
    if (!(file << ini) || !file.flush()) {
        throw ContentError(iniPath + ": cannot be written");
    }
}
