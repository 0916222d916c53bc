// ryxtool: packs folders into resource archives, inspects them, and compiles skin information.

#include "ArchiveReader.h"
#include "ContactSheet.h"
#include "ContentCheck.h"
#include "ContentError.h"
#include "FontBuilder.h"
#include "LevelBuildCommands.h"
#include "LevelDump.h"
#include "LevelToolSession.h"
#include "LoadListCommand.h"
#include "OggVorbisCodec.h"
#include "PngCodec.h"
#include "RyxToolCommands.h"
#include "ScratchDataHome.h"
#include "SoundBuilder.h"
#include "TextureBuilder.h"
#include "WorldDump.h"
#include "WorldLevelReader.h"
#include "core/ErrorManager.h"
#include "core/HeadlessRyx.h"
#include "io/FileManager.h"
#include "io/FileStream.h"
#include "io/MemoryFile.h"
#include "io/WadDirectoryReader.h"
#include "io/WadWriter.h"
#include "level/ContextLevelManager.h"
#include "render/SkinInfoFile.h"
#include "util/Random.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

// Covers every fault found at run time, through either fail() or the engine's error sink, so a
// calling script can tell a failed job from a mistyped command line.
constexpr int EXIT_FAULT = 1;
// Doubles as a signal inside the program: run() starts its result at this value and shows the
// usage text whenever a command function returns it. A command must therefore not return 2 for any
// other kind of failure.
constexpr int EXIT_USAGE = 2;
// Archives written from the same folder are the same bytes every time: the filler is seeded.
constexpr uint32_t FIXED_RANDOM_SEED = 1;

