// Reliable, in-order delivery over real UDP sockets on 127.0.0.1: one host sends 10,000 messages of
// 200 bytes, 100 per tick, to another; both hosts are serviced every millisecond, and received datagrams
// are dropped at a given rate by the engine's seeded generator. The same transfer runs over ENet's
// reliable channel (loss through its intercept callback) in the same run. Each run reports the ticks
// and the time until every message has arrived in order. TRANSPORT_BENCH_SMALL=1 selects a tiny
// workload (CI smoke run).

#include "BenchSupport.h"
#include "core/ErrorManager.h"
#include "core/HeadlessRyx.h"
#include "net/NetConnection.h"
#include "net/NetHost.h"
#include "net/Node.h"
#include "net/Packet.h"
#include "net/RyxNetwork.h"
#include "util/Random.h"
#include "util/StringUtils.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

// 10,000 messages at 100 per tick need at least 100 ticks, while the small workload's 300 need at
// least 3.
constexpr int FULL_MESSAGE_COUNT = 10000;
constexpr int SMALL_MESSAGE_COUNT = 300;
constexpr int MESSAGE_SIZE = 200;
constexpr int MESSAGES_PER_TICK = 100;
constexpr auto TICK = std::chrono::milliseconds(1);
// A transfer that has not finished after this many ticks is reported as failed.
constexpr int MAX_TICKS = 120000;
constexpr uint32_t LOSS_SEED = 20240611;
// Only printed beside the ratio of the lossless runs; exceeding it fails nothing.
constexpr double GOAL_RATIO = 1.5;

int messageCount() {
    return isSmallWorkload("TRANSPORT_BENCH_SMALL") ? SMALL_MESSAGE_COUNT : FULL_MESSAGE_COUNT;
}

// Message i: its number in the first four bytes, then a pattern.
void fillMessage(uint8_t* bytes, int number) {
    // The cast keeps the low byte, so byte 4 of message 2 is 2 * 31 + 4 = 66. The pattern repeats
    // after 256 messages: 0 and 256 differ only in the number written over the first four bytes
    // below.
    for (int i = 0; i < MESSAGE_SIZE; ++i) {
        bytes[i] = static_cast<uint8_t>(number * 31 + i);
    }
    std::memcpy(bytes, &number, sizeof number);
}

// Counts the messages that arrive in order; any other arrival is a failure.
struct InOrderCounter {
    // The count of accepted messages is also the number of the next one expected. After messages 0
    // to 4, delivered is 5 and only message 5 passes; a repeated 4, an early 6, a wrong length or
    // a changed byte sets bBroken and leaves the count alone.
    void take(const uint8_t* bytes, size_t length) {
        uint8_t expected[MESSAGE_SIZE];
        fillMessage(expected, delivered);
        if (length != MESSAGE_SIZE || std::memcmp(bytes, expected, MESSAGE_SIZE) != 0) {
            bBroken = true;
            return;
        }
        ++delivered;
    }

    int delivered = 0;
    // Once set it stays set, even if the expected message turns up later.
    bool bBroken = false;
};

struct TransferResult {
    int ticks = 0;
    double seconds = 0;
    bool bComplete = false;
};

