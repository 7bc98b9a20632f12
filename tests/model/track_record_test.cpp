/*
 * Checks how tracks are read from bytes and written back. The helpers at the top put a file
 * together by hand: numbers and blobs make up a Record, and Records make up the chunk of a track.
 * A Record's defaults form a valid picture clip, so a test names just the fields that matter to
 * it. The tests load such bytes through the fixture or the reader, look at the clips and compare
 * what is stored again with what is expected.
 */
#include "model/timeline_fixture.h"
#include "plugins/import_module.h"
#include "plugins/module_factory.h"
#include "support/media.h"

#include <array>
#include <random>

namespace {

// The file format is laid out here a second time, without the program's writer.

Bytes operator+(Bytes a, const Bytes& b)
{
    std::ranges::copy(b, std::back_inserter(a));
    return a;
}

Bytes number(std::size_t value)
{
    // Four bytes, the lowest first: 5 becomes 5, 0, 0, 0. Higher bits are dropped.
    Bytes bytes;
    for (const int shift : {0, 8, 16, 24})
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    return bytes;
}

Bytes characters(std::string_view text)
{
    return {text.begin(), text.end()};
}

Bytes blob(const Bytes& content)
{
    return number(content.size()) + content;
}

Bytes string(std::string_view text)
{
    return blob(characters(text));
}

Bytes chunk(std::string name, const Bytes& payload = {})
{
    // A shorter name is filled up with zero bytes, so "Va" takes four bytes too.
    name.resize(4);
    // The size counts the name and the size field as well: a chunk without clips says 8.
    return characters(name) + number(payload.size() + 8) + payload;
}

const Bytes spare = blob(Bytes(4));

// Times are hours, minutes, seconds, frames and rate. By default the clip starts at frame 30, is
// 45 frames long and ends at 2 * 30 + 15 = 75. The types used in these tests are 0 for an
// importer, 1 for a transition, 2 for a title, 3 for a video effect, 4 for an export module and 5
// for a path.
struct Record {
    int version = 3;
    int type = 0;
    std::string file = " ";
    std::string plugin = solidColorPlugin;
    int flags = 0x1;
    std::string name = "clip";
    Bytes settings = number(5) + number(0x0000FF);
    Bytes start{0, 0, 1, 0, 30};
    Bytes end{0, 0, 2, 15, 30};
    Bytes inPoint{0, 0, 0, 3, 30};
    Bytes length{0, 0, 1, 15, 30};
    int locked = 0;
    Bytes overlay = Bytes(628, 0xFF);
    Bytes envelope = Bytes(256);
    Bytes path = number(0);
    Bytes effects = number(0);

    operator Bytes() const
    {
        const Bytes future = number(0) + string("Future1") + spare;
        // Type and version change the layout: an importer names its plug-in besides the file, and
        // in versions below 3 a spare block stands in the envelope's place.
        return number(version) + number(type) + string(file) +
               (type == 0 ? string(plugin) : Bytes()) + number(flags) + string(name) +
               blob(settings) + start + end + inPoint + length + number(locked) + blob(overlay) +
               (version >= 3 ? blob(envelope) : spare) + spare + spare + path + future + future +
               future + effects;
    }
};

Bytes effectEntry(const std::string& file, const Bytes& values, int type = 3)
{
    return number(type) + string(file) + Bytes{0, 0, 0, 6, 30} + Bytes{0, 0, 1, 0, 30} +
           blob(values) + spare;
}

Bytes envelopeWith(int handle, int frames, int level)
{
    // Four bytes come first, then 12 for each handle: frames, x and level. Handle 1 therefore
    // starts at byte 16.
    Bytes envelope = Bytes(4 + 12 * handle) + number(frames) + number(0) + number(level);
    envelope.resize(256);
    return envelope;
}

Record at(std::uint8_t frame, std::uint8_t length, Record record = {})
{
    // The end keeps its default, so the loader has to work it out from start and length: at(10, 5)
    // must give 10 to 15. A frame of 30 is not carried into the seconds here, and is still read as
    // frame 30.
    record.start = {0, 0, 0, frame, 30};
    record.length = {0, 0, 0, length, 30};
    return record;
}

const Record silenceRecord{.plugin = silencePlugin, .flags = 0x10, .settings = {}};

class TrackChunks : public TimelineFixture {
protected:
    Record movieRecord() const
    {
        return {.file = makeVideo("movie.mkv", {.seconds = 3, .sound = true}),
                .plugin = "imports\\impkorva.dll",
                .flags = 0x11,
                .settings = {}};
    }