constexpr char USAGE[] = R"(Usage:
  ryxtool pack FOLDER ARCHIVE [--prefix TEXT] [--only LIST] [--zlib]
      Packs every regular file under FOLDER into ARCHIVE, compressed where it pays off (Ogg and JPEG
      files, compressed already, are stored as they are). Entries are
      named by their path relative to FOLDER with "/" separators, in sorted order, each preceded
      by TEXT (for example --prefix ./levels/ names a0.lev "./levels/a0.lev"). With --only, just the
      files that the text file LIST names, one path relative to FOLDER a line. With --zlib, zlib's
      best level instead of Zopfli: many times faster, a few per cent larger.
  ryxtool list ARCHIVE
      One line per directory entry: name, size and stored size, separated by tabs.
  ryxtool extract ARCHIVE NAME
      Writes the bytes of the entry NAME to standard output.
  ryxtool check ARCHIVE
      Mounts ARCHIVE and reads every entry; reports the first fault.
  ryxtool dump LEVEL
      Prints the records of a level file: each spawned object's class, id and UID, then each
      object's properties by name with their values. Stops with exit code 1 at a damaged record
      or at a class that this program cannot create. Like world it runs over the game's archives beside
      the program, whose images the objects' constructors look up.
  ryxtool world LEVEL [--height X]... [--hulls]
      Reads a level file like dump, with the objects linked, and prints its game world: one line per
      level object and per hull in UID order, then the draw order. --height X adds the first terrain's
      height and heading at x; --hulls adds every hull segment as stored. Exit codes as for dump.
  ryxtool xsect [--level FILE | --new] [--box L B R T]... [--flags N] [--respond MODE] X1 Y1 X2 Y2
      Runs one swept collision query from (X1,Y1) to (X2,Y2) in the level FILE (read as by world, from
      disk or the game's archives, and started short of play: no boundary, no opening), in a new
      level's terrain (--new) and among boxes at the origin with the corners given. MODE (stop,
      reflect, slide, pass, or walker: the hero's choice, flags 3) answers every solution. Prints one
      line per solution, the console's warnings and the end state. Bad input gives exit code 1.
  ryxtool fall [--level FILE | --new] [--box L B R T]... [--vx VX --vy VY --ticks N --dt S
               --gravity G] [--respond reflect|walker] X Y
      Drops a point mass from (X,Y) through the same scenes for N ticks of S seconds (60 of 1/60 s,
      gravity -2048 by default), one query per tick; prints the ticks with solutions and the last
      one, then a hash of every tick's position. Bad input gives exit code 1.
  ryxtool skins FOLDER
      Writes NAME.ini.preload beside every image NAME (.tga, .bmp, .jpg) under FOLDER: the frames of
      NAME.ini when it exists, else one frame covering the image; reports the first fault.
  ryxtool loadlist [--check FOLDER]
      One line per file the game loads at start-up, in load order: step, archive, file, resource
      name, kind and details, separated by tabs. With --check, prints the archive and name of every
      listed file missing from FOLDER's archives (exit code 1 when any is).
  ryxtool text [ID | IDENTIFIER | --input-names]
      Prints the built-in English texts as "id TAB identifier TAB text", with "\\" for a backslash
      and "\uXXXX" for code points below U+0020: all of them, or the one named (exit code 1 when
      there is none); --input-names prints the 456 input-code names as "code TAB name".
  ryxtool userdata FILE [--as NAME]
      Checks a settings and high-score file (FVL.hst) or a profile file (FVL.pro), chosen by the
      file's name or NAME, and prints its fields as "field = value"; values that loading replaces
      are marked. A damaged file gives exit code 1 and the reason.
  ryxtool userdata FILE --set FIELD=VALUE...
      Sets fields of the settings file FILE (named FVL.hst; a missing one starts from the defaults)
      by the names userdata prints (highScores[N].name, .points, .score, .timeSeconds; a changed
      entry is signed again) and saves it signed.
  ryxtool online body nettest | body scores FILE | body crash FOLDER
      Writes the exact request body of the connection test, of the score upload of the settings
      file FILE (as loaded on this machine) or of the crash report of FOLDER's crash files.
  ryxtool online reply FILE
      Reads FILE as a connection test's reply: "show: " lines to show, "log: " lines to log, then
      "masterServer = A.B.C.D:P" (0.0.0.0:0 when the reply names none).
  ryxtool online send ADDRESS nettest|scores FILE|crash FOLDER [--timeout S]
      Sends the request to the web-service address ADDRESS (total time-out S seconds, default 60):
      "state 3" and the reply's lines (exit code 0), or "state 2" and the failure (exit code 1).
  ryxtool score FIELD=VALUE...
      Scores a statistics record whose named fields hold the values (the others 0) and prints the
      six score parts, the total and the full-marks flags as "field = value".
  ryxtool levelend FOLDER [--player NAME] [--level N] [--frames N] [--cheats] FIELD=VALUE...
      Ends a level as the game does for the run whose fields hold the values (as for score), with the
      profile and high-score files of the data folder FOLDER: selects or adds the player, sets its
      level, scores the run, merges it into the best record, offers it to the high scores, saves both
      files, and prints the parts, averageFps, the record's NEW RECORD flags, highScore (index or -1),
      one "line N" per statistics line, then the hint and the prompt, as "key=value".
  ryxtool worldmap [PROFILE [--slot N]]
      Prints the world map's route ("pathLength L") and markers ("marker N X Y"); with a profile file
      (FVL.pro, checked as userdata checks it) also what the map shows of the current player or of
      slot N: "selected N", "picture worldN", "total", one "level" line per level and the bubble's
      "row" lines of each finished level. Writes nothing.
  ryxtool texture PNG FRAMES|- IMAGE
      Writes the rasterised sheet PNG as IMAGE (a 32-bit TGA, or a JPEG for a name ending in ".jpg"),
      with IMAGE.ini from the frame list FRAMES ("-": one frame, the whole image) and IMAGE.ini.preload.
  ryxtool sound RECIPE OGG
      Synthesises the sound effect of the recipe file RECIPE and writes it as Ogg Vorbis, normalised.
  ryxtool music WAV OGG [--loop SECONDS]
      Writes the rendered tune WAV as Ogg Vorbis, normalised. With --loop the WAV holds the tune twice,
      each pass SECONDS long, and the second pass becomes a loop without a click; else the trailing
      silence is cut.
  ryxtool font RECIPE IMAGE...
      Makes the glyph pages of the font recipe RECIPE: each IMAGE (one per page, in order) as a TGA with
      its IMAGE.ini of glyph cells and IMAGE.ini.preload; prints the font's metrics.
  ryxtool sheet ARCHIVE PNG
      Draws every texture of ARCHIVE with its frames outlined and numbered into one picture, PNG.
  ryxtool sounds ARCHIVE
      One line per sound or music file of ARCHIVE: name, length in seconds, peak and RMS level in dBFS.
  ryxtool check-content MANIFEST FOLDER [--allow-missing-images]
      Holds the archives in the program folder FOLDER to the content manifest MANIFEST: listed files
      exist, frames and sizes keep the texture rules, sounds decode, font pages load and measure, and
      nothing unlisted was packed. Exit code 1 lists the problems.
  ryxtool newlevel FILE [--set NAME=VALUE]... [--program FOLDER]
      Writes a new level (ground, Santa, the sleigh) as FILE, with level-controller properties set by
      their level-file names (--set playingArea.left=-1000).
  ryxtool play LEVEL [--ticks N] [--dt S] [--input FILE] [--config FIELD=VALUE]... [--level-number K]
               [--trace K] [--hash] [--serve] [--timeout S] [--edit] [--panel] [--log FILE]
               [--program FOLDER]
      Plays LEVEL (disk or archive) on the headless platform for N frames (600) of S seconds (1/32)
      with a fresh profile at level K (0) and default settings (FIELD: bAllowCheats, bInGameClock,
      bInGameMusic, bInGameHelp, bMuteAudio, detail, arrowPlacement); user files are not touched.
      Script lines, applied before frame TICK: "TICK key CODE down|up", "TICK mode 1|2",
      "TICK touch ID X Y down|move|up" (pointer units), "TICK state N", "TICK pointer X Y" (pointer
      units), "TICK button 0|1|2 down|up" (left, right, middle), "TICK wheel N", "TICK char TEXT" (\b \r
      \t \e: Backspace, Return, Tab, Escape). --edit opens the level in edit mode; --panel then lists
      the editor's panel rows after the last frame ("panel" and the row's depth, kind, name, value,
      centre x and y, width, height and "ro" when read-only, tab-separated). --trace prints a line every K
      frames, --hash the level's fingerprint. --serve listens on a real socket ("listening ADDRESS"),
      waits in real time (at most S seconds, 10) for a peer ("joined tree MD5") and then plays in real
      time.
      Exit code 1 when the level does not load, with the reason.
      With --route FILE (instead of --input) the level bot plays: the steps of the route file (see
      tools/LevelRoute.h) run on Santa's state, hint panels are closed and the statistics passed; the run
      ends on a result or after N frames (10 x par / S); it prints "stats", "score", "result R" and
      "hash H", and exits 0 only with result 5, every needed present, no life lost, nothing ruined
      and, on a bonus level, time left on the countdown.
  ryxtool snapshot LEVEL OUT.png [--ticks N] [--at X,Y[,Z]] [--level-number K] [--config FIELD=VALUE]...
               [--show KIND [--text ID] [--title ID]] [--log FILE] [--program FOLDER]
      Plays LEVEL like play for N frames (64) of 1/32 s with no input, drawing through the real graphics
      device (SDL_VIDEODRIVER=offscreen draws without a display), and writes the last frame's view as a
      PNG picture. --at moves the game camera to look at X,Y (from depth Z, negative: farther for a wider
      view) before the last frame. --show then shows, for 8 more frames, a hint with the text (and title)
      of those string names, key names filled in: "bubble" over Santa, "object-bubble" over an object
      beside him, "panel"; or "statistics" (the running statistics), or "players" (instead of the level,
      the main menu with the player's greeting). It prints "text LEFT TOP RIGHT BOTTOM AARRGGBB" for each
      text shown, in picture pixels. Exit code 77 when no window can be made for the device.
  ryxtool buildlevel SCRIPT OUT.lev [--minimap OUT.tga] [--program FOLDER]
      Builds a level from its script (see tools/LevelBuilder.h) through the game's objects in edit mode
      and writes its file, and its map picture with --minimap. A fault names "SCRIPT:LINE: text".
  ryxtool minimap LEVEL OUT.tga [--program FOLDER]
      Draws the map picture of a level: 256 x 192, sky, areas, ground and open hulls.
  ryxtool validate LEVEL... | --all [--summary] [--resave OUT] [--program FOLDER]
      Checks levels as saved (--all: the ten of the levels archive): lines "LEVEL: error|warning CODE UID
      CLASS: text"; exit code 1 on an error or a warning not allowed in LEVEL.allow (lines CODE or
      CODE@UID). --summary counts what each level holds; --resave writes the level read again.
  ryxtool actors LEVEL [--ticks N] [--dt S] [--seed N] [--press K:BINDING]... [--hold K1-K2:BINDING]...
               [--every N] [--touch] [--tutorial 0|1] [--detail 0|1] [--log FILE] [--program FOLDER]
      Plays LEVEL like play for N ticks (600) of S seconds (1/64) from the first tick of play (state 4
      at once, a camera following Santa), the random generator seeded with N (1) after loading. BINDING
      (LEFT, RIGHT, UP, DOWN, FIRE, ALTFIRE, MAP) is down in tick K, or in ticks K1 to K2 (from 1).
      --touch starts in touch input (a held binding switches to keys); --tutorial and --detail set the
      in-game help and the detail level.
      Prints "K EVENT UID CLASS ..." as events happen (K 0: loading): "state S", "enter", "leave",
      "throw VX VY", "fire on=B", "activate TARGET CLASS", "camera fixed X Y Z DUR DELAY", "camera follow
      DUR DELAY", "secret POINTS", hint bubble|panel MODE "TEXT" (controls as \uXXXX) or "hint empty",
      "sweet KIND POINTS", "kill", "feather" (eight drawn values "%.6f"), "pickup POCKET", "drop",
      "deliver HOME", "ruin", and "sound NAME" (UID 0, CLASS -); every N ticks and at the end
      "K status UID CLASS key=value..." for Santa, each present, debris, the sleigh, each trigger, sweet,
      platform, rotator and creature, and "K run ..." with the run record; last "K end random=STATE
      hash=FNV" (FNV-1a 32 of the lines before). Numbers "%.4f". Exit code 1 on bad input or a level
      that does not load.
  ryxtool stuck LEVEL [--step U] [--seconds S] [--dt S] [--log FILE] [--program FOLDER]
      Looks for places of LEVEL that Santa cannot leave: stands him, as if just landed, on points every U
      units (8) along every segment he can stand on (of the terrain and of every object), without and
      then with a present carried, and tries walking right, walking left and jumping, each for S seconds
      (2) in frames of S seconds (1/32). Prints "LEVEL: stuck at X Y on CLASS UID segment UID [carrying]"
      for each point he leaves by none of them, then "LEVEL: N points..., M stuck"; exit code 1 when
      any is stuck. Points inside solid outlines and below the playing area are skipped.
  ryxtool join HOST:PORT [--ticks N] [--hash] [--timeout S] [--log FILE] [--program FOLDER]
      Joins a level served by play --serve, prints "tree MD5" of the state received (exit code 1 when
      none comes within S seconds, 5), then runs N frames.
  ryxtool cutscene intro|outro --data FOLDER [--dt S] [--seed N] --at T,...
      Plays the intro or the closing scene on the headless platform with FOLDER's archives, frames of
      S seconds (1/32, at least 0.001), the random generator seeded with N (1), no input. For each time T prints the
      state after the last frame whose scene clock is at most T: "t= finished= sleigh=x,y,rot" (intro:
      "sack=x,y,rot"), "santa=facing,headSkin glyphs=N" (outro: "glyphs=N,M"), "clouds=CREATED" (outro:
      "credits=0|1").
  ryxtool --help
      Shows this text.
