// Decoding TGA and JPEG files already held in memory through MemoryImageFile, beside references
// measured in the same run: for TGA, copying the same bytes into a freshly allocated buffer; for JPEG,
// libjpeg-turbo decoding to RGB one scanline at a time.
// IMAGE_BENCH_SMALL=1 selects a tiny workload (CI smoke run).

#include "BenchSupport.h"
#include "core/ErrorManager.h"
#include "core/HeadlessRyx.h"
#include "image/MemoryImageFile.h"
#include "util/StringUtils.h"

#include "MeanTimeReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <jpeglib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Generates a set of synthetic images once and times four ways of turning them into pixels:
// MemoryImageFile on TGA and on JPEG, and a plain reference for each. artPixels supplies one pixel
// buffer to both tgaFile and jpegFile, and images() keeps the results in a static ImageSet that
// the benchmarks only read. RatioReporter collects the times while the benchmarks run, so
// printRatios has to come after the run. The ratios are printed beside their goals and do not
// affect the exit code.
struct Workload {
    int imageCount;
    int side;
};

constexpr Workload FULL_WORKLOAD{8, 512}; // 8 MB of pixels per format
constexpr Workload SMALL_WORKLOAD{2, 32};
constexpr int JPEG_QUALITY = 85;
constexpr size_t TGA_HEADER_BYTES = 18;

Workload selectedWorkload() {
    return isSmallWorkload("IMAGE_BENCH_SMALL") ? SMALL_WORKLOAD : FULL_WORKLOAD;
}

// Smooth shapes with some grain, so that JPEG works as hard as on drawn art; B, G, R, A per pixel.
std::vector<uint8_t> artPixels(int side, int seed) {
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(side) * size_t(side) * 4);
    // A xorshift generator, advanced once per pixel. Its state must not start at zero, or it would
    // stay zero and the grain would vanish. Adding the image's index gives each image its own
    // grain, while repeated runs get the same pixels.
    uint32_t grain = 2463534242u + uint32_t(seed);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            const double wave = std::sin((x + seed * 7) * 0.05) * std::cos(y * 0.031);
            const int noise = int(grain % 24);
            // With wave between -1 and 1 and noise from 0 to 23, blue stays within 16 to 199 and
            // needs no mask. Green and red can pass 255 and wrap: at side 512, x = 511 gives 254,
            // and noise 23 makes 277, stored as 21.
            bytes.push_back(uint8_t(96 + 80 * wave + noise));
            bytes.push_back(uint8_t((x * 255 / side + noise) & 0xFF));
            bytes.push_back(uint8_t((y * 255 / side + seed * 40) & 0xFF));
            bytes.push_back(uint8_t(x < side / 2 ? 255 : 128));
        }
    }
    return bytes;
}

std::vector<uint8_t> tgaFile(int side, const std::vector<uint8_t>& pixels) {
    // The first 12 bytes of the header; the 2 marks uncompressed true colour, so the pixels can
    // follow unchanged. The two sizes and the two closing bytes bring it to the 18 of
    // TGA_HEADER_BYTES.
    std::vector<uint8_t> file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int value : {side, side}) {
        // Low byte first, as TGA stores its sizes: 512 becomes 0, 2. Two bytes hold at most 65535.
        file.push_back(uint8_t(value));
        file.push_back(uint8_t(value >> 8));
    }
    file.push_back(32);
    file.push_back(8);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

std::vector<uint8_t> jpegFile(int side, const std::vector<uint8_t>& pixels) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard handler ends the process on a fatal libjpeg error, so the calls below need no
    // error path.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    // Given a null pointer, libjpeg allocates the buffer and enlarges it as needed. Pointer and
    // size are final only after jpeg_finish_compress, and jpeg_destroy_compress leaves the buffer
    // for the caller to free.
    jpeg_mem_dest(&info, &output, &outputSize);
    info.image_width = JDIMENSION(side);
    info.image_height = JDIMENSION(side);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRA;
    // The defaults depend on in_color_space, so that is set first; they also reset the quality, so
    // jpeg_set_quality comes after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, JPEG_QUALITY, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + size_t(info.next_scanline) * size_t(side) * 4);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> file(output, output + outputSize);
    jpeg_destroy_compress(&info);
    std::free(output);
    return file;
}

