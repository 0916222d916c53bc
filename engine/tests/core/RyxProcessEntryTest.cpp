/*
 * Checks two dumps through the log file they write: the process tree and the system information.
 * Each test runs a headless engine with its own log path in an inner scope and reads the file once
 * the engine is gone.
 */
#include "core/HeadlessRyx.h"
#include "core/Logger.h"
#include "core/RyxProcessEntry.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(RyxProcessEntry, TreeFromProcessListAndIndentedDump) {
    TemporaryFolder folder;
    HeadlessStartup startup;
    startup.logPath = folder.wideFile("dump.log");
    {
        HeadlessRyx engine(startup);
        // "child" is listed before its parent; "orphan"'s parent is not running.
        const std::vector<platform::ProcessInfo> processes = {
            {10, 1, "child"}, {1, 0, "init"}, {20, 99, "orphan"}, {11, 1, "second"}, {12, 10, "grandchild"},
        };
        // Links go by process id and not by list order. A process whose parent is not in the list,
        // as with "orphan" (parent 99) and "init" (parent 0), hangs directly under the nameless
        // root.
        auto root = RyxProcessEntry::buildTree(processes);
        // The indentation starts empty and grows by one column per level; a "|" is drawn where
        // more siblings follow, as before "grandchild".
        root->dump(u"");
    }
    const std::string log = readWholeFile(folder.file("dump.log"));
    const char* expected[] = {
        "RyxProcessEntry::dump(): |_ \r\n",
        "RyxProcessEntry::dump():   |_ init\r\n",
        "RyxProcessEntry::dump():   | |_ child\r\n",
        "RyxProcessEntry::dump():   | | |_ grandchild\r\n",
        "RyxProcessEntry::dump():   | |_ second\r\n",
        "RyxProcessEntry::dump():   |_ orphan\r\n",
    };
    size_t position = 0;
    for (const char* line : expected) {
        // Each search starts at the previous match, so the lines must also appear in this order.
        // "second" after "grandchild" shows that a subtree is finished before the next sibling.
        position = log.find(line, position);
        ASSERT_NE(position, std::string::npos) << line;
    }
}

TEST(Ryx, SystemInfoDumpWritesItsSections) {
    TemporaryFolder folder;
    HeadlessStartup startup;
    startup.logPath = folder.wideFile("dump.log");
    {
        HeadlessRyx engine(startup);
        engine->dumpSystemInfo();
        EXPECT_EQ(engine->osName, u"Linux");
    }
    const std::string log = readWholeFile(folder.file("dump.log"));
    for (const char* text : {"Ryx::dumpSystemInfo(): Operating system version : Linux\r\n",
                             "Ryx::dumpSystemInfo(): Memory information:\r\n", "Ryx::dumpSystemInfo(): dwTotalPhys: ",
                             "Ryx::dumpSystemInfo(): Process tree:\r\n"}) {
        // Sections are looked for independently, because the values between them depend on the
        // machine.
        EXPECT_NE(log.find(text), std::string::npos) << text;
    }
}

}  // namespace
