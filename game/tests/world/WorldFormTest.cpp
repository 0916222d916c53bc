/*
 * Compares the bytes an object writes through netSerialize with bytes put together by hand, so a
 * field that is moved, added, dropped or resized in the level form makes a test fail. The helpers
 * nest as the classes do: zynObject begins with editorObject, that with renderable, and that with
 * ryxBase, so base fields come first. Each test passes expectForm a lambda that writes the
 * object's own fields; expectForm then appends the closing part and compares. Several expected
 * values are read back from the object, which checks their place in the form and not their value.
 */
#include "support/WorldTest.h"

#include "audio/Sound.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/ContextBlender.h"
#include "level/GameController.h"
#include "level/MyRootObject.h"
#include "net/Packet.h"
#include "object/ChildIterator.h"
#include "object/RuntimeClassManager.h"
#include "render/Quad.h"
#include "util/StringUtils.h"
#include "world/Area.h"
#include "world/EditorProxy.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/HullVertex.h"
#include "world/Terrain.h"
#include "world/TerrainDeco.h"

#include <functional>
#include <vector>

// The level-file form of one object of each class, assembled here field by field from the classes'
// property lists with the packet's own primitives, against what the object writes.

namespace {

class WorldFormTest : public WorldTest {
  protected:
    static std::vector<uint8_t> bytesOf(const Packet& packet) {
        return {packet.data(), packet.data() + packet.getLength()};
    }

    // Uses the same packet mode and arguments as the expected packet in expectForm; the two must
    // match for the bytes to be comparable.
    static std::vector<uint8_t> written(RyxBase& object) {
        Packet packet(Packet::LEVEL_FILE, -1);
        object.netSerialize(packet);
        return bytesOf(packet);
    }

    // "StateBase": the state and its age (objectUID, stateLeft and stateGoto are not written).
    static void ryxBase(Packet& p, const RyxBase& object) {
        // The packet gets a local copy, so the object is not changed while its expected form is
        // being built.
        int32_t state = object.state;
        p.doInt(state);
        float age = static_cast<float>(object.timeInState);
        p.doFloat16(age);
    }

    // With bZ false the z component is left out altogether, not written as zero. The strip's
    // two-component fields use this.
    static void vector(Packet& p, V3 v, bool bZ = true) {
        p.doFloat(v.x);
        p.doFloat(v.y);
        if (bZ) {
            p.doFloat(v.z);
        }
    }

    static void pointer(Packet& p, RyxBase* object) { p.doPointer2(object); }

    // Skins, sounds and reference quads go through this call, while links between level objects go
    // through pointer. A null resource is still written, as the strip's form shows.
    static void resource(Packet& p, RyxBase* object) { p.doResourcePointer2(object); }

    static void flag(Packet& p, bool value) {
        uint8_t bit = value ? 1 : 0;
        p.doBit(bit, 0);
    }

    static void integer(Packet& p, int32_t value) { p.doInt(value); }

    static void real(Packet& p, float value) { p.doFloat(value); }

    static void renderable(Packet& p, Renderable& r) {
        ryxBase(p, r);
        real(p, r.collisionSensitivity);
        vector(p, r.position);
        vector(p, r.rotation);
        vector(p, r.scale);
        uint32_t colour = r.color;
        p.doDWORD(colour);
        // A skin the object owns leaves no trace in the form, not even a null, so the fields that
        // follow move up.
        if (!r.bOwnsSkin) {
            resource(p, r.pSkin);
        }
    }

    // EditorObject's list: "construct" has no arguments.
    static void editorObject(Packet& p, EditorObject& o) {
        renderable(p, o);
        pointer(p, o.getProxy());
        flag(p, o.bUndeletable);
        flag(p, o.bUnduplicatable);
    }

    // ZynObject's list: "createHull" and "deleteHull" have no arguments.
    static void zynObject(Packet& p, ZynObject& o) {
        editorObject(p, o);
        pointer(p, o.pHull);
        resource(p, o.pAmbientSound);
        real(p, o.minAmbientRadius);
        real(p, o.maxAmbientRadius);
        integer(p, o.material);
    }

