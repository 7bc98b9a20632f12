/*
 * Runs whole export jobs over a video whose frames can be told apart, and checks what reaches the
 * plug-in, the caller's parameter block and the file on disk. A test sets fields of params and
 * plugin, then calls run(), which blocks until the job's final callback. After that it reads the
 * plug-in's records and the progress reports. Settings carry over between runs within a test, so a
 * second run changes only what has to differ.
 */
#include "output/export_job.h"

#include "core/record_bytes.h"
#include "output_fixture.h"
#include "platform/paths.h"
#include "plugins/export_module.h"
#include "support/file_size_limit.h"
#include "support/media.h"

#include <future>

namespace {

using Pass = SQExportProgress::Pass;

class ExportJob : public OutputTest {
protected:
    ExportJob() { timeline.addVideo(0, makeNumberedVideo("numbers.mkv"), 0); }

    // The failure, or "done".
    std::string run(int firstFrame, int lastFrame, const std::string& library = "ExpScripted.dll")
    {
        // The default library is the scripted plug-in, which the plugin member steers and records.
        // The tests that read back real files name another one, which writes to params.outputFile.
        SQExportModule module("exports\\" + library);
        EXPECT_TRUE(module.initialize());
        // Declared before the job, whose callbacks refer to it, so that the job is destroyed
        // first.
        std::promise<std::string> result;
        SQExportJob job(timeline.videoPane, timeline.audioPane, module, params,
                        {timeline.time(firstFrame), timeline.time(lastFrame)});
        reports.clear();
        job.start({[&](const SQExportProgress& progress, const SQImage&) {
                       reports.push_back(progress);
                       // Equality makes this fire once in a run, and never for 0, since the first
                       // report already brings the size to 1.
                       if (reports.size() == cancelsAfterReports)
                           job.cancel();
                   },
                   [&](const std::optional<QString>& failure) {
                       result.set_value(failure.value_or("done").toStdString());
                   }});
        return result.get_future().get();
    }

    SQColor paletteColor(int index) const
    {
        return {params.palette[index].red, params.palette[index].green, params.palette[index].blue};
    }

    std::vector<SQExportProgress> reports;
    std::size_t cancelsAfterReports = 0;
};

} // namespace

TEST_F(ExportJob, CountsEncodedFramesFromOneAndHandsOverSoundOnlyWhenItIsOn)
{
    ASSERT_EQ(run(10, 13), "done");
    EXPECT_EQ(plugin.announcedFrames, 3);
    // The last of the three frames shows the range's end, so 12 is passed over.
    EXPECT_EQ(plugin.frameNumbers(), (std::vector{10, 11, 13}));
    // One picture lasts 44100 / 30 = 1470 sample frames, which at 4 bytes each make 5880 bytes.
    EXPECT_EQ(plugin.frames[0].audioBytes, 44100 / 30 * 4);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports.front().counter, 1);
    EXPECT_EQ(reports.back().counter, 3);

    params.audioEnabled = 0;
    ASSERT_EQ(run(10, 13), "done");
    EXPECT_EQ(plugin.frames[0].audioBytes, std::nullopt);
}

TEST_F(ExportJob, StartsAndEndsThePluginForAnEmptyRange)
{
    EXPECT_EQ(run(5, 5), "done");
    EXPECT_EQ(plugin.announcedFrames, 0);
    EXPECT_TRUE(plugin.frames.empty());
    EXPECT_EQ(plugin.ends, 1);
}

TEST_F(ExportJob, ComposesAtTheBlocksSizeAndLeavesBlockAndPaneAsTheyWere)
{
    params.outputWidth = 200;
    params.outputHeight = 100;
    // The right and bottom edges lie beyond the 200 x 100 output, so the crop is cut to columns
    // 150 to 199 and rows 70 to 99, which is 50 x 30.
    params.cropLeft = 150;
    params.cropTop = 70;
    params.cropRight = 900;
    params.cropBottom = 900;
    ASSERT_EQ(run(0, 2), "done");

    EXPECT_EQ(int{plugin.paramsAtStart.outputWidth}, 50);
    EXPECT_EQ(int{plugin.paramsAtStart.outputHeight}, 30);
    // The picture handed over is 52 wide although the block says 50, because rows are padded.
    EXPECT_EQ(plugin.frames[1].size, QSize(52, 30));
    EXPECT_EQ(plugin.frames[1].firstPixel, (SQColor{2, 0, 0}));
    EXPECT_EQ(int{params.outputWidth}, 200);
    EXPECT_EQ(timeline.videoPane.composeFrame(timeline.time(0)).width, 64u);
}

