// Poses Santa from his body-part sheet the way the game does and writes the poses side by side as one
// SVG (render it with rsvg-convert), so that a person can check that the parts fit.
//
// Usage: santa_pose_sheet CONTENT_ART_DIR OUT.svg

#include "FrameListFile.h"
#include "actors/SantaDrawOrder.h"
#include "actors/SantaPartTable.h"
#include "actors/SantaPocketTable.h"
#include "actors/SantaPoser.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kCellWidth = 220;
constexpr int kCellHeight = 300;
constexpr int kColumns = 6;
// Ground height inside a cell, measured from its top. The 50 units left below hold the pose's
// name, which main writes 30 units under the line.
constexpr int kGroundY = 250;

struct Sheet {
    std::string body;
    std::vector<FrameRect> frames;
};

struct NamedPose {
    const char* name;
    SantaMotion motion;
};

// The poser's angles are in radians while SVG's rotate takes degrees: 1.5707964 becomes 90.
float degrees(float radians) {
    return radians * 57.29578f;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sheet's drawing without its root element, its ids prefixed so that several sheets can share a file.
std::string sheetBody(const std::string& svg, const std::string& prefix) {
    // The first '>' after "<svg" ends the root's opening tag, so no attribute of that tag may
    // contain one. The closing tag is searched from the end, which keeps nested svg elements
    // whole.
    const std::size_t open = svg.find('>', svg.find("<svg"));
    const std::size_t close = svg.rfind("</svg>");
    std::string inner = svg.substr(open + 1, close - open - 1);
    // Ids and the url(#...) references to them get the same prefix and so still match: with
    // "santa_", id="a" becomes id="santa_a" and url(#a) becomes url(#santa_a). Without it, equal
    // ids from two sheets would clash in the one output file.
    inner = std::regex_replace(inner, std::regex("id=\""), "id=\"" + prefix);
    return std::regex_replace(inner, std::regex("url\\(#"), "url(#" + prefix);
}

std::vector<NamedPose> poses() {
    std::vector<NamedPose> list;
    list.push_back({"standing", {}});
    for (int step = 0; step < 4; ++step) {
        static const char* names[] = {"walking 0", "walking 1/4", "walking 1/2", "walking 3/4"};
        SantaMotion walk;
        walk.walkBlend = 1.0f;
        // A quarter of the cycle per step, in line with the names: step 3 gives 0.75.
        walk.walkPhase = static_cast<float>(step) * 0.25f;
        list.push_back({names[step], walk});
    }
    SantaMotion jump;
    jump.walkBlend = 0.5f;
    jump.walkPhase = 0.3f;
    jump.eyeLook = 0.2f;
    list.push_back({"in the air, half walking", jump});
    SantaMotion landing;
    landing.impactFlag = 0.25f;
    list.push_back({"landing squash", landing});
    SantaMotion leftSmall;
    leftSmall.leftArmLift = 1.0f;
    list.push_back({"carrying left", leftSmall});
    SantaMotion bothSmall;
    bothSmall.leftArmLift = 1.0f;
    bothSmall.rightArmLift = 1.0f;
    list.push_back({"carrying two", bothSmall});
    // Starts from the two-handed pose, so both arms stay lifted; the large flag then makes
    // pocketMarker show the large cargo instead of the two small ones.
    SantaMotion large = bothSmall;
    large.bCarryingLarge = true;
    list.push_back({"carrying large", large});
    SantaMotion walkLarge = large;
    walkLarge.walkBlend = 1.0f;
    walkLarge.walkPhase = 0.25f;
    list.push_back({"walking, large", walkLarge});
    SantaMotion falling;
    // A quarter turn in radians. The dead flag also makes figure leave out the eyes.
    falling.bodySpin = 1.5707964f;
    falling.bDead = true;
    list.push_back({"falling dead", falling});
    SantaMotion slope;
    slope.lean = 0.2f;
    list.push_back({"on a slope", slope});
    SantaMotion left;
    left.facing = -1;
    left.walkBlend = 1.0f;
    left.walkPhase = 0.5f;
    list.push_back({"facing left", left});
    SantaMotion gasp;
    gasp.bGasp = true;
    gasp.eyeLook = 0.75f;
    list.push_back({"gasp", gasp});
    for (float look : {0.0f, 0.4f, 0.99f}) {
        SantaMotion eyes;
        eyes.eyeLook = look;
        // The exact comparison with zero holds because the value comes unchanged from the literal
        // in the loop's list.
        list.push_back({look == 0.0f ? "eyes 0" : (look < 0.5f ? "eyes 0.4" : "eyes 0.99"), eyes});
    }
    return list;
}

// One frame drawn as the game draws a quad: centred on the sprite's origin shifted by the adjustment.
std::string quad(const std::string& sheetId, const FrameRect& f) {
    char buffer[512];
    std::snprintf(
        buffer, sizeof buffer,
        "<g transform=\"translate(%g,%g) scale(1,-1)\"><svg x=\"0\" y=\"0\" width=\"%d\" height=\"%d\" "
        "viewBox=\"%d %d %d %d\" overflow=\"hidden\"><use href=\"#%s\"/></svg></g>",
        f.adjustX - f.width / 2.0, -f.adjustY + f.height / 2.0, f.width, f.height, f.left, f.top, f.width,
        f.height, sheetId.c_str());
    return buffer;
}

// SVG applies the rightmost transform first, so the content turns about its own origin and is then
// moved. Only the transform goes through the fixed buffer; the content is appended as a string and
// may be of any length.
std::string placed(const V3& position, float rotation, const std::string& content) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "<g transform=\"translate(%g,%g) rotate(%g)\">", position.x,
                  position.y, degrees(rotation));
    return buffer + content + "</g>";
}

