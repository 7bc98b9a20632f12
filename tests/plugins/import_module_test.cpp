/*
 * Tests import modules with three spy plug-ins: a full one, one without the optional entry points
 * and a generator. The spies write the requested time into the picture or sound and note each
 * call, so a result shows where it came from and an absent note shows that a cache answered. The
 * tests cover finding files, lengths, picture caches, settings, sound streams and use from several
 * threads. Modules of one plug-in share its library and the caches' memory, which is why many
 * tests use two or more clips.
 */
#include "core/globals.h"
#include "plugins/import_module.h"
#include "plugins/module_factory.h"
#include "plugins/picture_reader.h"
#include "plugins/plugin_scan.h"
#include "spy_support.h"
#include "support/home.h"
#include "support/media.h"

#include <QSize>
#include <gtest/gtest.h>

#include <thread>

namespace {

// A complete block for the spy: the given level, with radio and list at their defaults. A block of
// another size would be ignored by setSettings().
Bytes withLevel(int level)
{
    return words({SQ_ITEM_NUMBER, level, SQ_ITEM_RADIO, 0, SQ_ITEM_LIST, 1});
}

class ImportModule : public testing::Test {
protected:
    // The spies are members and so are constructed before this body runs, which lets the scan find
    // them.
    ImportModule() { scanPlugins(); }

    // Creates an empty file, as the spy does not need any content, and drops the notes made while
    // opening, so a test sees just the calls it causes itself.
    std::unique_ptr<SQImportModule> open(const std::string& file, const Spy& plugin)
    {
        writeTestFile(file, "");
        auto module = std::make_unique<SQImportModule>(plugin.file);
        EXPECT_TRUE(module->open(file) && module->initialize());
        plugin.forgetNotes();
        return module;
    }

    std::unique_ptr<SQImportModule> open(const std::string& file) { return open(file, spy); }

    // The background is painted before the module is asked, because it shows through where the
    // plug-in draws nothing and is part of what a cached picture depends on.
    static SQImageBuffer frame(SQModule& module, std::uint32_t ms, QSize size = {8, 4},
                               SQColor background = Colors::black)
    {
        SQImageBuffer image(size.width(), size.height());
        fillImage(image, background);
        SQScratch scratch;
        module.getFrame(ms, image, scratch);
        return image;
    }

    static Bytes sound(SQModule& module, int ms, int key, int durationMs = 40,
                       SQAudioFormat format = {8, 1, 8000})
    {
        // The time code counts in steps of 20 ms, so 140 ms becomes 7 at a rate of 50.
        const auto bytes = module.getAudio(SQTimecode(ms / 20, 50), key, durationMs, format.bits,
                                           format.channels, format.rate);
        // Copies the sound out, so that the result does not depend on the module's buffer.
        return {bytes.begin(), bytes.end()};
    }

    const Spy spy{"imports/ImpSpy.dll"};
    const Spy bare{"imports/ImpSpyBare.dll"};
    const Spy generator{"imports/ImpSpyGenerator.dll"};
};

TEST_F(ImportModule, OpensRendersAndClosesAFile)
{
    writeTestFile("takes/one.mov", "");
    // Backslashes and different capitals must still find the file and the plug-in.
    auto module = createModule("takes\\one.mov", ModuleType::importer, "IMPORTS\\impspy.dll");
    ASSERT_TRUE(module);
    EXPECT_EQ(module->name, "one.mov");
    EXPECT_TRUE(module->hasVideo && module->hasAudio && !module->onTransitionTrack);
    EXPECT_EQ(module->frameWidth(), 320);
    EXPECT_EQ(module->frameHeight(), 200);
    spy.forgetNotes();

    SQImageBuffer image(4, 1);
    SQScratch scratch;
    // 1:02:03 is 3723 seconds, and frame 12 of 25 adds 480 ms, hence the 3723480 noted below.
    module->getFrameAt(SQTimecode(1, 2, 3, 12, 25), image, scratch);
    EXPECT_EQ(scratch.size, 5000) << "the plug-in's own block";
    module.reset();
    EXPECT_EQ(spy.notes(), "frame 3723480; close");
}

TEST_F(ImportModule, LooksForAMissingFileInTheMediaLibrary)
{
    writeTestFile("Library/Audio/song.wav", "");
    const auto found = createModule("D:\\old\\song.wav", ModuleType::importer, spy.file);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->sourceFile, "library\\audio\\song.wav");

