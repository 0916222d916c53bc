// Mounting an archive and reading every entry through the file manager, beside a reference that reads
// the whole archive file into memory with one sequential read and then inflates or copies the same
// stored bytes: the least any program that reads this archive must do.
// ARCHIVE_BENCH_SMALL=1 selects a tiny workload (CI smoke run).

#include "BenchSupport.h"
#include "core/ErrorManager.h"
#include "core/HeadlessRyx.h"
#include "io/FileManager.h"
#include "io/MemoryFile.h"
#include "io/WadWriter.h"
#include "util/Random.h"
#include "util/StringUtils.h"

#include "MeanTimeReporter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times three ways of getting at one generated archive and prints how the full read compares with
// the bare reference. The archive is built once, on the first call of fixture(), from seeded
// content: entries alternate between deflated text and raw noise, and their offsets are then read
// back from the archive's own directory. The benchmarks share that fixture and get it before their
// timed loops, so building it is not measured. main needs the engine object alive before the
// benchmarks run, because two of them replace its file manager, and it prints the ratio after the
// run from the means the reporter kept.
struct Workload {
    int entryCount;
    size_t averageEntrySize;
};

// 4000 entries of 12500 bytes on average are 50,000,000 bytes before compression.
constexpr Workload FULL_WORKLOAD{4000, 12500}; // about 50 MB
constexpr Workload SMALL_WORKLOAD{40, 4000};

Workload selectedWorkload() {
    return isSmallWorkload("ARCHIVE_BENCH_SMALL") ? SMALL_WORKLOAD : FULL_WORKLOAD;
}

// A deterministic generator for the content, separate from the engine's.
class ContentGenerator {
public:
    // A linear congruential step that wraps at 32 bits. The lowest bits of such a state repeat
    // after short periods, so they are shifted out and the result has 24 bits, 0 to 16777215.
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }

    // Text made of words and numbers: compresses to roughly a third, like the game's text data.
    std::vector<uint8_t> text(size_t size) {
        static const char* const words[] = {"snow", "ice", "lake",  "frost", "wind", "pine",  "cabin",
                                            "sled", "fox", "flake", "glow",  "dusk", "trail", "ridge"};
        std::string result;
        // Whole words are appended until the size is reached or passed; the resize after the loop
        // cuts the last one, so the length is exact. A size of 0 gives an empty text.
        while (result.size() < size) {
            result += words[next() % std::size(words)];
            // About one word in five becomes a line such as "frost=417"; the others are followed
            // by a space.
            if (next() % 5 == 0) {
                result += '=';
                result += std::to_string(next() % 1000);
                result += '\n';
            } else {
                result += ' ';
            }
        }
        result.resize(size);
        return std::vector<uint8_t>(result.begin(), result.end());
    }

    // Bytes that do not compress, like images and sounds already packed.
    std::vector<uint8_t> noise(size_t size) {
        std::vector<uint8_t> bytes(size);
        for (uint8_t& byte : bytes) {
            // The cast keeps the low 8 bits of the 24 that next() returns.
            byte = static_cast<uint8_t>(next());
        }
        return bytes;
    }

private:
    uint32_t state = 12345;
};

struct StoredEntry {
    std::u16string name;
    // Where the stored bytes lie in the archive file.
    size_t archiveOffset;
    // Equal to fileSize for an entry stored raw; the reference benchmark uses that to choose
    // between copying and inflating.
    size_t storedSize;
    int32_t fileSize;
};

// The archive on disk and where each entry's stored bytes lie in it; built once.
class ArchiveFixture {
public:
    ArchiveFixture() {
        // A writable array, since mkdtemp replaces the X's in place with the name it created.
        char pattern[] = "/tmp/ryx-archive-bench-XXXXXX";
        if (!mkdtemp(pattern)) {
            reportFatalError(u"cannot create a temporary folder");
        }
        folder = pattern;
        archivePath = utf8ToWide((folder / "bench.dat").string());
        build(selectedWorkload());
    }
    // The fixture is a function-local static, so the folder goes away at normal program exit,
    // after the benchmarks are done.
    ~ArchiveFixture() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::u16string archivePath;
    std::vector<StoredEntry> entries;
    size_t archiveSize = 0;
    // Sum of the sizes after inflating, not of the stored sizes; both reading benchmarks report
    // their throughput from it.
    size_t totalBytes = 0;

private:
    void build(const Workload& workload) {
        ContentGenerator generator;
        WadWriter writer(archivePath, false);
        for (int i = 0; i < workload.entryCount; ++i) {
            // Spreads sizes evenly around the average: for 12500 this is 1250 plus 0 to 22499, so
            // 1250 to 23749 bytes. The small workload gives 400 to 7599.
            const size_t size =
                workload.averageEntrySize / 10 + generator.next() % (workload.averageEntrySize * 9 / 5);
            // Even entries are deflated text and odd ones raw noise, so data/entry0.txt is
            // compressed and data/entry1.bin is not.
            const bool compressed = i % 2 == 0;
            const std::vector<uint8_t> bytes = compressed ? generator.text(size) : generator.noise(size);
            std::vector<uint8_t> stored = compressed ? zlibCompressed(bytes) : bytes;
            // The entry is made before the stored bytes are moved into the writer, because its
            // storedSize comes from that vector. The offset stays 0 until locateEntries fills it
            // in.
            const StoredEntry entry{
                utf8ToWide("data/entry" + std::to_string(i) + (compressed ? ".txt" : ".bin")), 0,
                stored.size(), static_cast<int32_t>(size)};
            writer.addStoredFile(entry.name, std::move(stored), entry.fileSize);
            totalBytes += size;
            entries.push_back(entry);
        }
        if (!writer.write(archivePath)) {
            reportFatalError(u"cannot write the archive");
        }
        archiveSize = std::filesystem::file_size(folder / "bench.dat");
        // Has to follow the write, since the offsets are looked up in the finished file.
        locateEntries();
    }

