/*
 * Checks the table that links resources with their names, in both directions. Plain RyxBase
 * objects serve as resources, registered with the manager of a headless engine. Names are unique,
 * and a failed lookup is either a null result or a fatal error, depending on what the caller asks
 * for.
 */
#include "core/ErrorManager.h"
#include "core/HeadlessRyx.h"
#include "io/ResourceManager.h"
#include "object/RyxBase.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourceManager, RegistersAndFindsByNameAndBack) {
    HeadlessRyx engine;
    ResourceManager& resources = *engine->pResourceManager;
    RyxBase texture;
    RyxBase frame;
    RyxBase stranger;
    resources.addResource(&texture, u"santa");
    resources.addResource(&frame, u"santa:0");
    // The first argument says whether the resource is required: with true a missing name is fatal,
    // with false the result is null.
    EXPECT_EQ(resources.find(true, u"santa"), &texture);
    EXPECT_EQ(resources.find(false, u"santa:0"), &frame);
    EXPECT_EQ(resources.find(false, u""), nullptr);
    EXPECT_EQ(resources.getName(&frame), u"santa:0");
    // An object that was not registered gives an empty name and no error.
    EXPECT_EQ(resources.getName(&stranger), u"");
    EXPECT_EQ(resources.count, 2);
}

TEST(ResourceManager, MissingOrDoubleNamesAreFatal) {
    HeadlessRyx engine;
    ResourceManager& resources = *engine->pResourceManager;
    ScopedFatalErrorCatcher catcher;
    RyxBase texture;
    resources.addResource(&texture, u"santa");
    try {
        // Refused even though the name already belongs to the same object.
        resources.addResource(&texture, u"santa");
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_NE(e.message.find(u"Statement: map.find(key) == map.end()"), std::u16string::npos);
    }
    try {
        resources.find(true, u"");
        FAIL();
    } catch (const FatalError& e) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(e.message.rfind(u"Error: Could not find resource ''.\n Function: ResourceManager::find()", 0), 0u);
    }
}

}  // namespace
