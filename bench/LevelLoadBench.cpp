// Writing a level of mixed objects with sendInitialState and starting a server from it, beside a floor
// that creates and registers the same objects through their factories and copies their data with
// plain memcpys. Every object's property list is built afresh for every object, as the engine does.
// LEVEL_BENCH_SMALL=1 selects a tiny workload (CI smoke run).

#include "BenchSupport.h"
#include "core/ErrorManager.h"
#include "core/HeadlessRyx.h"
#include "io/ResourceManager.h"
#include "net/NetConnection.h"
#include "net/Packet.h"
#include "net/Server.h"
#include "object/PropertyArray.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDWORD.h"
#include "object/PropertyDouble.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyPointer.h"
#include "object/PropertyUColor.h"
#include "object/PropertyUString.h"
#include "object/RootObject.h"
#include "object/RuntimeClassManager.h"
#include "util/Random.h"
#include "util/StringUtils.h"
#include "util/V3.h"

#include "MeanTimeReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds one level in a server, then times writing it to a packet, starting new servers from those
// bytes, and a floor that recreates the objects by hand. LevelFixture owns the original tree, its
// serialized form and a map ordered by UID; all three benchmarks reach it through fixture(), so
// main must set theLevel before running them. Writing and loading go through the property lists of
// the Bench classes, while the floor bypasses those lists and copies fields directly.
// SummaryReporter combines the three means after the run.
constexpr int FULL_OBJECT_COUNT = 10000;
constexpr int SMALL_OBJECT_COUNT = 50;
constexpr int ITEMS_PER_PATH = 100;
constexpr int SAMPLES_PER_PATH = 8;
constexpr int LEVEL_FLAGS = Packet::NETWORK | Packet::PERSISTENT;
constexpr int LEVEL_CAPACITY = 16 << 20;
// Only printed in the summary for comparison; missing it does not fail the run.
constexpr double GOAL_MILLISECONDS = 30.0;

int selectedObjectCount() {
    return isSmallWorkload("LEVEL_BENCH_SMALL") ? SMALL_OBJECT_COUNT : FULL_OBJECT_COUNT;
}

// An item's plain values in one block, so that the floor copies them with one memcpy.
struct ItemValues {
    // These members are copied with memcpy in copyData, so the block must stay trivially copyable.
    // The string and the pointers live outside it in BenchItem because they need copying or
    // looking up one by one.
    int32_t count = 0;
    float weight = 0;
    double precise = 0;
    bool bLit = false;
    uint32_t colour = 0;
    uint32_t mask = 0;
    V3 position;
};

class BenchItem : public RyxBase {
    RYX_DECLARE_CLASS()

public:
    // Each property is given the address of a member, so the list reads and writes this very
    // object and must not outlive it. The same list describes the item when it is written and when
    // it is loaded.
    void addPropertiesTo(PropertyContainer* list) override {
        RyxBase::addPropertiesTo(list);
        list->addChild(new PropertyInt(u"count", 0, &values.count));
        list->addChild(new PropertyFloat(u"weight", Property::QUANTIZED, &values.weight));
        list->addChild(new PropertyDouble(u"precise", 0, &values.precise));
        list->addChild(new PropertyBool(u"bLit", 0, &values.bLit));
        list->addChild(new PropertyUColor(u"colour", 0, &values.colour));
        list->addChild(new PropertyDWORD(u"mask", 0, &values.mask));
        auto* position = new PropertyContainer(u"position", 0);
        list->addChild(position);
        position->addChild(new PropertyFloat(u"x", 0, &values.position.x));
        position->addChild(new PropertyFloat(u"y", 0, &values.position.y));
        position->addChild(new PropertyFloat(u"z", 0, &values.position.z));
        list->addChild(new PropertyUString(u"label", 0, &label));
        // The two pointers differ in kind: partner refers to another object of the same level,
        // while skin carries the RESOURCE flag and refers to something held by the resource
        // manager.
        list->addChild(new PropertyPointer(u"partner", 0, &partner, &RyxBase::classRecord));
        list->addChild(new PropertyPointer(u"skin", Property::RESOURCE, &skin, &RyxBase::classRecord));
    }

    ItemValues values;
    std::u16string label;
    RyxBase* partner = nullptr;
    RyxBase* skin = nullptr;
};

class BenchPath : public RyxBase {
    RYX_DECLARE_CLASS()

public:
    // The path owns its samples, so the array must come from new[]; a path that was never filled
    // holds null, which delete[] accepts.
    ~BenchPath() override { delete[] samples; }
    void addPropertiesTo(PropertyContainer* list) override {
        RyxBase::addPropertiesTo(list);
        list->addChild(new PropertyInt(u"mode", 0, &mode));
        list->addChild(new PropertyInt(u"sampleCount", 0, &sampleCount));
        // The array property takes the addresses of both the pointer and the count, so the two
        // have to stay in step. The count is listed ahead of the array that depends on it.
        list->addChild(new PropertyArray<float>(u"samples", 0, &samples, &sampleCount));
    }

    int32_t mode = 0;
    int32_t sampleCount = 0;
    float* samples = nullptr;
};