    // The offsets as the archive's own directory gives them.
    void locateEntries() {
        // A manager of its own, so the lookup does not touch the engine's file manager.
        FileManager reader;
        reader.useWad(archivePath);
        for (StoredEntry& entry : entries) {
            const auto found = reader.wadTable.find(entry.name);
            // Comparing stored sizes as well as names stops the run early if the directory and the
            // list disagree; otherwise the reference would inflate from wrong places.
            if (found == reader.wadTable.end() || static_cast<size_t>(found->second.storedSize) != entry.storedSize) {
                reportFatalError(u"the archive's directory does not match its entries");
            }
            entry.archiveOffset = static_cast<size_t>(found->second.offset);
        }
    }

    static std::vector<uint8_t> zlibCompressed(const std::vector<uint8_t>& bytes) {
        // compressBound gives the worst-case output size, which the buffer needs up front.
        // compress then overwrites size with the length really used, and the resize trims the
        // rest.
        uLongf size = compressBound(static_cast<uLong>(bytes.size()));
        std::vector<uint8_t> result(size);
        compress(result.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()));
        result.resize(size);
        return result;
    }
};

ArchiveFixture& fixture() {
    // Built on the first call and reused afterwards, so all benchmarks read the same archive.
    static ArchiveFixture instance;
    return instance;
}

void BM_ArchiveMountAndRead(benchmark::State& state) {
    ArchiveFixture& archive = fixture();
    for (auto _ : state) {
        // A fresh manager in each iteration makes mounting part of the measured time. Letting go
        // of the previous manager falls inside the iteration too.
        ryx->pFileManager = std::make_unique<FileManager>();
        ryx->pFileManager->useWad(archive.archivePath);
        for (const StoredEntry& entry : archive.entries) {
            const MemoryFile file(0, entry.name);
            // Keeps the compiler from treating the loaded data as unused.
            benchmark::DoNotOptimize(file.data->data);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * archive.totalBytes));
}

// The mounting share of the archive path.
void BM_ArchiveMountOnly(benchmark::State& state) {
    ArchiveFixture& archive = fixture();
    for (auto _ : state) {
        ryx->pFileManager = std::make_unique<FileManager>();
        ryx->pFileManager->useWad(archive.archivePath);
        // Uses the size of the mounted directory as the result, without reading an entry.
        benchmark::DoNotOptimize(ryx->pFileManager->wadTable.size());
    }
}

// One sequential read of the whole archive file into memory, then every entry inflated or copied from it.
void BM_ReferenceReadAndInflate(benchmark::State& state) {
    ArchiveFixture& archive = fixture();
    const std::string path = wideToUtf8(archive.archivePath);
    for (auto _ : state) {
        // Plain new[] leaves the bytes uninitialised, so the reference does not pay for zeroing a
        // buffer that fread fills right away. The same holds for each entry's target below.
        std::unique_ptr<uint8_t[]> archiveBytes(new uint8_t[archive.archiveSize]);
        std::FILE* file = std::fopen(path.c_str(), "rb");
        // A short read counts as a failure too, since the entries are then taken from fixed
        // offsets in this buffer.
        if (!file || std::fread(archiveBytes.get(), 1, archive.archiveSize, file) != archive.archiveSize) {
            reportFatalError(u"cannot read the archive");
        }
        std::fclose(file);
        for (const StoredEntry& entry : archive.entries) {
            std::unique_ptr<uint8_t[]> target(new uint8_t[static_cast<size_t>(entry.fileSize)]);
            const uint8_t* stored = archiveBytes.get() + entry.archiveOffset;
            if (entry.storedSize == static_cast<size_t>(entry.fileSize)) {
                std::memcpy(target.get(), stored, entry.storedSize);
            } else {
                // Passed in as the room in target; uncompress writes the real length back into it.
                uLongf size = static_cast<uLongf>(entry.fileSize);
                uncompress(target.get(), &size, stored, static_cast<uLong>(entry.storedSize));
            }
            benchmark::DoNotOptimize(target.get());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * archive.totalBytes));
}

BENCHMARK(BM_ArchiveMountAndRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveMountOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceReadAndInflate)->Unit(benchmark::kMillisecond);

class RatioReporter : public MeanTimeReporter {
public:
    void printRatio() const {
        const double archive = meanOf("BM_ArchiveMountAndRead");
        const double reference = meanOf("BM_ReferenceReadAndInflate");
        // Skips the line when one of the two has no mean, for example because a filter left it
        // out. Returning here also avoids building the archive just to print its size.
        if (archive <= 0 || reference <= 0) {
            return;
        }
        // A mean of 69 ms against a reference of 60 ms prints as 1.150x, exactly the goal.
        std::printf("archive %.3f ms, reference %.3f ms, ratio %.3fx (goal <= 1.15x), %zu entries, %.1f MB\n",
                    archive, reference, archive / reference, fixture().entries.size(),
                    static_cast<double>(fixture().totalBytes) / 1e6);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so whatever is left is a mistyped or
    // foreign argument.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Installed before the engine exists, so an error during its start also ends the run with a
    // message on stderr.
    installBenchmarkFatalErrorSink("archive_bench");
    HeadlessRyx engine;
    seedRandomGenerator(1);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