// Services every millisecond until the counter has every message, sending up to 100 per tick.
template <class Side> TransferResult runTransfer(Side& side, const InOrderCounter& counter, int count) {
    // Side has to offer sendBatch, serviceBoth and connected. The counter is not passed on to it,
    // because the side already holds a reference to the same one and advances it inside
    // serviceBoth.
    TransferResult result;
    const auto start = std::chrono::steady_clock::now();
    // Deadlines are absolute, so time spent sending and servicing does not lengthen a tick. A tick
    // that overruns makes the next sleep_until return at once until the schedule is caught up.
    auto next = start;
    int sent = 0;
    // The connection is checked before each batch because sendBatch uses the peers, which are null
    // without one.
    while (counter.delivered < count && !counter.bBroken && side.connected() && result.ticks < MAX_TICKS) {
        // Falls to 0 once everything is sent. With 300 messages the batches are 100, 100, 100 and
        // then 0 for as long as deliveries are outstanding; sendBatch is still called with these
        // empty batches.
        const int batch = std::min(MESSAGES_PER_TICK, count - sent);
        side.sendBatch(sent, batch);
        sent += batch;
        side.serviceBoth();
        ++result.ticks;
        next += TICK;
        std::this_thread::sleep_until(next);
    }
    // Taken after the last tick's sleep, so the time covers whole ticks.
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The loop also ends on a broken order, a lost connection or the tick limit, so success is
    // worked out again here. Both tests are needed: the last message can be counted in the same
    // tick that set bBroken.
    result.bComplete = counter.delivered == count && !counter.bBroken;
    return result;
}

// --- the engine's transport ---

class BenchHost : public NetHost {
public:
    BenchHost(bool bServer, InOrderCounter* counter)
        : NetHost(2, bServer, u"FVL", 1.11, u"Bench"), counter(counter) {
        NetAddress local;
        local.setBoth(0, u"localhost");
        connection = new NetConnection(local);
        bOwnsConnection = true;
        maxPlayers = 1;
        hostUID = bServer ? 0x5e5e5e5e : 0;
    }
    // Empty messages are skipped, since the counter would take their length of 0 for a broken
    // transfer.
    void processPacket(Packet& message) override {
        if (counter && message.getLength() > 0) {
            counter->take(message.data(), static_cast<size_t>(message.getLength()));
        }
    }
    // The other host is the first entry of nodes. The pointer is null while the list is empty,
    // which connected() reads as not connected.
    Node* peer() const { return static_cast<Node*>(nodes.firstChild); }

    // Null in the sending host, whose incoming messages are ignored. Not owned, so the counter
    // must outlive the host.
    InOrderCounter* counter;
};

// Runs both engine hosts in one thread. The sender is built as the server and the receiver asks it
// for the connection, so the data flows from server to client.
class RyxSide {
public:
    RyxSide(InOrderCounter& counter, double lossRate) : sender(true, nullptr), receiver(false, &counter) {
        // Connecting comes first, so the requested loss rate does not affect the handshake.
        connect();
        sender.connection->lossRate = lossRate;
        receiver.connection->lossRate = lossRate;
    }

    // The batch as separate messages; an empty message when there is nothing left, as a role sends
    // every network tick. The receiver answers every tick, which carries its acks and resend requests.
    void sendBatch(int first, int count) {
        uint8_t bytes[MESSAGE_SIZE];
        for (int i = 0; i < count; ++i) {
            fillMessage(bytes, first + i);
            // One packet serves the whole batch and must be emptied before each message is
            // written, or the messages would pile up in it.
            message.reset();
            message.writeBytes(bytes, MESSAGE_SIZE);
            sender.sendMessage(message, sender.peer());
        }
        if (count == 0) {
            sender.sendMessage(empty, sender.peer());
        }
        receiver.sendMessage(empty, receiver.peer());
    }
    void serviceBoth() {
        sender.service();
        receiver.service();
    }
    bool connected() const { return sender.peer() && receiver.peer(); }

private:
    // Writes the connection request by hand and sends it from the receiver's socket to the
    // sender's address. The order of the fields matters, and the game id and version repeat those
    // BenchHost passes to NetHost.
    void connect() {
        Packet request(Packet::NETWORK, Packet::BUFFERSIZE);
        uint32_t marker = NetHost::OUT_OF_BAND_MARKER;
        uint32_t command = NetHost::CONNECT_REQUEST;
        std::u16string gameId = u"FVL";
        double version = 1.11;
        std::u16string name = u"Receiver";
        request.doDWORD(marker);
        request.doDWORD(command);
        request.doUString(gameId);
        request.doFloat(version);
        request.doUString(name);
        receiver.connection->sendRaw(request, sender.connection->address);
        // The request goes out once; this only services the hosts until both have a peer, for up
        // to 1000 rounds of about 1 ms. Giving up is not reported here, so the caller has to test
        // connected().
        for (int attempt = 0; attempt < 1000 && !connected(); ++attempt) {
            serviceBoth();
            std::this_thread::sleep_for(TICK);
        }
    }