Paths are taken relative to the current folder. Exit codes: 0 done, 1 fault, 2 bad usage.
)";

// The file being worked on, named in fault reports; empty between files.
std::string currentFile;

// Installed by main() as the sink of ErrorManager, so an error that the engine reports there ends
// the process with exit code 1. std::exit does not unwind the stack, so destructors of local
// objects in the calling functions do not run.
[[noreturn]] void reportFatalError(const std::u16string& text) {
    // With currentFile "art/a.tga" and the text "bad size" the line reads "ryxtool: art/a.tga: bad
    // size"; with no current file it is just "ryxtool: bad size".
    const std::string where = currentFile.empty() ? "" : currentFile + ": ";
    std::fprintf(stderr, "ryxtool: %s%s\n", where.c_str(), wideToUtf8(text).c_str());
    std::exit(EXIT_FAULT);
}

// For faults that the tool finds itself and for caught ContentErrors. It does not add currentFile
// as the sink does, so the message has to name the file. Being noreturn, it lets callers go on as
// if the tested condition held.
[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "ryxtool: %s\n", message.c_str());
    std::exit(EXIT_FAULT);
}

// Returns the code instead of exiting, so callers write "return usageError();" and their local
// objects, the engine among them, are destroyed in the normal way.
int usageError() {
    std::fputs(USAGE, stderr);
    return EXIT_USAGE;
}