    // Every kind of clip and every optional item.
    Bytes wholeProject() const
    {
        Bytes blurValues = createModule<SQVideoEffectModule>(blurPlugin)->values;
        // One value differs from the plug-in's default, so a loader that fell back on the defaults
        // would be noticed.
        blurValues.at(4) = 9;
        Bytes pathRecord(784);
        pathRecord[12] = 42;

        Record movie = movieRecord();
        movie.locked = 1;
        movie.envelope = envelopeWith(1, 4, -7);
        movie.effects = number(1) + effectEntry(blurPlugin, blurValues);
        movie.path = number(1) + string(movePlugin) + blob(pathRecord) +
                     blob(createModule<SQPathModule>(movePlugin)->savedValues);
        const Record transition{.type = 1,
                                .file = dissolvePlugin,
                                .flags = 0x101,
                                .settings =
                                    makeClip(dissolvePlugin, ModuleType::transition)->settings()};
        const Record titleRecord{
            .type = 2, .file = "Title", .settings = title("Fin")->settings(), .envelope = {}};
        const Record covering{.overlay = Bytes(628)};
        // The writer puts out the nine tracks in this order, empty ones included. "Aa" is empty
        // though the film has sound: a linked clip is stored with its video track alone, and
        // loading puts it on the audio track again.
        return chunk("Va", movie) + chunk("Fx", transition) + chunk("Vb", titleRecord) +
               chunk("V1") + chunk("V2", covering) + chunk("Aa") + chunk("Ab", silenceRecord) +
               chunk("A1") + chunk("A2");
    }
};

TEST_F(TrackChunks, AreReadAndWrittenByteForByte)
{
    const Bytes bytes = wholeProject();
    ASSERT_TRUE(load(bytes));
    ASSERT_EQ(spansOf(track("Va")), (Spans{{30, 75}}));
    const SQObject& movie = *track("Va").clips()[0];
    EXPECT_EQ(track("Aa").clips(), track("Va").clips());
    EXPECT_EQ(movie.inPoint, time(3));
    EXPECT_EQ(movie.name, "clip");
    EXPECT_TRUE(movie.locked);
    EXPECT_EQ(movie.envelope->handle[1].level, -7);
    EXPECT_EQ(movie.path->path.point[0].x, 42);
    EXPECT_EQ(movie.effects.at(0)->effectStart, time(6));
    EXPECT_EQ(movie.effects.at(0)->values.at(4), 9);
    EXPECT_EQ(storedTracks(), bytes);
    EXPECT_EQ(colorAt(videoPane.composeFrame(time(40)), 5, 5), SQColor::ofRgb(0x0000FF));
}

TEST_F(TrackChunks, OlderVersionsLoad)
{
    // Version 1 gives "Serif" 184 bytes, and the text follows. In the layout that the clip hands
    // out after loading, the text starts at byte 604.
    const Bytes oldTitle = characters("Serif") + Bytes(179) + characters("Hello") + Bytes(3);
    ASSERT_TRUE(load(chunk("Va", Record{.version = 2, .locked = 1}) +
                     chunk("Vb", Record{.version = 1, .type = 2, .settings = oldTitle})));
    const SQObject& clip = *track("Va").clips().at(0);
    EXPECT_TRUE(clip.locked);
    EXPECT_TRUE(sameBytes(clip.envelope.value(), SQVolumeEnvelope{}));
    EXPECT_EQ(track("Vb").clips().at(0)->settings(),
              characters("Serif") + Bytes(599) + characters("Hello") + Bytes(100));
}

TEST_F(TrackChunks, WhatCannotBeOpenedIsLeftOutAlone)
{
    const Bytes defaults = createModule<SQVideoEffectModule>(blurPlugin)->values;
    const Record gone{.file = "gone.mkv", .plugin = "imports\\impkorva.dll"};
    // Neither the path nor the first effect can be opened, and the blur's values are 8 bytes too
    // long. The clip stays without the first two, and the blur falls back on its defaults.
    const Record partly{.path = number(1) + string("vidpath\\vptGone.dll") + blob(Bytes(784)) +
                                blob({}),
                        .effects = number(2) + effectEntry("videofx\\vfxGone.dll", {}) +
                                   effectEntry(blurPlugin, Bytes(defaults.size() + 8, 1))};
    // The path's record has 700 bytes instead of 784, so the path comes out like a new one.
    const Record oddPath{.path = number(1) + string(movePlugin) + blob(Bytes(700, 1)) + spare};
    ASSERT_TRUE(load(chunk("Va", at(0, 5, gone) + at(10, 5, partly) + at(20, 5, oddPath))));

    ASSERT_EQ(spansOf(track("Va")), (Spans{{10, 15}, {20, 25}}));
    const SQObject& clip = *track("Va").clips()[0];
    EXPECT_FALSE(clip.path);
    ASSERT_EQ(clip.effects.size(), 1u);
    EXPECT_EQ(clip.effects[0]->values, defaults);
    EXPECT_TRUE(sameBytes(track("Va").clips()[1]->path->path,
                          createModule<SQPathModule>(movePlugin)->path));
}

// A record whose times agree, as the program writes them, at 30 frames a second.
Record placed(int frame, int length, Record record)
{
    // Frame 95 becomes 0, 0, 3, 5: 3 seconds and 5 frames. The hours stay 0, so frames must stay
    // below an hour, which is 108000.
    const auto code = [](int frames) {
        return Bytes{0, static_cast<std::uint8_t>(frames / 1800),
                     static_cast<std::uint8_t>(frames / 30 % 60),
                     static_cast<std::uint8_t>(frames % 30), 30};
    };
    record.start = code(frame);
    record.length = code(length);
    record.end = code(frame + length);
    record.inPoint = code(0);
    return record;
}

Record markedAsTaken(Record record)
{
    // Bit 29 tells the reader that the clip's place was taken. Such a clip comes back once it can
    // be opened and nothing lies in its place, and the bit is then gone when it is stored.
    record.flags |= 1 << 29;
    return record;
}

// Each left-out clip as missing or taken.
std::string reasonsOf(const std::vector<SQLeftOutClip>& clips)
{
    std::string reasons;
    for (const SQLeftOutClip& clip : clips)
        reasons += clip.placeTaken ? "taken " : "missing ";
    return reasons;
}

TEST_F(TrackChunks, LeftOutClipsCutNothingAndAreStoredWhereTheyStart)
{
    const Record solid = placed(0, 10, Record{});
    const Record gone = {.file = "gone.mkv", .plugin = "imports\\impkorva.dll"};
    const Record goneWithSound = {
        .file = "gone.mkv", .plugin = "imports\\impkorva.dll", .flags = 0x11};
    const Bytes silence = placed(5, 5, silenceRecord);
    const Record movie = movieRecord();
    // The records of "Va" and "Aa"; the other tracks are empty.
    using Tracks = std::pair<Bytes, Bytes>;
    const auto stored = [](const Tracks& tracks) {
        return chunk("Va", tracks.first) + chunk("Fx") + chunk("Vb") + chunk("V1") + chunk("V2") +
               chunk("Aa", tracks.second) + chunk("Ab") + chunk("A1") + chunk("A2");
    };
    // In the second case the missing clip would cover 5 to 25, so the clip in place keeps 0 to 10
    // and the missing one is stored with the mark. In the last case both clips are left out; they
    // do not take a place from one another, so the marks stay as they were.
    const struct {
        const char* name;
        Tracks file;
        Spans va, aa;
        std::string leftOut;
        std::optional<Tracks> stored; // where it is not the file itself
    } cases[] = {
        {"apart",
         {solid + placed(20, 5, gone) + placed(30, 5, Record{}), {}},
         {{0, 10}, {30, 35}},
         {},
         "missing ",
         {}},
        {"over the end of a clip",
         {solid + placed(5, 20, gone), {}},
         {{0, 10}},
         {},
         "missing ",
         Tracks{solid + markedAsTaken(placed(5, 20, gone)), {}}},
        {"before a clip",
         {placed(0, 20, gone) + placed(10, 5, Record{}), {}},
         {{10, 15}},
         {},
         "missing ",
         Tracks{markedAsTaken(placed(0, 20, gone)) + placed(10, 5, Record{}), {}}},
        {"over sound",
         {placed(0, 10, goneWithSound), silence},
         {},
         {{5, 10}},
         "missing ",
         Tracks{markedAsTaken(placed(0, 10, goneWithSound)), silence}},
        {"back where a clip lies",
         {solid + markedAsTaken(placed(5, 20, movie)), {}},
         {{0, 10}},
         {},
         "taken ",
         {}},
        {"back where sound lies",
         {markedAsTaken(placed(0, 10, movie)), silence},
         {},
         {{5, 10}},
         "taken ",
         {}},
        {"back where nothing lies",
         {solid + markedAsTaken(placed(20, 5, movie)), {}},
         {{0, 10}, {20, 25}},
         {{20, 25}},
         "",
         Tracks{solid + placed(20, 5, movie), {}}},
        {"where another left-out clip lies",
         {placed(0, 10, gone) + markedAsTaken(placed(5, 10, gone)), {}},
         {},
         {},
         "missing missing ",
         {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        std::vector<SQLeftOutClip> leftOut;
        {
            const SQWorkerHold hold;
            SQStreamReader stream;
            const Bytes file = stored(each.file);
            stream.attach(file);
            // Reading replaces what the case before left on the tracks, so nothing is cleared in
            // between.
            ASSERT_TRUE(readTracks(stream, video, audio, &leftOut));
        }
        EXPECT_EQ(spansOf(track("Va")), each.va);
        EXPECT_EQ(spansOf(track("Aa")), each.aa);
        EXPECT_EQ(reasonsOf(leftOut), each.leftOut);
        SQStreamWriter stream;
        writeTracks(stream, video, audio, leftOut);
        EXPECT_EQ(stream.bytes(), stored(each.stored.value_or(each.file)));
    }
}

TEST_F(TrackChunks, DamageIsReportedAndChangesNothing)
{
    put(track("V1"), solidColor(10), 0);
    const Bytes before = storedTracks();
    Bytes manyEffects = number(21);
    for (int i = 0; i < 21; ++i)
        manyEffects = manyEffects + effectEntry(greyPlugin, {});
    const Bytes sound = Record{};

    // In "end beyond the format" the clip starts in the last second of hour 255, and its 45 frames
    // would reach hour 256, which does not fit a byte. The last four cases put a clip on a track
    // of another kind.
    const std::pair<const char*, Bytes> cases[] = {
        {"cut record", chunk("Va", Bytes(sound.begin(), sound.end() - 1))},
        {"bytes after the last record", chunk("Va", sound + Bytes{3})},
        {"chunk past the end", characters("Va") + Bytes(2) + number(5000) + sound},
        {"huge string", chunk("Va", number(3) + number(0) + number(0x7FFFFFFF))},
        {"negative string", chunk("Va", number(3) + number(0) + number(0xFFFFFFFF))},
        {"version 0", chunk("Va", Record{.version = 0})},
        {"version 4", chunk("Va", Record{.version = 4})},
        {"export module", chunk("Va", Record{.type = 4})},
        {"effect module", chunk("Va", Record{.type = 3, .file = blurPlugin})},
        {"overlay size", chunk("Va", Record{.overlay = Bytes(629)})},
        {"envelope size", chunk("Va", Record{.envelope = Bytes(255)})},
        {"21 effects", chunk("Va", Record{.effects = manyEffects})},
        {"-1 effects", chunk("Va", Record{.effects = number(0xFFFFFFFF)})},
        {"no effect", chunk("Va", Record{.effects = number(1) + effectEntry(movePlugin, {}, 5)})},
        {"endless title", chunk("Va", Record{.type = 2, .settings = Bytes(700, 'x')})},
        {"short old title", chunk("Va", Record{.version = 1, .type = 2, .settings = Bytes(99)})},
        {"end beyond the format", chunk("Va", Record{.start = {255, 59, 59, 0, 30}})},
        {"picture on Fx", chunk("Fx", Record{})},
        {"picture on an audio track", chunk("Aa", Record{.flags = 0x11})},
        {"sound on a video track", chunk("Va", silenceRecord)},
        {"transition on Va",
         chunk("Va", Record{.type = 1, .file = dissolvePlugin, .flags = 0x101})},
    };
    for (const auto& [what, bytes] : cases) {
        // A valid chunk goes first, so a reader that changed tracks before it had checked the
        // whole input would leave a clip on "Vb".
        EXPECT_FALSE(load(chunk("Vb", sound) + bytes)) << what;
        EXPECT_EQ(storedTracks(), before) << what;
    }
}

TEST_F(TrackChunks, TimesAreBroughtIntoOrder)
{
    // A rate of 0 is taken as the project's, so this clip lies at 45 to 50. The next record has 15
    // frames a second: 2 seconds become frame 60, its 5 frames become 10, and the handle's 2
    // become 4.
    const Record noRate{.start = {0, 0, 0, 45, 0}, .length = {0, 0, 0, 5, 0}};
    const Record otherRate{
        .start = {0, 0, 2, 0, 15}, .length = {0, 0, 0, 5, 15}, .envelope = envelopeWith(2, 2, 99)};
    ASSERT_TRUE(load(chunk("Va", at(20, 20, movieRecord()) + at(0, 20) + noRate + otherRate) +
                     chunk("Aa", at(10, 15, silenceRecord) + at(30, 5, silenceRecord)) +
                     chunk("Vb", at(7, 3) + at(7, 3))));
    expectSoundTracks();
    // The film would run from 20 to 40, but its sound on "Aa" meets the silence at 30, so it ends
    // at 29 on both tracks. The silence at 10 gives way to the film in turn and ends at 19.
    EXPECT_EQ(spansOf(track("Va")), (Spans{{0, 19}, {20, 29}, {45, 50}, {60, 70}}));
    EXPECT_EQ(spansOf(track("Aa")), (Spans{{10, 19}, {20, 29}, {30, 35}}));
    // Both clips start at 7. The first shrinks to that one frame; the second starts one later and
    // keeps its end at 10.
    EXPECT_EQ(spansOf(track("Vb")), (Spans{{7, 7}, {8, 10}}));
    const auto handle = track("Va").clips().back()->envelope->handle[2];
    EXPECT_EQ(handle.frames, 4);
    EXPECT_EQ(handle.level, 15);
}

TEST_F(TrackChunks, OnlyGeneratedClipsPassTheirLengthOnToTheSource)
{
    ASSERT_TRUE(load(chunk("Va", movieRecord()) + chunk("Vb", Record{})));
    setupProject();
    const auto importOn = [&](const char* name) {
        return track(name).clips().at(0)->moduleAs<SQImportModule>();
    };
    // Both records are 45 frames long. The film keeps its own 3 seconds, while the colour has no
    // length of its own and takes the 45 frames, which are 1500 ms.
    EXPECT_NEAR(importOn("Va")->mediaInfo().lengthMs, 3000, 30);
    EXPECT_EQ(importOn("Va")->maxLength, time(90));
    EXPECT_EQ(importOn("Vb")->mediaInfo().lengthMs, 1500u);
}

TEST_F(TrackChunks, WhateverLoadsCanBeUsedAndStored)
{
    const Bytes original = wholeProject();
    showWindow();
    // The fixed seed gives the same changes in each run, so a failing round can be repeated.
    std::mt19937 random(1);
    int loaded = 0;
    for (int round = 0; round < 400 && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        Bytes bytes = original;
        for (int changes = 0; changes < 3;) {
            // Mostly near a byte in use: reserved space is not worth the rounds.
            const std::size_t at = random() % (bytes.size() - 4);
            if (bytes[at] == 0 || bytes[at] == 0xFF)
                continue;
            const std::array<std::uint32_t, 4> values{0, 0x7F, 0xFF, std::uint32_t(random())};
            // Up to 3 is added to the place, which is why it was drawn from 4 bytes less than the
            // size.
            bytes[at + random() % 4] = static_cast<std::uint8_t>(values[random() % values.size()]);
            ++changes;
        }
        if (!load(bytes))
            continue;
        ++loaded;
        expectSoundTracks();
        audioPane.setAudioFormat(8000, 16, 30, 1);
        for (const SQTimecode t : {time(40), video.endTime(), audio.endTime()}) {
            videoPane.composeFrame(t);
            audioPane.mixFrame(t);
        }
        audioPane.shownImage();
        const Bytes stored = storedTracks();
        // Loading may put changed times in order, so the tracks are not compared with the changed
        // bytes. What is stored after that has to come back unchanged.
        ASSERT_TRUE(load(stored));
        EXPECT_EQ(storedTracks(), stored);
    }
    // If few rounds loaded, the checks inside the loop would hardly have run.
    EXPECT_GT(loaded, 20);
}

} // namespace