class BenchRoot : public RootObject {
    RYX_DECLARE_CLASS()

public:
    void addPropertiesTo(PropertyContainer* list) override {
        RootObject::addPropertiesTo(list);
        list->addChild(new PropertyUString(u"title", 0, &title));
    }

    std::u16string title;
};

// The factories return BasicLink pointers, which BM_Floor casts back to RyxBase, so each class
// registered here must derive from RyxBase.
RuntimeClass BenchItem::classRecord(u"BenchItem", &RyxBase::classRecord,
                                    [] { return static_cast<BasicLink*>(new BenchItem); });
RuntimeClass BenchPath::classRecord(u"BenchPath", &RyxBase::classRecord,
                                    [] { return static_cast<BasicLink*>(new BenchPath); });
RuntimeClass BenchRoot::classRecord(u"BenchRoot", &RootObject::classRecord,
                                    [] { return static_cast<BasicLink*>(new BenchRoot); });

class BenchServer : public Server {
public:
    BenchServer() : Server(2, 4, u"FVL", 1.11, u"Player", 0.05) {
        NetAddress localhost;
        localhost.address = NetAddress::LOCALHOST;
        localhost.port = 0;
        connection = new NetConnection(localhost);
        // No other pointer to the connection is kept here, so the flag leaves its deletion to the
        // server.
        bOwnsConnection = true;
    }
    // Supplies the BenchRoot that build relies on when it casts writer.root to set the title.
    RootObject* createRootObject() override { return new BenchRoot; }
};

// The level's tree in a server, its bytes, and the objects in ascending UID order.
class LevelFixture {
public:
    // The steps depend on each other: the items built next point at snow, sending needs the
    // finished tree, and the ordered map is filled from the writer's registered objects.
    LevelFixture() : level(LEVEL_FLAGS, LEVEL_CAPACITY) {
        ryx->pResourceManager->addResource(&snow, u"snow");
        build(selectedObjectCount());
        writer.sendInitialState(&level);
        for (const auto& entry : writer.objectMap) {
            ordered[entry.first] = entry.second;
        }
    }

    int objectCount() const { return static_cast<int>(writer.objectMap.size()); }

    // Declared before writer so that it is destroyed after it, because the writer's items hold
    // pointers to it.
    RyxBase snow;
    BenchServer writer;
    Packet level;
    std::map<int32_t, RyxBase*> ordered;

private:
    void build(int objectCount) {
        writer.start(nullptr);
        static_cast<BenchRoot*>(writer.root)->title = u"Benchmark lake";
        BenchPath* path = nullptr;
        BenchItem* previous = nullptr;
        // Counting starts at 1 because the root is one of the objects. Each group is a path
        // followed by 100 items: i = 1 is a path, 2 to 101 are its items, and 102 starts the next.
        // A count of 10000 gives 99 paths and 9900 items, plus the root.
        for (int i = 1; i < objectCount; ++i) {
            if ((i - 1) % (ITEMS_PER_PATH + 1) == 0) {
                path = addPath(i);
                continue;
            }
            // previous is not cleared when a new path begins, so the partner links form one chain
            // through the whole level, and only the first item has none.
            previous = addItem(i, path, previous);
        }
    }

    BenchPath* addPath(int i) {
        auto* path = new BenchPath;
        writer.registerObject(path, 0);
        writer.root->addChild(path);
        path->mode = i % 3;
        path->sampleCount = SAMPLES_PER_PATH;
        path->samples = new float[SAMPLES_PER_PATH];
        for (int s = 0; s < SAMPLES_PER_PATH; ++s) {
            // Path 1 gets 0.5, 1.0 and so on up to 4.0.
            path->samples[s] = static_cast<float>(i + s) * 0.5f;
        }
        return path;
    }

    // The path must not be null; build guarantees this because its first object is a path. The
    // values vary with i so that items differ in sign, label, partner and skin.
    BenchItem* addItem(int i, BenchPath* path, BenchItem* previous) {
        auto* item = new BenchItem;
        writer.registerObject(item, 0);
        path->addChild(item);
        // Negative up to i = 42, which gives -6, and positive from i = 43, which gives 1.
        item->values.count = i * 7 - 300;
        item->values.weight = static_cast<float>(i % 64) * 0.25f;
        item->values.precise = i * 0.001;
        item->values.bLit = i % 2 == 0;
        // The product wraps at 32 bits and is then shifted, which leaves the top byte zero for the
        // 0xff to fill.
        item->values.colour = 0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
        item->values.mask = static_cast<uint32_t>(i) * 40503u;
        item->values.position = {static_cast<float>(i), static_cast<float>(-i) * 0.5f, 0};
        // Every fourth item has an empty label, so both empty and filled strings are written: item
        // 4 has none, item 5 has "item 5".
        item->label = i % 4 == 0 ? u"" : u"item " + utf8ToWide(std::to_string(i));
        item->partner = previous;
        item->skin = i % 3 == 0 ? &snow : nullptr;
        return item;
    }
};

// Lives in main, inside the engine's lifetime.
LevelFixture* theLevel = nullptr;

LevelFixture& fixture() { return *theLevel; }