std::u16string widePath(const std::string& path) {
    return utf8ToWide(path);
}

// Compares the files themselves and not the spelling of their paths, so "out.wad" and "./out.wad"
// count as the same file. When the comparison fails, for instance because the archive does not
// exist yet or the path is empty, the answer is false and nothing is thrown.
bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

// The regular files under the folder as paths relative to it, "/"-separated and sorted bytewise;
// the archive being written is left out when it lies there from an earlier run.
std::vector<std::string> listFiles(const std::filesystem::path& folder,
                                   const std::filesystem::path& archive) {
    std::error_code error;
    // The overload with an error code answers false for a missing path instead of throwing, so a
    // missing folder and a plain file given as the folder end in the same message.
    if (!std::filesystem::is_directory(folder, error)) {
        fail("'" + folder.string() + "' is not a folder.");
    }
    std::vector<std::string> files;
    // Walks subfolders too, but does not follow symbolic links to folders, which is the iterator's
    // default. The error is tested before the iterator, so the walk stops as soon as opening a
    // folder or stepping on fails.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && !isSameFile(it->path(), archive)) {
            // For the folder "data" the file "data/maps/a0.lev" becomes "maps/a0.lev".
            // generic_string() gives "/" on every platform, so entry names do not depend on where
            // the archive was packed.
            files.push_back(it->path().lexically_relative(folder).generic_string());
        }
    }
    // Tested after the loop because a failed step ends the walk early. Without this a half-read
    // folder would be packed as if it were complete.
    if (error) {
        fail("cannot list '" + folder.string() + "': " + error.message());
    }
    // The order in which a directory iterator visits files is unspecified and can differ between
    // machines; sorting makes the order of the archive's entries depend on the names alone.
    std::sort(files.begin(), files.end());
    return files;
}

// Returns the whole file or ends the program, so callers need no check of their own. An empty file
// is accepted and gives an empty vector.
std::vector<uint8_t> readDiskFile(const std::filesystem::path& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    // The limit is 2,147,483,647 bytes because pack() and addWithZlib() narrow the size to int32_t
    // before handing it to the writer. The message looks at the error first, since a failed
    // file_size() returns the largest uintmax_t, which is also over the limit.
    if (error || size > INT32_MAX) {
        fail("'" + path.string() + "' cannot be read: " + (error ? error.message() : "larger than 2 GB"));
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream file(path, std::ios::binary);
    // One test covers three faults: a file that did not open, a read error, and a file that has
    // become shorter since its size was taken. In the last case the rest of the vector would
    // otherwise stay zero and be packed as content.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        fail("cannot read '" + path.string() + "'.");
    }
    return bytes;
}

// The entry name in the engine's wide form; names its UTF-8 codec cannot carry unchanged are refused.
std::u16string entryName(const std::string& utf8Name) {
    // Converts there and back and compares the bytes. A name that changed on the way would be
    // stored under another spelling, and a lookup by the original name would miss it.
    std::u16string name = utf8ToWide(utf8Name);
    if (wideToUtf8(name) != utf8Name) {
        fail("the name '" + utf8Name + "' cannot be stored unchanged in an archive.");
    }
    return name;
}

