/*
 * Puts spy libraries, links and junk files into the plug-in folders under the current directory
 * and checks what the scan, the finder and the module classes make of them. The lists of the last
 * scan decide which import modules can bind, so the order of adding files and scanning matters.
 * The folders on disk are shared by the tests, so a test that expects an exact list empties them
 * first.
 */
#include "plugins/export_module.h"
#include "plugins/import_module.h"
#include "plugins/module_factory.h"
#include "plugins/plugin_scan.h"
#include "spy_support.h"
#include "support/home.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// Turns an entry into one string, such as "exports\ExpSpy.dll 1", so that a single comparison
// covers order, path and number.
Names describe(const SQModuleList& list)
{
    Names lines;
    for (const auto& [file, word] : list)
        lines.push_back(file + " " + std::to_string(word));
    return lines;
}

void removePluginFolders()
{
    for (const char* folder : {"imports", "exports", "vidtrans", "videofx", "vidpath"})
        fs::remove_all(folder);
}

TEST(PluginScan, ListsGoodLibrariesInOrderAndPassesOverBrokenOnes)
{
    removePluginFolders();
    for (const char* file :
         {"exports/ExpSpy.dll", "exports/ExpSpyNoEnd.dll", "imports/ImpSpyGenerator.dll",
          "imports/ImpSpy.dll", "imports/ImpSpyNoFrames.dll", "imports/ImpSpyNoModule.dll",
          "videofx/vfxSpyBare.dll", "videofx/vfxSpy.dll", "videofx/vfxSpyNoInfo.dll",
          "vidpath/vptSpy.dll", "vidpath/vptSpyNoReset.dll", "vidtrans/trnSpy.dll",
          "vidtrans/trnSpyNoReset.dll"})
        addTestPlugin(file);
    fs::create_directory("vidtrans/trnFolder.dll");
    writeTestFile("vidtrans/trnGarbage.dll", "no library");
    // copy_symlink fails unless its source is a link, so this relies on addTestPlugin having made
    // one. velmoric.dll is a good transition library without the trn prefix, while trnEffect.dll
    // has the prefix but holds an effect. Neither may be listed.
    fs::copy_symlink("vidtrans/trnSpy.dll", "vidtrans/velmoric.dll");
    fs::copy_symlink("videofx/vfxSpy.dll", "vidtrans/trnEffect.dll");

    Names announced;
    const auto lists = scanPlugins([&](const std::string& name) { announced.push_back(name); });
    EXPECT_EQ(announced, (Names{"trnSpy", "ImpSpy", "ImpSpyGenerator", "ExpSpy", "vptSpy", "vfxSpy",
                                "vfxSpyBare"}));
    EXPECT_EQ(describe(lists.transitionList), Names{"vidtrans\\trnSpy.dll 8"});
    EXPECT_EQ(describe(lists.importExportList),
              (Names{"imports\\ImpSpy.dll 0", "imports\\ImpSpyGenerator.dll 0",
                     "exports\\ExpSpy.dll 1"}));
    EXPECT_EQ(describe(lists.pathList), Names{"vidpath\\vptSpy.dll 2"});
    EXPECT_EQ(describe(lists.effectList),
              (Names{"videofx\\vfxSpy.dll 2", "videofx\\vfxSpyBare.dll 2"}));

    const auto importers = mediaImporters(lists.importExportList);
    ASSERT_EQ(importers.size(), 1u);
    EXPECT_EQ(importers[0].name, "ImpSpy");
}

TEST(PluginScan, ImportModulesBindOnlyWhatTheLastScanListed)
{
    addTestPlugin("imports/ImpSpyNoModule.dll");
    scanPlugins();
    // This library arrives after the scan, so bind has to refuse it although the file is there.
    addTestPlugin("imports/ImpSpy.dll");
    EXPECT_TRUE(SQImportModule("").bind());
    EXPECT_FALSE(SQImportModule("imports\\ImpSpy.dll").bind());
    EXPECT_FALSE(SQImportModule("imports\\ImpSpyNoModule.dll").bind());

    removePluginFolders();
    EXPECT_TRUE(scanPlugins().importExportList.empty());
    EXPECT_FALSE(SQImportModule("").bind());
}

TEST(PluginFinder, StartsAgainAfterTheLastEntry)
{
    removePluginFolders();
    for (const char* file : {"EXPORTS/expB.DLL", "EXPORTS/ExpA.dll", "EXPORTS/ExpA.txt"})
        writeTestFile(file, "");
    SQPluginFinder finder(PluginFamily::exports);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(finder.next(), "exports\\ExpA.dll");
        EXPECT_EQ(finder.next(), "exports\\expB.DLL");
        // The empty answer marks the end and also rewinds the finder, so the second round starts
        // at ExpA.dll again without a reset.
        EXPECT_FALSE(finder.next());
    }
}

TEST(PluginLibrary, CodeOutsideTheFamilysFolderAndPatternIsNeverLoaded)
{
    const Spy spy("videofx/vfxSpy.dll");
    // As names for an effect these fail by folder, prefix, extension, subfolder and another
    // family's folder, in that order. Their bytes are those of a good effect, so a refusal can
    // only come from the name or the place.
    const std::string strays[] = {"vfxStray.dll", "videofx/stray.dll", "videofx/vfxStray.so",
                                  "videofx/vfxSub/vfxStray.dll", "vidtrans/vfxStray.dll"};
    for (const std::string& stray : strays) {
        writeTestFile(stray, *readFile(spy.file));
        for (const std::string& name : {stray, absolutePath(stray), "videofx\\..\\" + stray}) {
            for (const ModuleType type :
                 {ModuleType::videoEffect, ModuleType::transition, ModuleType::motionPath})
                EXPECT_FALSE(createModule(name, type)) << name;
            EXPECT_FALSE(SQExportModule(name).initialize()) << name;
            EXPECT_FALSE(SQImportModule(name).bindUnlisted()) << name;
        }
        // With RTLD_NOLOAD, dlopen loads nothing and only finds a library that is already loaded,
        // so null shows that no attempt above left the stray in memory.
        EXPECT_FALSE(dlopen(absolutePath(stray).c_str(), RTLD_NOW | RTLD_NOLOAD)) << stray;
    }
    EXPECT_TRUE(createModule("VideoFX\\VFXSPY.dll", ModuleType::videoEffect));
}

} // namespace
