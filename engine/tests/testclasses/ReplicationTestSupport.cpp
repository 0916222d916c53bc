/*
 * Supplies the replication tests with small object classes, a server and a client on a localhost
 * connection, and a fixture that runs a headless engine on clocks a test moves by hand. The object
 * classes list their members as properties, so a written level carries them and describeTree can
 * print them for comparison. The fixture must exist before any role is built, because its
 * constructor sorts the classes and starts the engine. Tests then move time with endFrame, tick
 * the roles and let them go before the fixture is destroyed.
 */
#include "ReplicationTestSupport.h"

#include "core/Logger.h"
#include "io/ResourceManager.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDouble.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyPointer.h"
#include "object/PropertyUString.h"
#include "object/RuntimeClassManager.h"
#include "util/Random.h"
#include "util/StringUtils.h"

#include <ryx/platform/Clock.h>

// The cast sets the lambda's return type to BasicLink*; without it the type would be deduced as
// TestRoot*.
RuntimeClass TestRoot::classRecord(u"zzTestRoot", &RootObject::classRecord,
                                   [] { return static_cast<BasicLink*>(new TestRoot); });
RuntimeClass TestItem::classRecord(u"zzTestItem", &RyxBase::classRecord,
                                   [] { return static_cast<BasicLink*>(new TestItem); });
RuntimeClass TestLabel::classRecord(u"zzTestLabel", &RyxBase::classRecord,
                                    [] { return static_cast<BasicLink*>(new TestLabel); });

void TestRoot::addPropertiesTo(PropertyContainer* list) {
    RootObject::addPropertiesTo(list);
    list->addChild(new PropertyUString(u"title", 0, &title));
}

// Notes the role and the registration flag at the moment of the call, because both may have
// changed again by the time start returns to the test. The current role is read through without a
// check, so one must be set.
void TestRoot::netPostReplicateGlobal() {
    ++globalCalls;
    roleAtGlobal = ReplicationRole::current();
    bRegistrationsAllowedAtGlobal = NetRole::current()->bAllowNewObjectRegistations;
}

void TestItem::addPropertiesTo(PropertyContainer* list) {
    RyxBase::addPropertiesTo(list);
    list->addChild(new PropertyInt(u"count", 0, &count));
    // This is the one property with the quantized flag, so tests that compare whole trees give
    // weight multiples of 0.5.
    list->addChild(new PropertyFloat(u"weight", Property::QUANTIZED, &weight));
    list->addChild(new PropertyDouble(u"precise", 0, &precise));
    list->addChild(new PropertyUString(u"label", 0, &label));
    list->addChild(new PropertyBool(u"bActive", 0, &bActive));
    list->addChild(new PropertyPointer(u"partner", 0, &partner, &RyxBase::classRecord));
    list->addChild(new PropertyPointer(u"skin", Property::RESOURCE, &skin, &RyxBase::classRecord));
}

void TestLabel::addPropertiesTo(PropertyContainer* list) {
    RyxBase::addPropertiesTo(list);
    list->addChild(new PropertyUString(u"text", 0, &text));
}

// Tests take the address to contact from connection->address, not from a port number of their own.
TestServer::TestServer() : Server(2, 4, u"FVL", 1.11, u"Player", 0.05) {
    NetAddress localhost;
    localhost.address = NetAddress::LOCALHOST;
    localhost.port = 0;
    connection = new NetConnection(localhost);
    bOwnsConnection = true;
}

TestClient::TestClient() : NetRole(2, false, u"FVL", 1.11, u"Client", 0.05) {
    // An accept is ignored by a host that is full.
    maxPlayers = 1;
    NetAddress localhost;
    localhost.setBoth(0, u"localhost");
    connection = new NetConnection(localhost);
    bOwnsConnection = true;
}