    BenchHost sender;
    BenchHost receiver;
    Packet message{Packet::NETWORK, MESSAGE_SIZE};
    Packet empty{Packet::NETWORK, 0};
};

// --- ENet's reliable channel ---

double enetLossRate = 0;

// ENet calls this for each received datagram before handling it, and a return of 1 makes it
// discard the datagram. At a rate of 0.1 that happens when randomFraction() gives less than 0.1.
// The rate is a global because the callback has no user pointer.
int dropByLossRate(ENetHost*, ENetEvent*) { return enetLossRate > randomFraction() ? 1 : 0; }

// Offers the same calls as RyxSide, so runTransfer drives both alike. Here too the receiver opens
// the connection and the sender supplies the data.
class EnetSide {
public:
    EnetSide(InOrderCounter& counter, double lossRate) : counter(counter) {
        ENetAddress local{};
        enet_address_set_host_ip(&local, "127.0.0.1");
        // Port 0 lets the system choose a free port for each host, which is why the sender's real
        // address is read back from its socket before connecting.
        local.port = 0;
        senderHost = enet_host_create(&local, 1, 1, 0, 0);
        receiverHost = enet_host_create(&local, 1, 1, 0, 0);
        if (!senderHost || !receiverHost) {
            std::fprintf(stderr, "transport_bench: ENet hosts could not be created\n");
            std::exit(1);
        }
        ENetAddress senderAddress{};
        enet_socket_get_address(senderHost->socket, &senderAddress);
        enet_host_connect(receiverHost, &senderAddress, 1, 0);
        // Each host learns of the connection through its own event, so both must have seen one
        // before the transfer can start.
        for (int attempt = 0; attempt < 1000 && !(senderPeer && bReceiverConnected); ++attempt) {
            serviceBoth();
            std::this_thread::sleep_for(TICK);
        }
        // The rate and the callbacks are set after the handshake, so no connection datagram is
        // dropped by them.
        enetLossRate = lossRate;
        senderHost->intercept = dropByLossRate;
        receiverHost->intercept = dropByLossRate;
    }
    ~EnetSide() {
        enetLossRate = 0;
        enet_host_destroy(senderHost);
        enet_host_destroy(receiverHost);
    }
    // The destructor destroys both hosts, so a copy would destroy them a second time.
    EnetSide(const EnetSide&) = delete;
    EnetSide& operator=(const EnetSide&) = delete;

    void sendBatch(int first, int count) {
        uint8_t bytes[MESSAGE_SIZE];
        for (int i = 0; i < count; ++i) {
            fillMessage(bytes, first + i);
            // ENet copies the bytes into the packet, so the stack buffer can be refilled for the
            // next message. The packet is only queued here and goes out when the sender is
            // serviced.
            enet_peer_send(senderPeer, 0, enet_packet_create(bytes, MESSAGE_SIZE, ENET_PACKET_FLAG_RELIABLE));
        }
    }
    void serviceBoth() {
        // Servicing the sender first puts its queued messages on the socket before the receiver
        // reads, so they can arrive within the same tick.
        service(senderHost);
        service(receiverHost);
    }
    bool connected() const { return senderPeer && bReceiverConnected; }

private:
    void service(ENetHost* host) {
        ENetEvent event;
        // A timeout of 0 keeps the call from waiting. It hands out one event at a time, so the
        // loop runs until none is left.
        while (enet_host_service(host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                if (host == senderHost) {
                    senderPeer = event.peer;
                } else {
                    bReceiverConnected = true;
                }
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                // Only the state of the host that reports the disconnect is cleared; either one
                // makes connected() false and ends the transfer.
                senderPeer = host == senderHost ? nullptr : senderPeer;
                bReceiverConnected = bReceiverConnected && host != receiverHost;
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                if (host == receiverHost) {
                    counter.take(event.packet->data, event.packet->dataLength);
                }
                // A received packet belongs to the application, so it is freed whichever host it
                // reached.
                enet_packet_destroy(event.packet);
            }
        }
    }