// The generated files, built once.
struct ImageSet {
    ImageSet() {
        const Workload workload = selectedWorkload();
        for (int i = 0; i < workload.imageCount; ++i) {
            const std::vector<uint8_t> pixels = artPixels(workload.side, i);
            tgaFiles.push_back(tgaFile(workload.side, pixels));
            jpegFiles.push_back(jpegFile(workload.side, pixels));
            pixelBytes += pixels.size();
        }
        for (const auto& file : jpegFiles) {
            jpegBytes += file.size();
        }
    }

    std::vector<std::vector<uint8_t>> tgaFiles;
    std::vector<std::vector<uint8_t>> jpegFiles;
    size_t pixelBytes = 0;
    size_t jpegBytes = 0;
};

ImageSet& images() {
    static ImageSet instance;
    return instance;
}

void BM_TgaDecode(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& file : images().tgaFiles) {
            const MemoryImageFile image(u"bench.tga", file.data(), file.size());
            benchmark::DoNotOptimize(image.pImageData.get());
        }
    }
    // Both formats count four bytes per pixel here, even though the JPEG reference writes three,
    // so the byte rates share one scale.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(images().pixelBytes));
}

void BM_TgaReferenceCopy(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& file : images().tgaFiles) {
            const size_t size = file.size() - TGA_HEADER_BYTES;
            // The array is left uninitialised, so the reference pays for the allocation and the
            // copy but not for zeroing.
            std::unique_ptr<uint8_t[]> target(new uint8_t[size]);
            std::memcpy(target.get(), file.data() + TGA_HEADER_BYTES, size);
            benchmark::DoNotOptimize(target.get());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(images().pixelBytes));
}

void BM_JpegDecode(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& file : images().jpegFiles) {
            const MemoryImageFile image(u"bench.jpg", file.data(), file.size());
            benchmark::DoNotOptimize(image.pImageData.get());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(images().pixelBytes));
}

void decodeToRgb(const std::vector<uint8_t>& file) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    // The source reads straight from the vector without copying it, so file must outlive the
    // decompression.
    jpeg_mem_src(&info, file.data(), file.size());
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    // The output sizes are valid only after jpeg_start_decompress. An image of side 512 in RGB has
    // rows of 512 * 3 = 1536 bytes.
    const size_t rowBytes = size_t(info.output_width) * size_t(info.output_components);
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[rowBytes * info.output_height]);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.get() + size_t(info.output_scanline) * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    benchmark::DoNotOptimize(pixels.get());
}

void BM_JpegReferenceLibjpeg(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& file : images().jpegFiles) {
            decodeToRgb(file);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(images().pixelBytes));
}

BENCHMARK(BM_TgaDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TgaReferenceCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegReferenceLibjpeg)->Unit(benchmark::kMillisecond);

class RatioReporter : public MeanTimeReporter {
public:
    void printRatios() const {
        const ImageSet& set = images();
        printRatio("TGA", "BM_TgaDecode", "BM_TgaReferenceCopy", 2.0);
        printRatio("JPEG", "BM_JpegDecode", "BM_JpegReferenceLibjpeg", 1.2);
        std::printf("%zu images of each format, %.1f MB of pixels, %.2f MB of JPEG files\n",
                    set.tgaFiles.size(), double(set.pixelBytes) / 1e6, double(set.jpegBytes) / 1e6);
    }

private:
    void printRatio(const char* format, const std::string& measured, const std::string& reference,
                    double goal) const {
        const double ours = meanOf(measured);
        const double theirs = meanOf(reference);
        // A benchmark left out by a filter has no mean to compare, so its format gets no line; the
        // test also keeps the division away from zero.
        if (ours <= 0 || theirs <= 0) {
            return;
        }
        std::printf("%s: MemoryImageFile %.3f ms, reference %.3f ms, ratio %.3fx (goal <= %.1fx)\n", format,
                    ours, theirs, ours / theirs, goal);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    installBenchmarkFatalErrorSink("image_bench");
    HeadlessRyx engine;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