// Turns a pose into nested SVG groups: figure sets the transform of the whole body, part places
// each sprite inside it, and quad cuts the sprite's frame out of its sheet. The output refers to
// the sheets by id, so it only works in a document that defines them, as main does.
class PoseSheetWriter {
  public:
    explicit PoseSheetWriter(std::map<std::string, Sheet> sheets) : sheets_(std::move(sheets)) {}

    std::string figure(const SantaFigurePose& pose, const SantaMotion& motion) const {
        std::string parts;
        // Later SVG elements cover earlier ones, so the table's order decides which part or cargo
        // lies in front.
        for (const SantaDrawStep& step : kSantaDrawOrder) {
            if (step.bCargo) {
                parts += pocketMarker(step.pocket, motion);
            } else if (step.part != SantaPart::Eyes || !motion.bDead) {
                parts += part(pose, step.part);
            }
        }
        char head[160];
        // Scale acts first, then the rotation, then the offset. The collision box sits in the same
        // group, so it is squashed and turned with the body, and it comes first so that the parts
        // cover it.
        std::snprintf(head, sizeof head, "<g transform=\"translate(%g,%g) rotate(%g) scale(%g,%g)\">",
                      pose.offset.x, pose.offset.y, degrees(pose.rotationZ), pose.scaleX, pose.scaleY);
        return head + collisionBox() + parts + "</g>";
    }

    // Both lookups use at(), so an unknown image name or a frame index out of range throws. The
    // reference points into this writer and lives as long as it does.
    const FrameRect& frame(const char* image, int index) const { return sheets_.at(image).frames.at(index); }

  private:
    std::string part(const SantaFigurePose& pose, SantaPart which) const {
        const SantaPartRecord& record = kSantaPartTable[santaPartIndex(which)];
        const SantaSpritePose& sprite = pose.part(which);
        const std::string drawn =
            placed(sprite.position, sprite.rotationZ, quad(record.image, frame(record.image, sprite.frame)));
        if (which != SantaPart::Eyes) {
            return drawn;
        }
        // The eyes' pose is relative to the head, so their finished group is wrapped in the head's
        // transform and follows its movement and tilt.
        const SantaSpritePose& head = pose.part(SantaPart::Head);
        return placed(head.position, head.rotationZ, drawn);
    }

    std::string collisionBox() const {
        const FrameRect& box = frame(kSantaFigureImage, kSantaFigureFrame);
        char buffer[200];
        std::snprintf(buffer, sizeof buffer,
                      "<rect x=\"%g\" y=\"%g\" width=\"%d\" height=\"%d\" fill=\"none\" stroke=\"#ff00ff\" "
                      "stroke-width=\"1\" stroke-dasharray=\"3 3\"/>",
                      -box.width / 2.0, -box.height / 2.0, box.width, box.height);
        return buffer;
    }

    static std::string pocketMarker(int pocket, const SantaMotion& motion) {
        const SantaPocketRecord& record = kSantaPocketTable[pocket];
        // A large load hides the small ones: with bCarryingLarge set, only pockets marked large
        // count. Otherwise a small pocket is filled when its arm is lifted above zero, the left
        // pocket going by the left arm and any other by the right. With leftArmLift 1 and
        // rightArmLift 0, only the left one gets a marker.
        const bool carried =
            record.bLarge ? motion.bCarryingLarge
                          : (!motion.bCarryingLarge &&
                             (pocket == kSantaLeftPocket ? motion.leftArmLift : motion.rightArmLift) > 0);
        if (!carried) {
            return "";
        }
        char buffer[200];
        std::snprintf(
            buffer, sizeof buffer,
            "<circle cx=\"%g\" cy=\"%g\" r=\"5\" fill=\"#f2c53d\" stroke=\"#141a33\" stroke-width=\"2\"/>",
            record.x, record.y);
        return buffer;
    }