    // With the same name in both folders the video folder wins, as it is searched first.
    writeTestFile("Library/Video/song.wav", "");
    EXPECT_EQ(createModule("/old/song.wav", ModuleType::importer, spy.file)->sourceFile,
              "library\\video\\song.wav");

    spy.forgetNotes();
    EXPECT_FALSE(createModule("gone.wav", ModuleType::importer, spy.file));
    // The name as given is tried first, then the two library folders; when all three fail there is
    // no module.
    EXPECT_EQ(spy.notes(),
              "open gone.wav; open Library/Video/gone.wav; open Library/Audio/gone.wav");
}

TEST_F(ImportModule, DoesWithoutTheOptionalEntryPoints)
{
    auto module = open("a.mov", bare);
    EXPECT_EQ(pixel(frame(*module, 80), 1), 80u);
    EXPECT_TRUE(sound(*module, 0, 1).empty());
    EXPECT_TRUE(module->getSettings().empty());
    EXPECT_FALSE(module->copyOfSettings());
    EXPECT_FALSE(module->canPlay());
    // Without the entry point this does nothing, and closing leaves no note either.
    module->importPlay();
    module.reset();
    EXPECT_EQ(bare.notes(), "frame 80");
}

TEST_F(ImportModule, LengthsFollowTheProjectRate)
{
    // At 29.97 the two seconds are 59.94 frames, cut to 59; with 29 to the second that is two
    // seconds and one frame. A still has the same default length but may be stretched almost to
    // ten hours.
    const struct {
        const char* file;
        double rate;
        const char* length;
        const char* longest;
    } cases[] = {
        {"a.mov", 25, "0:00:02.00", "0:00:02.00"},
        {"a.mov", 30, "0:00:02.00", "0:00:02.00"},
        {"a.mov", 29.97, "0:00:02.01", "0:00:02.01"}, // 59 frames, counted at 29
        {"still.png", 25, "0:00:02.00", "9:59:59.24"},
    };
    for (const auto& [file, rate, length, longest] : cases) {
        const auto module = open(file);
        module->setProjectFormat(projectAt(rate));
        EXPECT_EQ(module->defaultLength.toText(), length) << file << " at " << rate;
        EXPECT_EQ(module->maxLength.toText(), longest) << file << " at " << rate;
    }
}

TEST_F(ImportModule, AStillIsAsLongAsItIsTold)
{
    const auto module = open("still.png");
    // The length is given in milliseconds and turned into a time code once the project's rate is
    // known.
    module->setMediaLength(7000);
    module->setProjectFormat(projectAt(25));
    EXPECT_EQ(module->defaultLength.toText(), "0:00:07.00");
}

TEST_F(ImportModule, DecodesAPictureOnceForOneTimeSizeAndBackground)
{
    const auto module = open("a.mov");
    frame(*module, 40);
    EXPECT_EQ(pixel(frame(*module, 40), 1), 40u);
    // Reading the notes also empties them, so the next list holds only what came after.
    EXPECT_EQ(spy.notes(), "frame 40");

    frame(*module, 80);
    frame(*module, 80, {4, 8});
    // The spy leaves the bottom right pixel alone, so it shows the background. The same time on
    // red is thus a different picture and needs a decode of its own.
    EXPECT_EQ(colorAt(frame(*module, 80, {4, 8}, Colors::red), 3, 7), Colors::red);
    EXPECT_EQ(spy.notes(), "frame 80; frame 80; frame 80");

    SQImageBuffer patterned(4, 8);
    fillImage(patterned, Colors::red);
    // Pixel 31 of a picture 4 wide is (3, 7). With a background of more than one colour the result
    // must not be mistaken for the picture on plain red, neither here nor in the request that
    // follows.
    pixel(patterned, 31) = Colors::cyan.pixel();
    SQScratch scratch;
    module->getFrame(80, patterned, scratch);
    EXPECT_EQ(colorAt(patterned, 3, 7), Colors::cyan);
    EXPECT_EQ(colorAt(frame(*module, 80, {4, 8}, Colors::red), 3, 7), Colors::red);
}

