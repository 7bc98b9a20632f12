// How the export plug-ins treat names, existing files and failures.

#include "modules/media/exporter.h"
#include "support/file_size_limit.h"
#include "support/home.h"
#include "support/media.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

struct Format {
    const char* plugin;
    std::string extension;
};

// The fixture makes a directory of its own for the exports, so that links and pipes which a test
// puts beside it do not show up in written().
class ExportFile : public testing::TestWithParam<Format> {
protected:
    void SetUp() override { fs::create_directory("out"); }

    // Gives paths with "out/" in front, as target has it, so the two compare directly.
    static std::set<std::string> written()
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator("out"))
            names.insert(entry.path());
        return names;
    }

    const char* plugin = GetParam().plugin;
    const std::string target = "out/film" + GetParam().extension;
    const Bytes earlier{'o', 'l', 'd'};
};

std::string framesIn(const std::string& file)
{
    return probe(file, "v", "stream=nb_read_frames");
}

} // namespace

TEST_P(ExportFile, GetsItsExtensionUnlessThatNameIsTaken)
{
    // Returns the name that stands in the parameters after the run, since the plug-in writes back
    // there which name it settled on.
    const auto nameGiven = [&](const std::string& name, int frames) {
        Exporter exporter(plugin, name);
        EXPECT_EQ(exporter.run(frames), "");
        return std::string(exporter.params.outputFile);
    };
    // The order matters: the first export makes the name with the extension, so the second finds
    // it taken and keeps the bare name. The last name has an extension, and its "pipe:" and "%d"
    // must be taken as plain letters. The counts 2, 3 and 4 tell which export wrote which file.
    EXPECT_EQ(nameGiven("out/film", 2), target);
    EXPECT_EQ(nameGiven("out/film", 3), "out/film");
    EXPECT_EQ(nameGiven("out/pipe:%d.take", 4), "out/pipe:%d.take");
    EXPECT_EQ(framesIn(target), "2");
    EXPECT_EQ(framesIn("out/film"), "3");
    EXPECT_EQ(framesIn("out/pipe:%d.take"), "4");
    EXPECT_EQ(written().size(), 3u);
}

TEST_P(ExportFile, ReplacesTheOldOneOnlyAtTheEndAndPlaysIfCancelled)
{
    writeTestFile(target, earlier);
    constexpr auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(target, ownerOnly);
    // The link stands beside "out", so its relative target is found from there. Exporting through
    // it must replace the film and leave the link's own name alone.
    fs::create_symlink(target, "link.take");

    // An export without any frame is no error, and the old bytes read further down show that it
    // also leaves the earlier file as it was.
    EXPECT_EQ(Exporter(plugin, target).run(0), "");
    Exporter exporter(plugin, "link.take");
    // 1000 frames are announced and only 12 sent, which is what a cancelled export looks like to
    // the plug-in.
    ASSERT_TRUE(exporter.start(1000));
    exporter.encode(12);
    EXPECT_EQ(readFile(target), earlier);
    exporter.end();

    EXPECT_EQ(exporter.error(), "");
    EXPECT_EQ(framesIn(target), "12");
    EXPECT_EQ(fs::status(target).permissions(), ownerOnly);
    // No helper file may be left beside the film.
    EXPECT_EQ(written(), std::set{target});
}

TEST_P(ExportFile, OnAFullDiskIsAFailureThatHarmsNothing)
{
    writeTestFile(target, earlier);
    // The short film fails only as it is closed, the long one on the way.
    for (const int frames : {2, 400}) {
        Exporter exporter(plugin, target);
        // Noise hardly compresses, so even two frames outgrow the limit.
        exporter.paint = [random = std::minstd_rand()](int, int, int) mutable {
            return SQColor{std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random())};
        };
        // The limit lives for one pass of the loop, so the export after the loop runs without it
        // and shows that the plug-in still works after failures.
        const FileSizeLimit limit(2000);
        EXPECT_EQ(exporter.run(frames), "The file could not be written: File too large");
        EXPECT_EQ(readFile(target), earlier);
        EXPECT_EQ(written(), std::set{target});
    }
    EXPECT_EQ(Exporter(plugin, target).run(1), "");
}

TEST_P(ExportFile, ThatCannotBeMadeIsRefusedWithAReason)
{
    // Spoils parameters that the constructor has filled with good values, so one thing is wrong at
    // a time. The refusal must come from start(), before any frame is sent.
    const auto expectRefusal = [&](const std::string& name, auto spoil) {
        Exporter exporter(plugin, name);
        spoil(exporter.params);
        EXPECT_FALSE(exporter.start()) << name;
        EXPECT_NE(exporter.error(), "") << name;
    };
    // Without a reader, opening a pipe for writing would block, so the plug-in has to refuse it
    // beforehand.
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    for (const char* name : {"", "out", "out/", "out/missing/film.take", "pipe"})
        expectRefusal(name, [](SQExportParams&) {});
    expectRefusal(target, [](SQExportParams& params) { params.outputWidth = -4; });
    expectRefusal(target, [](SQExportParams& params) { params.outputFrameRate = std::nan(""); });
    expectRefusal(target, [](SQExportParams& params) { params.channels = 0; });
    EXPECT_TRUE(written().empty());
}

// The dot is cut off because a test name may hold only letters, digits and underscores: ".mp4"
// becomes "mp4".
INSTANTIATE_TEST_SUITE_P(Export, ExportFile,
                         testing::Values(Format{mp4Plugin, ".mp4"}, Format{matroskaPlugin, ".mkv"},
                                         Format{gifPlugin, ".gif"}),
                         [](const auto& test) { return test.param.extension.substr(1); });
