/*
 * Takes an exporter through configuration, start, encoding and end, once with a plug-in that can
 * explain a failure and once with one that cannot. The spy's notes confirm that every call reached
 * the plug-in in that order, the refused start included.
 */
#include "plugins/export_module.h"
#include "plugins/module_factory.h"
#include "spy_support.h"

#include <gtest/gtest.h>

namespace {

TEST(ExportModule, RunsAnExportAndTellsWhyItFailed)
{
    const struct {
        const char* file;
        std::optional<std::string> error;
    } cases[] = {{"exports/ExpSpy.dll", "Disk full"}, {"exports/ExpSpyNoError.dll", {}}};
    for (const auto& [file, error] : cases) {
        const Spy spy(file);
        // The factory makes no module for an exporter, so the module is built directly.
        EXPECT_FALSE(createModule(file, ModuleType::exporter));
        SQExportModule module(file);
        ASSERT_TRUE(module.initialize());

        SQExportParams params{};
        module.exportConfig(nullptr, params);
        EXPECT_EQ(params.pluginArea[0], 42);
        EXPECT_FALSE(module.exportStart(params, 1));
        params.outputFile[0] = 'x';
        EXPECT_TRUE(module.exportStart(params, 2));

        SQImageBuffer image(4, 1);
        pixel(image, 0) = 5;
        module.exportEncode(image, Bytes{1, 2, 3});
        EXPECT_FALSE(module.exportError());
        // Empty sound reaches the plug-in as a length of -1. This call fails, and only now is
        // there an error text, or none if the plug-in offers no way to ask.
        module.exportEncode(image, {});
        EXPECT_EQ(module.exportError(), error);
        module.exportEnd();
        EXPECT_EQ(spy.notes(), "config; start 1; start 2; encode 5 3; encode 5 -1; end");
    }
}

} // namespace