void BM_WriteLevel(benchmark::State& state) {
    LevelFixture& level = fixture();
    Packet packet(LEVEL_FLAGS, LEVEL_CAPACITY);
    ReplicationRole::setCurrent(&level.writer);
    for (auto _ : state) {
        // One packet serves all iterations; without the reset the levels would pile up in it until
        // its capacity ran out.
        packet.reset();
        level.writer.sendInitialState(&packet);
        benchmark::DoNotOptimize(packet.data());
    }
    state.SetItemsProcessed(state.iterations() * level.objectCount());
}

void BM_LoadLevel(benchmark::State& state) {
    LevelFixture& level = fixture();
    const int length = level.level.getLength();
    for (auto _ : state) {
        // Creating the server and filling its packet stay outside the timing, which covers only
        // start. Each iteration gets a packet of its own, since start reads from it.
        state.PauseTiming();
        auto server = std::make_unique<BenchServer>();
        Packet bytes(LEVEL_FLAGS, length);
        bytes.loadReceived(level.level.data(), length, false);
        state.ResumeTiming();
        server->start(&bytes);
        state.PauseTiming();
        benchmark::DoNotOptimize(server->objectMap.size());
        // Destroyed explicitly while the timer is paused; left to the end of the scope, the
        // teardown would be counted as loading time.
        server.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * level.objectCount());
}

// Copies one object's data from its original with plain memcpys.
void copyData(RyxBase* copy, RyxBase* original, NetRole& role) {
    // Testing the copy is enough, because the copy came from the original's own factory and both
    // have the same class. The root matches neither branch and keeps its default title.
    if (auto* item = dynamic_cast<BenchItem*>(copy)) {
        auto* source = static_cast<BenchItem*>(original);
        std::memcpy(&item->values, &source->values, sizeof item->values);
        item->label = source->label;
        // The partner has to be the copy in the new role, not the original, so it is looked up by
        // UID. This works only once all the objects have been registered.
        item->partner = source->partner ? role.lookupObject(source->partner->objectUID) : nullptr;
        item->skin = source->skin;
    } else if (auto* path = dynamic_cast<BenchPath*>(copy)) {
        auto* source = static_cast<BenchPath*>(original);
        path->mode = source->mode;
        path->sampleCount = source->sampleCount;
        // The path frees its own array, so sharing the source's would free it twice.
        path->samples = new float[static_cast<size_t>(source->sampleCount)];
        std::memcpy(path->samples, source->samples, sizeof(float) * static_cast<size_t>(source->sampleCount));
    }
}

// The same objects through their factories, registered, linked and filled with memcpys.
void BM_Floor(benchmark::State& state) {
    LevelFixture& level = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        auto role = std::make_unique<NetRole>(2, false, u"FVL", 1.11, u"Player", 0.05);
        state.ResumeTiming();
        // Two passes are needed: partners and parents are found by UID, so every copy is
        // registered under its original's UID before any is linked.
        for (const auto& [uid, original] : level.ordered) {
            RuntimeClass* objectClass = original->getClass();
            auto* copy = static_cast<RyxBase*>(objectClass->factory());
            role->registerObject(copy, uid);
        }
        for (const auto& [uid, original] : level.ordered) {
            RyxBase* copy = role->lookupObject(uid);
            copyData(copy, original, *role);
            // The writer itself is not among the registered objects, so an object directly under
            // it is not attached to a parent.
            if (original->parent && original->parent != &level.writer) {
                role->lookupObject(static_cast<RyxBase*>(original->parent)->objectUID)->addChild(copy);
            }
        }
        state.PauseTiming();
        role.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * level.objectCount());
}

BENCHMARK(BM_WriteLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

class SummaryReporter : public MeanTimeReporter {
public:
    void printSummary() const {
        const double writing = meanOf("BM_WriteLevel");
        const double loading = meanOf("BM_LoadLevel");
        const double floor = meanOf("BM_Floor");
        // All three means are needed, so a filtered run that leaves one out prints no summary.
        if (writing <= 0 || loading <= 0 || floor <= 0) {
            return;
        }
        const double objects = fixture().objectCount();
        // Times are in milliseconds, hence the factor of 1000 for the rates: 10000 objects in 20
        // ms make 500000 objects/s.
        std::printf("%d objects, %d bytes: writing %.3f ms (%.0f objects/s), "
                    "loading %.3f ms (%.0f objects/s, goal < %.0f ms for 10000), "
                    "floor %.3f ms, loading/floor %.2fx\n",
                    fixture().objectCount(), fixture().level.getLength(), writing, objects / writing * 1000,
                    loading, objects / loading * 1000, GOAL_MILLISECONDS, floor, loading / floor);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    installBenchmarkFatalErrorSink("level_bench");
    // The engine comes before the level because LevelFixture uses the global ryx in its
    // constructor; as a later local, the level is also destroyed first.
    HeadlessRyx engine;
    seedRandomGenerator(1);
    // The class records are sorted before the fixture creates the first server and its objects.
    RuntimeClassManager::getInstance().sortClasses();
    LevelFixture level;
    theLevel = &level;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