// Reads the list for --only. The paths are not checked here; one that names no readable file stops
// the program later, in readDiskFile(). Spaces are kept as part of a path.
std::vector<std::string> readList(const std::string& listFile) {
    std::ifstream file(listFile);
    if (!file) {
        fail("cannot read '" + listFile + "'.");
    }
    std::vector<std::string> files;
    std::string line;
    while (std::getline(file, line)) {
        // A blank line would otherwise become an empty relative path, which joined to the folder
        // names the folder itself and could not be read as a file.
        if (!line.empty()) {
            files.push_back(line);
        }
    }
    // The order of lines in the list has no effect on the archive. Sorting has to come before
    // unique(), which removes only neighbouring duplicates: the lines b, a, b become a, b, b and
    // then a, b.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

// Deflating these gains a few header bytes at a high cost in packing time.
bool isCompressedFormat(const std::string& name) {
    // The comparison is case-sensitive, so "theme.OGG" is not recognised and takes the compressing
    // path. The archive still holds the same content; packing just takes longer.
    return name.ends_with(".ogg") || name.ends_with(".jpg");
}

// The choices of the pack command as run() parses them. The default values mean no prefix, every
// file under the folder, and the writer's own compression.
struct PackOptions {
    // Put in front of the relative path exactly as given, with no separator added: "./levels/" and
    // "a0.lev" give "./levels/a0.lev", while "levels" would give "levelsa0.lev".
    std::string prefix;
    // When this is empty, pack() walks the folder with listFiles(); otherwise the folder serves
    // only as the base for the paths in the list.
    std::string listFile;
    // zlib's best level instead of Zopfli: many times faster, a few per cent larger.
    bool bZlib = false;
};

// The zlib form when the archive keeps it, else the bytes as they are.
void addWithZlib(WadWriter& writer, const std::u16string& name, std::vector<uint8_t> bytes) {
    // compressBound() is the largest size that zlib can need for this input, so compress2() cannot
    // run out of room. The same variable goes in as the buffer's capacity and comes out as the
    // number of bytes written.
    uLongf compressedSize = compressBound(uLong(bytes.size()));
    std::vector<uint8_t> compressed(compressedSize);
    // Taken before bytes can be moved away. Both branches pass this uncompressed size next to the
    // data, as a reader needs it to restore the file.
    const int32_t size = static_cast<int32_t>(bytes.size());
    // The order of the two tests matters: compressedSize holds the real length only after
    // compress2() has run, and keepsCompressedForm() has to judge that length, not the bound. If
    // zlib fails, the file is stored uncompressed and packing goes on.
    if (compress2(compressed.data(), &compressedSize, bytes.data(), uLong(bytes.size()),
                  Z_BEST_COMPRESSION) == Z_OK &&
        WadWriter::keepsCompressedForm(compressedSize, bytes.size())) {
        // The buffer still has the length of the bound. Without the cut, the unused bytes at its
        // end would be stored as part of the entry.
        compressed.resize(compressedSize);
        writer.addStoredFile(name, std::move(compressed), size);
    } else {
        writer.addStoredFile(name, std::move(bytes), size);
    }
}

// Gathers the entries in the writer and calls write() once at the end. An unreadable file or a
// name that cannot be stored ends the program before write() is reached.
int pack(const std::string& folder, const std::string& archive, const PackOptions& options) {
    WadWriter writer(widePath(archive), true);
    const std::vector<std::string> files =
        options.listFile.empty() ? listFiles(folder, archive) : readList(options.listFile);
    for (const std::string& relativePath : files) {
        std::vector<uint8_t> bytes = readDiskFile(std::filesystem::path(folder) / relativePath);
        const std::u16string name = entryName(options.prefix + relativePath);
        // Tested ahead of the --zlib choice, so Ogg and JPEG files are stored as they are with
        // either compressor. The data and the size passed then agree, which is how an uncompressed
        // entry is handed over in addWithZlib() too.
        if (isCompressedFormat(relativePath)) {
            // Read into a variable first: the size must not be taken from bytes in the same call
            // that moves it, as the order in which arguments are evaluated is not fixed.
            const int32_t size = static_cast<int32_t>(bytes.size());
            writer.addStoredFile(name, std::move(bytes), size);
        } else if (options.bZlib) {
            addWithZlib(writer, name, std::move(bytes));
        } else {
            writer.addFile(name, std::move(bytes));
        }
    }
    if (!writer.write(widePath(archive))) {
        fail("cannot write '" + archive + "'.");
    }
    return EXIT_SUCCESS;
}

// Opens the archive file directly, without mounting it, so list needs nothing more than this.
// check() calls it for the names and mounts the archive as well to read the contents.
std::vector<WadEntry> readDirectory(const std::string& archive) {
    const std::unique_ptr<FileStream> stream = ryx->pFileManager->openDisk(widePath(archive));
    return WadDirectoryReader(widePath(archive), u"ryxtool").read(*stream);
}

int list(const std::string& archive) {
    for (const WadEntry& entry : readDirectory(archive)) {
        std::printf("%s\t%d\t%d\n", wideToUtf8(entry.filename).c_str(), entry.fileSize, entry.storedSize);
    }
    return EXIT_SUCCESS;
}

// Mounts the archive and lets MemoryFile fetch the entry by name. Only the entry's bytes go to
// standard output, with no message, so the output can be redirected into a file.
int extract(const std::string& archive, const std::string& name) {
    ryx->pFileManager->useWad(widePath(archive));
    const MemoryFile file(0, widePath(name));
    const size_t size = static_cast<size_t>(file.data->size);
    // A full disk or a closed pipe may show only when the buffer is emptied, since fwrite() can
    // succeed by just filling it. The flush brings such a failure out while it can still be
    // reported with exit code 1.
    if (std::fwrite(file.data->data, 1, size, stdout) != size || std::fflush(stdout) != 0) {
        fail("cannot write to standard output.");
    }
    return EXIT_SUCCESS;
}

// The closing message is the proof of success: a fault in the directory or in an entry leaves this
// function before the line is printed, through the error sink or an exception.
int check(const std::string& archive) {
    ryx->pFileManager->useWad(widePath(archive));
    const std::vector<WadEntry> entries = readDirectory(archive);
    for (const WadEntry& entry : entries) {
        // Constructing the object reads the entry, and that is all that is wanted. It is destroyed
        // at the end of each pass, so the entries are not all held in memory together.
        MemoryFile file(0, entry.filename);
    }
    std::printf("%s: %zu entries, all readable.\n", archive.c_str(), entries.size());
    return EXIT_SUCCESS;
}

// A level's file on disk or, by its name there, in the levels archive.
std::vector<uint8_t> readLevel(const std::string& name) {
    std::vector<uint8_t> bytes;
    std::u16string reason;
    // On failure the reason is filled in and fail() ends the program, so the vector returned below
    // always comes from a successful read.
    if (!ContextLevelManager::readLevelFile(utf8ToWide(name), bytes, reason)) {
        fail("'" + name + "' cannot be read: " + wideToUtf8(reason));
    }
    return bytes;
}

int dump(const std::string& file) {
    LevelDump levelDump(std::cout);
    const bool bComplete = levelDump.run(readLevel(file));
    // The dump prints while it reads, so a damaged level still shows its records up to the damage.
    // Flushing first puts them ahead of the error line when both streams go to the same terminal.
    std::cout.flush();
    if (!bComplete) {
        fail(file + ": " + levelDump.problem);
    }
    return EXIT_SUCCESS;
}

// Takes the full argument list, with the command at index 0 and the level at index 1, so options
// start at index 2. All options are parsed before the level is read, and a bad one prints the
// usage text without any dump.
int world(const std::vector<std::string>& args) {
    std::vector<float> heights;
    bool bHulls = false;
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--hulls") {
            bHulls = true;
            continue;
        }
        char* end = nullptr;
        // strtof() runs only for "--height" with a value after it. In all other cases, such as an
        // unknown option or "--height" as the last word, end stays null and marks the argument as
        // bad.
        const float x =
            i + 1 < args.size() && args[i] == "--height" ? std::strtof(args[i + 1].c_str(), &end) : 0.0f;
        // The null test has to come first, because args[i + 1] may not exist when end is null. The
        // other two want the whole word to be a number: "12.5" passes, "abc" stops at its start
        // and "12x" stops at the x.
        if (!end || end == args[i + 1].c_str() || *end != '\0') {
            return usageError();
        }
        heights.push_back(x);
        // Steps over the value; the loop's own increment then steps to the next option.
        ++i;
    }
    WorldLevelReader reader;
    if (!reader.read(readLevel(args[1]))) {
        fail(args[1] + ": " + reader.problem);
    }
    WorldDump worldDump(std::cout, reader);
    worldDump.printObjects(bHulls);
    worldDump.printDrawOrder();
    for (float x : heights) {
        // False means that the level has no terrain to measure. The objects and the draw order are
        // printed by then, so they are flushed ahead of the error. Without --height a level
        // lacking terrain is no fault.
        if (!worldDump.printHeightAt(x)) {
            std::cout.flush();
            fail(args[1] + ": the level has no terrain");
        }
    }
    std::cout.flush();
    return EXIT_SUCCESS;
}