TEST_F(ImportModule, KeepsLargePicturesUnlessTheyAreOnlyPassingThrough)
{
    const QSize large(1920, 1080);
    const auto movie = open("a.mov");
    const auto still = open("still.png");
    // A large frame that follows on from the one before is passed on without being kept. So 5080
    // is decoded, decoded again when asked for a second time, and served from the cache the third
    // time.
    for (const int ms : {5000, 5000, 5040, 5080, 5080, 5080})
        frame(*movie, ms, large);
    EXPECT_EQ(spy.notes(), "frame 5000; frame 5040; frame 5080; frame 5080");
    // A still looks the same at every time, so one decode serves all three requests.
    for (const int ms : {0, 40, 5000})
        frame(*still, ms, large);
    EXPECT_EQ(spy.notes(), "frame 0");
}

TEST_F(ImportModule, GeneratorsAndListingModulesKeepNoCaches)
{
    // Two reasons for having no cache are tested alike: this module is told to do without, and the
    // clip below belongs to a generator.
    SQImportModule listing(generator.file, SQImportModule::Caches::without);
    ASSERT_TRUE(listing.open("") && listing.initialize());
    const auto clip = createModule(" ", ModuleType::importer, generator.file);
    ASSERT_TRUE(clip);
    for (SQModule* module : {clip.get(), static_cast<SQModule*>(&listing)}) {
        generator.forgetNotes();
        frame(*module, 0);
        SQImageBuffer image = frame(*module, 0);
        EXPECT_EQ(generator.notes(), "frame 0; frame 0");
        module->writeCachedImage(0, image);
        EXPECT_FALSE(module->readCachedImage(0, image));
    }
}

TEST_F(ImportModule, ForgetsCachedPicturesWhenSettingsOrFormatChange)
{
    SQProjectSettings project = projectAt(25);
    const auto module = open("a.mov");
    module->setProjectFormat(project);
    // Checks two stores at once: the decoded picture, whose loss shows as a new note, and the one
    // written with writeCachedImage(). Both must be kept or dropped together.
    const auto keepsPicturesAfter = [&](const auto& change) {
        SQImageBuffer image = frame(*module, 0);
        module->writeCachedImage(0, image);
        spy.forgetNotes();
        change();
        frame(*module, 0);
        const bool kept = module->readCachedImage(0, image);
        EXPECT_EQ(spy.notes(), kept ? "" : "frame 0");
        return kept;
    };
    // Setting the same format again must not cost the cached pictures.
    EXPECT_TRUE(keepsPicturesAfter([&] { module->setProjectFormat(project); }));
    EXPECT_FALSE(keepsPicturesAfter([&] { module->setSettings(withLevel(5)); }));
    project.setBackground(Colors::red);
    EXPECT_FALSE(keepsPicturesAfter([&] { module->setProjectFormat(project); }));
    project.pictureHeight = 80;
    EXPECT_FALSE(keepsPicturesAfter([&] { module->setProjectFormat(project); }));
}