    InOrderCounter& counter;
    ENetHost* senderHost = nullptr;
    ENetHost* receiverHost = nullptr;
    ENetPeer* senderPeer = nullptr;
    bool bReceiverConnected = false;
};

// --- the runs ---

std::map<std::string, TransferResult> results;

template <class Side> void runBenchmark(benchmark::State& state, const char* name) {
    // The benchmark argument is a percentage: 10 becomes a rate of 0.1.
    const double lossRate = static_cast<double>(state.range(0)) / 100.0;
    const int count = messageCount();
    TransferResult result;
    for (auto _ : state) {
        // Declared before the side, which keeps a reference to it and is therefore destroyed
        // first.
        InOrderCounter counter;
        Side side(counter, lossRate);
        if (!side.connected()) {
            state.SkipWithError("the hosts did not connect");
            // Leaves without storing a result, so the summary omits this loss rate.
            return;
        }
        // Seeding after the connection is made keeps random numbers drawn during the handshake
        // from shifting the sequence the transfer starts with.
        seedRandomGenerator(LOSS_SEED);
        result = runTransfer(side, counter, count);
        // Only the transfer is reported as time; creating and connecting the hosts is left out.
        state.SetIterationTime(result.seconds);
    }
    if (!result.bComplete) {
        state.SkipWithError("not every message arrived in order");
    }
    state.counters["ticks"] = result.ticks;
    state.counters["messages"] = count;
    // Keys look like "ryx/10", the form printSummary looks up. An incomplete transfer is stored
    // too and marked as such there.
    results[std::string(name) + "/" + std::to_string(state.range(0))] = result;
}

void BM_RyxTransport(benchmark::State& state) { runBenchmark<RyxSide>(state, "ryx"); }
void BM_EnetReliable(benchmark::State& state) { runBenchmark<EnetSide>(state, "enet"); }

BENCHMARK(BM_RyxTransport)->Arg(0)->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnetReliable)->Arg(0)->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void printSummary() {
    for (const char* loss : {"0", "10"}) {
        const auto ryx = results.find(std::string("ryx/") + loss);
        const auto enet = results.find(std::string("enet/") + loss);
        // A pair is printed only when both transports have a result, which a benchmark filter or a
        // failed connection can prevent.
        if (ryx == results.end() || enet == results.end()) {
            continue;
        }
        // A ratio above 1 means the engine's transport took longer: 0.150 s against 0.120 s prints
        // 1.25x.
        std::printf("%s%% loss: ryx %d ticks %.3f s%s, enet %d ticks %.3f s%s, ryx/enet %.2fx", loss,
                    ryx->second.ticks, ryx->second.seconds, ryx->second.bComplete ? "" : " (incomplete)",
                    enet->second.ticks, enet->second.seconds, enet->second.bComplete ? "" : " (incomplete)",
                    ryx->second.seconds / enet->second.seconds);
        if (std::string(loss) == "0") {
            std::printf(" (goal: within %.1fx)", GOAL_RATIO);
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Removes the benchmark library's own flags from argv, so whatever remains is reported as
    // unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    installBenchmarkFatalErrorSink("transport_bench");
    HeadlessRyx engine;
    // Set before the benchmarks run, since they create the hosts.
    engine->pRyxNetwork->bEmulateLocalhost = false;
    if (enet_initialize() != 0) {
        std::fprintf(stderr, "transport_bench: ENet did not start\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Each run has destroyed its ENet hosts by now. The summary needs only the stored numbers, so
    // it can follow.
    enet_deinitialize();
    printSummary();
    return 0;
}