// Matches lower-case extensions only. skins() uses it to pass over everything else in the folder,
// the .ini and .preload files included.
bool isImageName(const std::string& name) {
    for (const char* extension : {".tga", ".bmp", ".jpg"}) {
        if (name.ends_with(extension)) {
            return true;
        }
    }
    return false;
}

// Reads the loose files only, and whatever mode the engine was given, the images' own folders.
void readLooseFilesOnly() {
    // These switches belong to the engine's shared file manager and are not set back, so they hold
    // for the rest of the run. Code that needs files from a mounted archive must not run after
    // this.
    FileManager& files = *ryx->pFileManager;
    files.bUseWad = false;
    files.bDiskOnly = true;
}

void writePreloadOf(const std::string& image) {
    // Repeated here because texture() and font() get here without passing through skins(). Setting
    // the switches again does no harm.
    readLooseFilesOnly();
    const std::u16string imageName = widePath(image);
    // build() works from the image's files on disk, so these must be complete before this function
    // is called. The result is written beside the image.
    SkinInfoFile::writePreload(imageName, SkinInfoFile::build(imageName));
}

int skins(const std::string& folder) {
    readLooseFilesOnly();
    int written = 0;
    // The empty second argument matches no file, so nothing is left out of the list. The list is
    // complete before the first file is written, so the new files cannot disturb the walk.
    for (const std::string& relativePath : listFiles(folder, {})) {
        if (!isImageName(relativePath)) {
            continue;
        }
        // Set before the work on each image, so that an engine error, which knows only its own
        // text, is reported with the image it concerns.
        currentFile = (std::filesystem::path(folder) / relativePath).generic_string();
        writePreloadOf(currentFile);
        ++written;
    }
    // Without this, a later engine error would be blamed on the last image.
    currentFile.clear();
    std::printf("%s: %d skin information files written.\n", folder.c_str(), written);
    return EXIT_SUCCESS;
}