TEST_F(ImportModule, EachClipRendersWithItsOwnSettings)
{
    const std::unique_ptr<SQImportModule> clips[] = {open("a.mov"), open("b.mov")};
    for (const int user : {0, 1}) {
        const auto edited = clips[user]->copyOfSettings();
        findItem(edited->description(), levelItem)->value = answerOf(user);
        clips[user]->setSettings(edited->values());
        clips[user]->setSettings(words({SQ_ITEM_NUMBER, 1})); // of another size: ignored
    }
    std::uint32_t ms[2] = {};
    // Every request asks for a new time, so no answer can come from the cache, and each user has a
    // clip and counter of its own.
    expectOwnAnswers([&](int user) { return pixel(frame(*clips[user], ++ms[user]), 0); });
    // A clip opened afterwards starts from the default level, not from what the other two last
    // used.
    EXPECT_EQ(open("c.mov")->getSettings(), withLevel(defaultLevel));
}

TEST_F(ImportModule, NoTwoPluginsDecodeAtOnce)
{
    // Static, so the hook can reach it without a capture.
    static std::atomic<int> inside = 0;
    const auto visit = [] {
        // A second plug-in call entering before the first has left would raise the count to 2; the
        // yield gives the other thread a chance to do so.
        EXPECT_EQ(++inside, 1);
        std::this_thread::yield();
        --inside;
    };
    const std::unique_ptr<SQImportModule> clips[] = {open("a.mov"), open("b.mov", generator)};
    spy.setNoteHook(visit);
    generator.setNoteHook(visit);
    expectOwnAnswers([&](int user) -> std::uint32_t {
        // The key -1 makes the plug-in seek and decode for each request. One user takes sound and
        // the other pictures, from different libraries, so the lock has to span both.
        return user == 0 ? clips[0]->getAudio(SQTimecode(answerOf(0), 1000), -1, 40, 8, 1, 8000)[0]
                         : pixel(frame(*clips[1], answerOf(1)), 1);
    });
    // Removed before the clips are destroyed at the end of the test.
    spy.setNoteHook(nullptr);
    generator.setNoteHook(nullptr);
}

// Each request takes 40 ms, so after the one at 100 the stream stands at 140. The request at 200
// finds it at 180, near enough to go on without a gap. Key 8 has to seek at 220 although the
// stream is there, because key 7 moved it last; -1 seeks every time.
TEST_F(ImportModule, SoundContinuesOnlyForTheStreamThatMovedItLast)
{
    const struct {
        int ms;
        int key;
        const char* calls;
        int startsAtMs;
    } requests[] = {
        {100, 7, "seek 100", 100},
        {140, 7, "", 140},
        {200, 7, "", 180}, // a time code is coarser than the stream
        {220, 8, "seek 220", 220},
        {20, -1, "seek 20", 20},
        {60, -1, "seek 60", 60},
        {260, 8, "seek 260", 260},
        {40, 8, "seek 40", 40}, // another user with the same key
        {9000, 8, "seek 9000", 9000},
    };
    const auto module = open("a.wav");
    for (const auto& [ms, key, calls, startsAtMs] : requests) {
        // The spy's sound bytes are the time in milliseconds, cut to one byte: 260 arrives as 4.
        EXPECT_EQ(sound(*module, ms, key).at(0), startsAtMs % 256) << ms;
        EXPECT_EQ(spy.notes(), calls) << ms;
    }
}

TEST_F(ImportModule, ConvertsSoundForRequestsOfAnyLength)
{
    const auto module = open("a.wav");
    const SQAudioFormat wanted{16, 2, 48000};
    constexpr double bytesPerMs = 48 * 4;
    // At 48000 one sample of the 8000 Hz source becomes six, each of four bytes, so lengths may
    // differ by up to 24 bytes.
    constexpr double oneInputSample = 6 * 4;
    const Bytes first = sound(*module, 200, 1, 20, wanted);
    EXPECT_NEAR(first.size(), 20 * bytesPerMs, oneInputSample);
    // Eight-bit sound has its zero at 128, so 200 turns into 72 in the high byte of both channels.
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 4), (Bytes{0, 72, 0, 72})); // 200 - 128
    EXPECT_NEAR(sound(*module, 220, 1, 1000, wanted).size(), 1000 * bytesPerMs, oneInputSample);
    // 40 ms at 8 bytes each; the converted requests before it must not leave their format behind.
    EXPECT_EQ(sound(*module, 1220, 1).size(), 320u) << "its own format under the same key";
}