    // The marker and the child list.
    static void end(Packet& p, RyxBase& object) {
        // The closing part is the marker, a flag for having children, then the children and a null
        // that ends them. Two children give marker, 1, child, child, null; no children give
        // marker, 0 and no null.
        uint32_t marker = RyxBase::OBJECT_MARKER;
        p.doDWORD(marker);
        flag(p, object.firstChild != nullptr);
        if (!object.firstChild) {
            return;
        }
        for (ChildIterator it(&object, 0); !it.bDone; it.next()) {
            pointer(p, static_cast<RyxBase*>(it.current));
        }
        pointer(p, nullptr);
    }

    // The assemble callback must stop after the object's own fields, since the closing part is
    // added here. The class name in the message tells which of a test's several objects failed.
    void expectForm(RyxBase& object, const std::function<void(Packet&)>& assemble) const {
        Packet expected(Packet::LEVEL_FILE, -1);
        assemble(expected);
        end(expected, object);
        EXPECT_EQ(written(object), bytesOf(expected)) << wideToUtf8(object.getClass()->name);
    }

    WorldStage stage;
};

TEST_F(WorldFormTest, LevelObjectsAndProxies) {
    ZynObject* object = stage.addObject({1.5f, -2, 3});
    object->createHull();
    object->material = 3;
    object->bUnduplicatable = true;
    object->color = 0x80ff0000;
    expectForm(*object, [&](Packet& p) { zynObject(p, *object); });
    EditorProxy* proxy = object->getProxy();
    // A proxy writes the base state and a link back to its object, with none of the renderable
    // fields. The object's own form holds the link the other way.
    expectForm(*proxy, [&](Packet& p) {
        ryxBase(p, *proxy);
        pointer(p, object);
    });
    auto* plain = new EditorObject;
    stage.server->registerObject(plain, 0);
    plain->construct();
    plain->pSkin = FIND_RESOURCE(Skin, u"editor_icons:0");
    expectForm(*plain, [&](Packet& p) { editorObject(p, *plain); });
    // The list gets the object only after its form has been compared.
    stage.controller()->objectList->addChild(plain);
}

TEST_F(WorldFormTest, HullsWriteTheirListsInPlace) {
    ZynObject* object = stage.addObject({0, 0, 0});
    object->createHull();
    Hull* hull = object->pHull;
    // Two points make an open chain with a single segment between them, so vertex 1 and segment 0
    // are the last of their kind.
    hull->addHullPoint(1, 2, 0, true);
    hull->addHullPoint(4, 6, 0, true);
    hull->hullType = Hull::TYPE_CONTACT;
    expectForm(*hull, [&](Packet& p) {
        ryxBase(p, *hull);
        real(p, hull->boundingRadius);
        flag(p, false);
        pointer(p, object);
        integer(p, 1);
        flag(p, false);
        // Both lists are members of the hull and not separate objects, so each is written whole at
        // this point, with its own state, marker and children. The controller's lists, in
        // contrast, are written as pointers.
        for (RyxBase* list : {&hull->vertices, &hull->segments}) {
            ryxBase(p, *list);
            end(p, *list);
        }
    });
    HullVertex* vertex = hull->getVertex(1);
    expectForm(*vertex, [&](Packet& p) {
        ryxBase(p, *vertex);
        vector(p, {4, 6, 0});
    });
    HullSegment* segment = hull->getSegment(0);
    expectForm(*segment, [&](Packet& p) {
        ryxBase(p, *segment);
        pointer(p, hull->getVertex(0));
        pointer(p, vertex);
        pointer(p, hull);
        pointer(p, nullptr);
        pointer(p, nullptr);
        // From (1, 2) to (4, 6) the difference is (3, 4) and the length is 5. The direction is (3,
        // 4) / 5 = (0.6, 0.8), and the normal is that direction turned a quarter turn to the left:
        // (-0.8, 0.6).
        vector(p, {3, 4, 0});
        vector(p, {0.6f, 0.8f, 0});
        vector(p, {-0.8f, 0.6f, 0});
        real(p, 5);
        real(p, 0);
        real(p, 5);
        // Both directions are taken from the segment itself, so only their position in the form is
        // checked.
        real(p, segment->alongDirection);
        real(p, segment->normalDirection);
        integer(p, 0);
        integer(p, 0);
    });
}

TEST_F(WorldFormTest, AreasTerrainsAndStrips) {
    Area* area = stage.addArea({0, 10, 0}, false, 5);
    expectForm(*area, [&](Packet& p) {
        zynObject(p, *area);
        // The flag and the number are the last two arguments given to addArea.
        flag(p, false);
        integer(p, 5);
    });
    Terrain* terrain = stage.addTerrain(2, 10, {0, 0, 0});
    expectForm(*terrain, [&](Packet& p) {
        zynObject(p, *terrain);
        integer(p, 2);
        integer(p, 10);
        // The three tables follow one another in full: all heights, then all normals, then all
        // headings. Within a table both entries of a row come before the next row. Two columns
        // give four heights, four normals of three floats each, and four headings.
        for (int r = 0; r < 2; ++r) {
            real(p, terrain->heights[r][0]);
            real(p, terrain->heights[r][1]);
        }
        for (int r = 0; r < 2; ++r) {
            vector(p, terrain->normals[r][0]);
            vector(p, terrain->normals[r][1]);
        }
        for (int r = 0; r < 2; ++r) {
            real(p, terrain->headings[r][0]);
            real(p, terrain->headings[r][1]);
        }
        real(p, 10);
        real(p, 700);
        integer(p, 0);
        integer(p, 0);
    });
    TerrainDeco* strip = stage.addStrip(terrain, u"terrain-dirt:0", 3, 0x21);
    // The z of 3 does not reach the form, which holds just the (1, 2) of this field.
    strip->skinNudge = {1, 2, 3};
    expectForm(*strip, [&](Packet& p) {
        zynObject(p, *strip);
        pointer(p, terrain);
        resource(p, strip->pSkinRefQuad);
        vector(p, {1, 2, 0}, false);
        vector(p, {0, 0, 0}, false);
        vector(p, {1, 1, 0}, false);
        integer(p, 0x21);
        integer(p, strip->skinStartingSegment);
        integer(p, 3);
        pointer(p, nullptr);
        resource(p, nullptr);
        integer(p, 0);
        integer(p, 0);
    });
}

TEST_F(WorldFormTest, ControllerAndRoot) {
    GameController* GC = stage.controller();
    // Values that can be recognised in the form below: 7 and 2 come back as two of its integers.
    GC->presentsNeeded = 7;
    GC->season = 2;
    expectForm(*GC, [&](Packet& p) {
        ryxBase(p, *GC);
        pointer(p, nullptr);
        pointer(p, GC->contextGame);
        pointer(p, nullptr);
        // The lists are written in this fixed order, each as a pointer. Swapping two of them would
        // file the objects of a saved level under the wrong list.
        for (RyxBase* list : {GC->bgList, GC->bgEffectsList, GC->secretList, GC->dangerAreaList,
                              GC->objectList, GC->sweetList, GC->presentList, GC->santaList, GC->sleighList,
                              GC->homeList, GC->explodableList, GC->hullList, GC->proxyList, GC->ghostList,
                              GC->fgEffectsList, GC->weatherList, GC->speechBubbleList}) {
            pointer(p, list);
        }
        pointer(p, nullptr);
        real(p, -4000);
        real(p, 4800);
        real(p, 4000);
        real(p, 0);
        integer(p, 7);
        flag(p, false);
        real(p, 60);
        integer(p, 2);
        real(p, 0);
    });
    EXPECT_EQ(GC->contextGame->getClass()->name, u"ContextBlender");
    // The class name is an underscore followed by the hexadecimal digits of an id, the same one
    // that FactoriesMakeEachClass looks up.
    EXPECT_EQ(stage.root->getClass()->name, u"_a0bbd901");
}

TEST_F(WorldFormTest, FactoriesMakeEachClass) {
    const uint32_t ids[] = {0x31f2d51e, 0x159b2aa2, 0x1169646a, 0x00297b55, 0x552fb633, 0x136ce148,
                            0xa6bad06a, 0x36040e15, 0x96fe1530, 0xa0bbd901, 0xff6c9f1e, 0x7ebfa6c1};
    for (uint32_t id : ids) {
        const RuntimeClass* record = RuntimeClassManager::getInstance().findById(id);
        ASSERT_NE(record, nullptr) << std::hex << id;
        ASSERT_NE(record->factory, nullptr) << std::hex << id;
        // The factory returns a plain pointer, which the test owns and deletes through BasicLink.
        std::unique_ptr<BasicLink> object(record->factory());
        // Compares record addresses: the new object must report the very record it was made from,
        // not one that merely looks equal.
        EXPECT_EQ(object->getClass(), record);
    }
}

} // namespace