// The frames file "-" stands for one frame covering the image.
int texture(const std::string& png, const std::string& frames, const std::string& image) {
    currentFile = image;
    // Has to finish first: it writes the image and its frame list, which writePreloadOf() then
    // reads back from disk.
    TextureBuilder::build(png, frames == "-" ? "" : frames, image);
    writePreloadOf(image);
    return EXIT_SUCCESS;
}

// Runs in three steps: read the recipe, write all the pages, then make the skin information of
// each page from the files just written. Engine errors in any step carry the recipe's name, as
// currentFile is not changed for the pages.
int font(const std::string& recipePath, const std::vector<std::string>& images) {
    currentFile = recipePath;
    const FontBuilder font(FontRecipe::readFile(recipePath));
    font.writePages(images);
    for (const std::string& image : images) {
        writePreloadOf(image);
    }
    const FontMetrics& m = font.metrics;
    std::printf("%s: %d cells on %d pages, line height %d, baseline %d, capitals from row %d, lower case "
                "from row %d\n",
                recipePath.c_str(), m.cells, m.pages, m.lineHeight, m.baseline, m.capitalsRow,
                m.lowercaseRow);
    return EXIT_SUCCESS;
}

// Measured against full scale: 1.0 gives 0 dB, 0.5 about -6.0 and 0.1 gives -20. Silence has no
// finite level, so it is given minus infinity outright.
double decibels(float level) {
    return level > 0.0f ? 20.0 * std::log10(double(level)) : -INFINITY;
}

int sounds(const std::string& archivePath) {
    const ArchiveReader archive(archivePath);
    for (const std::string& name : archive.names()) {
        if (ArchiveReader::isSoundName(name)) {
            const std::vector<uint8_t> bytes = archive.read(name);
            // The whole sound is decoded, not just its header, because peak and RMS level need
            // every sample.
            const PcmAudio audio = OggVorbisCodec::decode(bytes.data(), bytes.size(), name);
            std::printf("%-36s %7.3f s  peak %6.1f dBFS  rms %6.1f dBFS\n", name.c_str(), audio.seconds(),
                        decibels(audio.peak()), decibels(audio.rms()));
        }
    }
    return EXIT_SUCCESS;
}