TEST_F(ExportJob, StopsAtAFailureAndEndsThePluginOnceIfItHadStarted)
{
    // A start that is refused gets no end call, with or without a reason of its own, but one that
    // fails without refusing does. Frames count from 0, so "frame 2" leaves three records, the
    // failing one included.
    const struct {
        std::string failsAt;
        bool refuses;
        std::size_t frames;
        int ends;
        std::string reason;
    } cases[] = {{"", true, 0, 0, "did not accept"}, {"start", true, 0, 0, "on fire"},
                 {"start", false, 0, 1, "on fire"},  {"frame 2", false, 3, 1, "on fire"},
                 {"end", false, 10, 1, "on fire"},   {"", false, 10, 1, "done"}};
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.failsAt + " / " + expected.reason);
        plugin.failsAt = expected.failsAt;
        plugin.refusesStart = expected.refuses;
        plugin.ends = 0;
        EXPECT_NE(run(0, 10).find(expected.reason), std::string::npos);
        EXPECT_EQ(plugin.frames.size(), expected.frames);
        EXPECT_EQ(plugin.ends, expected.ends);
    }
}

TEST_F(ExportJob, FillsTheFixedPalettesOnlyForAPluginThatAsks)
{
    params.paletteRequest = 1; // left by another plug-in
    ASSERT_EQ(run(0, 1), "done");
    EXPECT_EQ(paletteColor(255), Colors::black);

    plugin.wantsPalette = true;
    ASSERT_EQ(run(0, 1), "done");
    EXPECT_EQ(paletteColor(255), Colors::white);
    EXPECT_EQ(paletteColor(0b000'111'00), (SQColor{0, 255, 0}));
    // The index holds three bits of red, three of green and two of blue, each scaled to 255: 3 *
    // 255 / 7 = 109, 5 * 255 / 7 = 182 and 2 * 255 / 3 = 170.
    EXPECT_EQ(paletteColor(0b011'101'10), (SQColor{109, 182, 170}));

    params.paletteMode = SQ_PALETTE_GREY;
    ASSERT_EQ(run(0, 1), "done");
    EXPECT_EQ(paletteColor(77), (SQColor{77, 77, 77}));
}

TEST_F(ExportJob, OptimisesThePaletteOverAllFramesOrThoseBeforeACancel)
{
    plugin.wantsPalette = true;
    params.paletteMode = SQ_PALETTE_OPTIMISED;
    params.cropRight = 9; // its rows are padded with white
    ASSERT_EQ(run(0, 30), "done");
    ASSERT_EQ(reports.size(), 60u);
    EXPECT_EQ(reports[29].pass, Pass::collectingColors);
    // Reds of 0 to 30 fall into steps of 8, giving 0, 8, 16 and 24. The white padding would be a
    // fifth colour, so it is not counted.
    EXPECT_EQ(reports[29].counter, 4);
    EXPECT_EQ(reports[30].pass, Pass::encoding);
    EXPECT_EQ(plugin.frameNumbers(), countThen(0, 29, 30));
    EXPECT_EQ(paletteColor(3), (SQColor{24, 0, 0}));

    // Stops the job within the first pass, after frames 0 to 9. Their reds give only 0 and 8, so
    // entry 3 stays black and no frame is encoded.
    cancelsAfterReports = 10;
    plugin.ends = 0;
    ASSERT_EQ(run(0, 30), "done");
    EXPECT_EQ(paletteColor(1), (SQColor{8, 0, 0}));
    EXPECT_EQ(paletteColor(3), Colors::black);
    EXPECT_TRUE(plugin.frames.empty());
    EXPECT_EQ(plugin.ends, 1);
}

TEST_F(ExportJob, LeavesAPlayableFileWhenCancelled)
{
    // Holds for both runs below, as run() clears the reports it is compared with.
    cancelsAfterReports = 7;
    ASSERT_TRUE(setFieldText(params.outputFile, "cut.mkv"));
    ASSERT_EQ(run(0, 50, "ExpFfv1.dll"), "done");
    EXPECT_EQ(frameNumbersIn("cut.mkv", {64, 40}), countThen(0, 6, 6));

    ASSERT_TRUE(setFieldText(params.outputFile, "cut.mp4"));
    ASSERT_EQ(run(0, 50, "ExpAvc.dll"), "done");
    EXPECT_EQ(frameNumbersIn("cut.mp4", {64, 40}).size(), 7u);
    EXPECT_GE(decodeSamples("cut.mp4").size(), 7u * 1470 * 2);
}

TEST_F(ExportJob, KeepsTheFileItWouldReplaceWhenTheDiskFills)
{
    writeTestFile("film.mkv", "the earlier film");
    ASSERT_TRUE(setFieldText(params.outputFile, "film.mkv"));
    {
        const FileSizeLimit fullDisk(20'000);
        EXPECT_NE(run(0, 50, "ExpFfv1.dll").find("File too large"), std::string::npos);
    }
    const std::string_view earlier = "the earlier film";
    EXPECT_EQ(readFile("film.mkv"), Bytes(earlier.begin(), earlier.end()));
    // A single match means that no partial output is left beside the earlier film.
    EXPECT_EQ(searchFolder(".", "film*").size(), 1u);
}