// Writes the request field by field, in the order the host reads it. Marker and command are copied
// into locals because doDWORD takes a variable that it can also read into. The game id and version
// passed to the two constructors must stay the same for the request to match the server.
void TestClient::sendConnectRequest(const NetAddress& server) {
    Packet request(Packet::NETWORK, Packet::BUFFERSIZE);
    uint32_t marker = OUT_OF_BAND_MARKER;
    uint32_t command = CONNECT_REQUEST;
    request.doDWORD(marker);
    request.doDWORD(command);
    request.doUString(gameId, MAX_GAME_ID_LENGTH);
    request.doFloat(version);
    request.doUString(playerName, MAX_PLAYER_NAME_LENGTH);
    connection->sendRaw(request, server);
}

// The whole message is copied before the base class works through it, so messages also holds those
// whose handling is cut short.
void TestClient::processPacket(Packet& message) {
    messages.emplace_back(message.data(), message.data() + message.getLength());
    NetRole::processPacket(message);
}

// The clock sources go in before the engine is built, so that it starts on the injected time.
// postReplicateLog is shared by the tests of the program and would otherwise still hold the UIDs
// of an earlier one.
ReplicationTest::ReplicationTest() {
    platform::setCounterSource([this] { return counter; }, COUNTER_FREQUENCY);
    platform::setMillisecondSource([this] { return milliseconds; });
    RuntimeClassManager::getInstance().sortClasses();
    postReplicateLog.clear();
    seedRandomGenerator(RANDOM_SEED);
    HeadlessStartup startup;
    startup.logPath = folder.wideFile("test.log");
    engine = std::make_unique<HeadlessRyx>(startup);
    (*engine)->pResourceManager->addResource(&snowflake, u"snowflake");
}

// The current role is cleared first, since it may point to a role the test has already destroyed.
// The engine goes while the clock sources still work; they are removed last because their lambdas
// read members of this fixture.
ReplicationTest::~ReplicationTest() {
    ReplicationRole::setCurrent(nullptr);
    engine.reset();
    platform::setCounterSource(nullptr, 0);
    platform::setMillisecondSource(nullptr);
}

// Adding 0.5 rounds to the nearest tick: 0.02 s moves the counter by 20000 and the milliseconds by
// 20. The two are rounded separately, so 0.0004 s gives 400 ticks but no millisecond.
void ReplicationTest::advance(double seconds) {
    counter += static_cast<int64_t>(seconds * COUNTER_FREQUENCY + 0.5);
    milliseconds += static_cast<uint32_t>(seconds * 1000 + 0.5);
}

void ReplicationTest::endFrame(double seconds) {
    advance(seconds);
    (*engine)->timer.period = 0;
    (*engine)->timer.wait();
}

std::string ReplicationTest::logText() const { return readWholeFile(folder.file("test.log")); }

std::unique_ptr<TestServer> ReplicationTest::makeServer() const { return std::make_unique<TestServer>(); }

// Walks depth first, an object's own line before those of its children, so two trees give equal
// text only if order and nesting agree too. An item with UID 5 one level down starts with "
// zzTestItem 5:". The object must not be null.
std::string describeTree(RyxBase* object, int depth) {
    std::string text(static_cast<size_t>(depth) * 2, ' ');
    text += wideToUtf8(object->getClass()->name) + " " + std::to_string(object->objectUID) + ":";
    const auto list = object->buildPropertyList();
    for (BasicLink* node = list->firstChild; node; node = node->next) {
        text += " " + wideToUtf8(static_cast<Property*>(node)->describe());
    }
    text += "\n";
    for (BasicLink* child = object->firstChild; child; child = child->next) {
        text += describeTree(static_cast<RyxBase*>(child), depth + 1);
    }
    return text;
}

// The copy takes over the flags of the written packet, so it is read as the same kind of data.
// Tests pass false for levels and true for messages that come from a peer.
std::unique_ptr<Packet> readable(const Packet& written, bool bChecked) {
    const int length = written.getLength();
    auto packet = std::make_unique<Packet>(written.flags, length);
    packet->loadReceived(written.data(), length, bChecked);
    return packet;
}
