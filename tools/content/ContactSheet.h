#pragma once
#include "ArchiveReader.h"
#include "Bitmap.h"

// One picture of every texture of an archive, at its own size on a checkerboard (so that transparency shows),
// each named, with its frames outlined and numbered: for reviewing the art at a glance.
class ContactSheet {
  public:
    static constexpr int32_t SHEET_WIDTH = 1600;
    static constexpr int32_t MARGIN = 12;
    static constexpr UColor BACKGROUND = 0xFF10141F;
    static constexpr UColor CHECKER_DARK = 0xFF222A3C;
    static constexpr UColor CHECKER_LIGHT = 0xFF2E3850;
    static constexpr UColor FRAME_COLOR = 0xFFFF40FF;
    static constexpr UColor NAME_COLOR = 0xFFFFFFFF;
    static constexpr UColor INDEX_COLOR = 0xFFFFE040;

    static Bitmap draw(const ArchiveReader& archive);
};