TEST_F(ImportModule, APluginThatDeliversAnyFormatIsToldWhichWithoutChangingTheFacts)
{
    const auto module = open("any.wav");
    Bytes delivered;
    // Asks for sound on another thread while the main one reads the facts, which must not show the
    // requested format even for a moment.
    std::jthread mixer([&] { delivered = sound(*module, 200, 1, 40, {16, 2, 44100}); });
    const SQImportInfo shownMeanwhile = module->mediaInfo();
    mixer.join();
    // 40 ms of 44100 Hz, 16 bit stereo: 1764 samples of four bytes. A converted sound would begin
    // with 0, not 200.
    EXPECT_EQ(delivered.size(), 7056u);
    EXPECT_EQ(delivered.at(0), 200) << "not converted";
    EXPECT_EQ(shownMeanwhile.sampleRate, 8000);
    EXPECT_EQ(module->audioRate(), 8000);
    EXPECT_EQ(module->audioBits(), 8);
    EXPECT_EQ(module->audioChannels(), 1);
}

TEST_F(ImportModule, HundredsOfClipsShareBoundedCachesAndNoDescriptors)
{
    const auto descriptors = [] {
        // Counts the entries for open descriptors; the one used for listing is included both times
        // and cancels out.
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
    };
    const auto before = descriptors();
    const QSize large(1920, 1080);
    std::vector<std::unique_ptr<SQImportModule>> clips;
    for (int clip = 0; clip < 500; ++clip)
        clips.push_back(open("a.mov"));
    // One picture takes about 8.3 million bytes, so twenty need some 166 million, more than the
    // shared room.
    constexpr int moreFramesThanFit = 20;
    for (int clip = 0; clip < moreFramesThanFit; ++clip)
        frame(*clips[clip], clip, large);
    EXPECT_EQ(descriptors(), before);

    spy.forgetNotes();
    // Each clip was asked for its own number as the time, so the pixel tells whose picture came
    // back. The newest is still cached and the first is decoded again.
    EXPECT_EQ(pixel(frame(*clips[19], 19, large), 1), 19u);
    EXPECT_EQ(pixel(frame(*clips[0], 0, large), 1), 0u);
    EXPECT_EQ(spy.notes(), "frame 0") << "only the oldest has given way";
}

// Does not use the fixture above, as that would scan for plug-ins.
TEST(PictureReader, ReadsThroughTheDefaultPluginWithoutAScan)
{
    ffmpeg("-f lavfi -i color=0xff0000:s=8x6,format=bgr24 -frames:v 1 red.bmp");
    ffmpeg("-f lavfi -i color=0x00ffff:s=8x6,format=bgr24 -frames:v 1 cyan.bmp");
    SQImageBuffer image(8, 6);
    EXPECT_FALSE(readPicture("missing.bmp", image));
    // A failed read leaves the picture white.
    EXPECT_EQ(colorAt(image, 4, 3), Colors::white);
    // At 8 bits the second file is chosen, at 32 the first.
    for (const auto& [bits, color] : {std::pair(8, Colors::cyan), std::pair(32, Colors::red)}) {
        displayBitCount = bits;
        EXPECT_TRUE(readSamplePicture("red.bmp", "cyan.bmp", image));
        EXPECT_EQ(colorAt(image, 4, 3), color);
    }

    // Once the default plug-in is gone, a file that could be read a moment ago no longer can.
    std::filesystem::remove("imports/ImpKorva.dll");
    EXPECT_FALSE(readPicture("red.bmp", image));
}

} // namespace