    std::map<std::string, Sheet> sheets_;
};

bool loadSheets(const std::string& artDir, std::map<std::string, Sheet>& sheets) {
    // The keys must equal the image names in the part table, because frame looks sheets up by
    // them. They also serve as the id prefix here and as the group ids in main.
    const std::map<std::string, std::string> files = {{"santa", "FVL.dat/gfx/santa.tga"},
                                                      {"santaHead", "FVL.dat/gfx/santa-head.tga"},
                                                      {"santaEyes", "FVL.dat/gfx/santa-eyes.tga"}};
    for (const auto& [name, file] : files) {
        Sheet sheet;
        std::string error;
        // The frame list is read from the .tga path itself and the drawing from the same path with
        // ".svg" added. The first list that fails ends the loading.
        if (!loadFrameList(artDir + "/" + file, sheet.frames, error)) {
            std::fprintf(stderr, "santa_pose_sheet: %s\n", error.c_str());
            return false;
        }
        sheet.body = sheetBody(readText(artDir + "/" + file + ".svg"), name + "_");
        sheets[name] = std::move(sheet);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: santa_pose_sheet CONTENT_ART_DIR OUT.svg\n");
        return 2;
    }
    std::map<std::string, Sheet> sheets;
    if (!loadSheets(argv[1], sheets)) {
        return 1;
    }
    // Each sheet is defined once, under its name, and every quad draws from it by reference, so
    // the artwork is not repeated for each pose.
    std::string defs;
    for (const auto& [name, sheet] : sheets) {
        defs += "<g id=\"" + name + "\">" + sheet.body + "</g>";
    }
    // The writer is given a copy, so the map here can still be used below to count the eye frames.
    const PoseSheetWriter writer(sheets);
    const FrameRect& figure = writer.frame(kSantaFigureImage, kSantaFigureFrame);
    const FrameRect& head = writer.frame("santaHead", 0);
    // Takes the signs quad uses for the same adjustment, y negated, so the anchor agrees with
    // where the head frame is drawn.
    const V3 headAnchor{head.adjustX, -head.adjustY, 0.0f};
    const int eyeFrames = static_cast<int>(sheets.at("santaEyes").frames.size());

    const std::vector<NamedPose> list = poses();
    // Rounds up so that a partly filled last row still gets its height: 18 poses give (18 + 5) / 6
    // = 3 rows, and a 19th would give 4.
    const int rows = (static_cast<int>(list.size()) + kColumns - 1) / kColumns;
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kColumns * kCellWidth << "\" height=\""
        << rows * kCellHeight << "\"><defs>" << defs
        << "</defs><rect width=\"100%\" height=\"100%\" fill=\"#2c4170\"/>";
    for (std::size_t i = 0; i < list.size(); ++i) {
        // x is the middle of the cell and y its ground line. Pose 7 falls in column 1 of row 1, so
        // x is 220 + 110 = 330 and y is 300 + 250 = 550.
        const int x = static_cast<int>(i % kColumns) * kCellWidth + kCellWidth / 2;
        const int y = static_cast<int>(i / kColumns) * kCellHeight + kGroundY;
        const SantaFigurePose pose =
            SantaPoser::pose(list[i].motion, static_cast<float>(figure.height), eyeFrames, headAnchor);
        out << "<line x1=\"" << x - 90 << "\" y1=\"" << y << "\" x2=\"" << x + 90 << "\" y2=\"" << y
            << "\" stroke=\"#d6e4f5\" stroke-width=\"2\"/>";
        // Moves the origin to the ground point and turns y upwards for the figure. The name is
        // written outside this group, or it would appear mirrored.
        out << "<g transform=\"translate(" << x << "," << y << ") scale(1,-1)\">"
            << writer.figure(pose, list[i].motion) << "</g>";
        out << "<text x=\"" << x << "\" y=\"" << y + 30 << "\" font-family=\"sans-serif\" font-size=\"14\" "
            << "fill=\"#ffffff\" text-anchor=\"middle\">" << list[i].name << "</text>";
    }
    out << "</svg>\n";
    std::ofstream file(argv[2], std::ios::binary);
    file << out.str();
    // The stream tests false when the output could not be opened, which gives exit code 1, the
    // same as for sheets that fail to load.
    return file ? 0 : 1;
}