// Picks the command by its name and its number of arguments together. A known command with the
// wrong count, such as "list" without an archive, matches none of the tests and reaches the end,
// where the untouched result brings up the usage text.
int run(const std::vector<std::string>& args) {
    // With no arguments this is an empty string, which equals no command name, so a bare call also
    // ends in the usage text.
    const std::string command = args.empty() ? "" : args[0];
    if (command == "pack" && args.size() >= 3) {
        PackOptions options;
        // Options may come in any order, and a repeated one replaces the earlier value. The check
        // on i + 1 makes "--prefix" as the last word bad usage instead of a read past the end.
        for (size_t i = 3; i < args.size(); ++i) {
            if (args[i] == "--zlib") {
                options.bZlib = true;
            } else if (args[i] == "--prefix" && i + 1 < args.size()) {
                options.prefix = args[++i];
            } else if (args[i] == "--only" && i + 1 < args.size()) {
                options.listFile = args[++i];
            } else {
                return usageError();
            }
        }
        return pack(args[1], args[2], options);
    }
    if (command == "sound" && args.size() == 3) {
        SoundBuilder::buildSound(args[1], args[2]);
        return EXIT_SUCCESS;
    }
    if (command == "music" && args.size() == 3) {
        // A length of zero stands for no loop, which is why the --loop form below must refuse it.
        SoundBuilder::buildMusic(args[1], args[2], 0.0);
        return EXIT_SUCCESS;
    }
    if (command == "music" && args.size() == 5 && args[3] == "--loop") {
        // atof() returns 0.0 for text that is no number, so the one test below turns away "abc",
        // "0" and negative lengths alike.
        const double seconds = std::atof(args[4].c_str());
        if (seconds <= 0.0) {
            return usageError();
        }
        SoundBuilder::buildMusic(args[1], args[2], seconds);
        return EXIT_SUCCESS;
    }
    if (command == "font" && args.size() >= 3) {
        return font(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    }
    if (command == "sheet" && args.size() == 3) {
        PngCodec::write(args[2], ContactSheet::draw(ArchiveReader(args[1])));
        return EXIT_SUCCESS;
    }
    if (command == "sounds" && args.size() == 2) {
        return sounds(args[1]);
    }
    if (command == "check-content" &&
        (args.size() == 3 || (args.size() == 4 && args[3] == "--allow-missing-images"))) {
        const ContentManifest manifest = ContentManifest::readFile(args[1]);
        ContentCheck check(manifest, args[2]);
        // Four arguments can only mean that --allow-missing-images was given, since the condition
        // above has already checked the word.
        return check.run(args.size() == 4) ? EXIT_SUCCESS : EXIT_FAULT;
    }
    if (command == "texture" && args.size() == 4) {
        return texture(args[1], args[2], args[3]);
    }
    if (command == "list" && args.size() == 2) {
        return list(args[1]);
    }
    if (command == "extract" && args.size() == 3) {
        return extract(args[1], args[2]);
    }
    if (command == "check" && args.size() == 2) {
        return check(args[1]);
    }
    if (command == "dump" && args.size() == 2) {
        return dump(args[1]);
    }
    if (command == "world" && args.size() >= 2) {
        return world(args);
    }
    if (command == "skins" && args.size() == 2) {
        return skins(args[1]);
    }
    if (command == "loadlist") {
        // This function gets the arguments with the command name still in front and marks bad
        // usage by a negative value, unlike the functions further down, which get the rest only
        // and return EXIT_USAGE.
        const int status = runLoadListCommand(args);
        return status < 0 ? usageError() : status;
    }
    // Drops the command name. The test for an empty list matters because begin() + 1 would then
    // point beyond the end.
    const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    // The value for a name that none of the branches below knows, so an unknown command and a bad
    // argument within a known one end the same way.
    int result = EXIT_USAGE;
    if (command == "text") {
        result = runTextCommand(rest);
    } else if (command == "userdata") {
        result = runUserDataCommand(rest);
    } else if (command == "score") {
        result = runScoreCommand(rest);
    } else if (command == "xsect") {
        result = runXsectCommand(rest);
    } else if (command == "fall") {
        result = runFallCommand(rest);
    } else if (command == "online") {
        result = runOnlineCommand(rest);
    } else if (command == "levelend") {
        result = runLevelEndCommand(rest);
    } else if (command == "worldmap") {
        result = runWorldMapCommand(rest);
    }
    return result == EXIT_USAGE ? usageError() : result;
}

// The commands that read a level's objects: their constructors look up the game's images.
bool readsLevelObjects(const std::string& command) {
    // main() sends these commands to runOverGameContent(). A new command whose objects look up
    // game images has to be added here as well as to run(), or it would start on the plain engine
    // without the game's content.
    return command == "dump" || command == "world" || command == "xsect" || command == "fall";
}

// The command on the headless game over the build's archives, so that every object a level holds can
// be made.
int runOverGameContent(const std::vector<std::string>& args) {
    // Declared before the session so that it is destroyed after it; the session has it in place
    // from start to finish.
    ScratchDataHome home;
    LevelToolSession session("");
    if (!session.bLoaded) {
        fail("the game's content did not load");
    }
    // Seeded after loading, so that random numbers drawn while loading do not change what the
    // command sees, and the same level gives the same output on each run.
    seedRandomGenerator(FIXED_RANDOM_SEED);
    try {
        return run(args);
    } catch (const ContentError& error) {
        fail(error.what());
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Answered before any engine is started, and only when it is the sole argument. Help that was
    // asked for goes to standard output with exit code 0; the same text after a mistake goes to
    // standard error with code 2.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(USAGE, stdout);
        return EXIT_SUCCESS;
    }
    // Installed before any of the branches below, so that errors during an engine's start-up are
    // reported in the tool's form too.
    ErrorManager::setSink(reportFatalError);
    // The branches from here to readsLevelObjects() come before the engine at the end of main()
    // and return without reaching it. Each maps the shared usage code to usageError(), which
    // prints the text that only this file holds.
    if (!args.empty() && isLevelCommand(args[0])) {
        const int status = runLevelCommand(args);
        return status == RYXTOOL_EXIT_USAGE ? usageError() : status;
    }
    if (!args.empty() && args[0] == "cutscene") {
        const int status = runCutSceneCommand(args);
        return status == RYXTOOL_EXIT_USAGE ? usageError() : status;
    }
    if (!args.empty() && isLevelBuildCommand(args[0])) {
        const int status = runLevelBuildCommand(args);
        return status == RYXTOOL_EXIT_USAGE ? usageError() : status;
    }
    // Has to be decided before the plain engine is made, because runOverGameContent() sets up a
    // session of its own and then calls the same run().
    if (!args.empty() && readsLevelObjects(args[0])) {
        return runOverGameContent(args);
    }
    HeadlessStartup startup;
    startup.randomSeed = FIXED_RANDOM_SEED;
    // Must exist before run() and outlive it, because the archive commands reach the file manager
    // through the global ryx.
    HeadlessRyx engine(startup);
    // Seeded again after construction, so the sequence that pack and the other commands draw from
    // starts at the same point whatever the start-up has used.
    seedRandomGenerator(FIXED_RANDOM_SEED);
    try {
        return run(args);
    } catch (const ContentError& error) {
        fail(error.what());
    }
}
