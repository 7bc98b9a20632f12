// The rule by which ImpKorva.dll decides how long a stream is, from what tells where it ends.

#include "imports/korva/length_decision.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Kind = Witness::Kind;

StreamLength streamOf(double start, std::vector<Witness> witnesses, bool judges = true,
                      std::optional<double> end = std::nullopt)
{
    StreamLength stream;
    stream.start = start;
    stream.witnesses = std::move(witnesses);
    stream.judges = judges;
    stream.end = end;
    return stream;
}

} // namespace

TEST(LengthDecision, RestsOnTwoWitnessesThatAreTwoAndAgreeWithinATenth)
{
    const struct {
        const char* what;
        std::vector<Witness> witnesses;
        std::optional<double> end;
    } cases[] = {
        {"header and tail", {{Kind::header, 10}, {Kind::tail, 10.4}}, 10},
        {"the header before the tail", {{Kind::tail, 10.4}, {Kind::header, 10}}, 10},
        {"a damaged header", {{Kind::header, 36865}, {Kind::tail, 10}, {Kind::bytes, 10.2}}, 10},
        {"a damaged tail", {{Kind::header, 10}, {Kind::tail, 36000}, {Kind::bytes, 9.6}}, 10},
        {"over a tenth apart", {{Kind::header, 10}, {Kind::tail, 11.2}}, std::nullopt},
        {"one witness", {{Kind::tail, 10}}, std::nullopt},
        {"two of one kind", {{Kind::header, 10}, {Kind::header, 10}}, std::nullopt},
        // Two declared figures agree with nothing, nor two of one field or one clock.
        {"film and track", {{Kind::header, 3}, {Kind::filmHeader, 3}}, std::nullopt},
        {"times counted from the header",
         {{Kind::header, 10000}, {Kind::tail, 10000, Witness::Ground::streamField}},
         std::nullopt},
        {"times counted from the header, and the bytes",
         {{Kind::header, 10000},
          {Kind::tail, 10, Witness::Ground::streamField},
          {Kind::bytes, 10.2}},
         10},
        {"the film, and where the others end",
         {{Kind::filmHeader, 10}, {Kind::otherStream, 9.5}},
         std::nullopt},
        {"tables and header", {{Kind::tables, 3.1}, {Kind::header, 3}}, 3},
        {"none", {}, std::nullopt},
        {"before the start", {{Kind::header, 2}, {Kind::tail, 2}}, std::nullopt},
        {"not a number", {{Kind::header, NAN}, {Kind::tail, NAN}}, std::nullopt},
    };
    for (const auto& [what, witnesses, end] : cases) {
        SCOPED_TRACE(what);
        // A tenth of the length, not of the time on the file's clock.
        EXPECT_EQ(agreedEnd(2, witnesses), end ? std::optional(*end) : std::nullopt);
    }
    EXPECT_EQ(agreedEnd(1000, std::vector<Witness>{{Kind::header, 1010}, {Kind::tail, 1011.5}}),
              std::nullopt);
}

TEST(LengthDecision, AStreamWithoutAgreementIsDecidedByTheOthers)
{
    // A cut file: each header tells the whole, and the packets at the tail what it holds.
    std::vector<StreamLength> cut = {
        streamOf(0, {{Kind::header, 10}, {Kind::tail, 7}}),
        streamOf(0.05, {{Kind::header, 10}, {Kind::tail, 6.9}}),
    };
    decideLengths(cut);
    EXPECT_EQ(cut[0].end, 7);
    EXPECT_EQ(cut[1].end, 6.9);

    // The other's end is one witness: with nothing else to agree, the packets are counted.
    std::vector<StreamLength> alone = {
        streamOf(0, {{Kind::header, 1}, {Kind::tail, 1}}),
        streamOf(0, {{Kind::header, 500}}),
        streamOf(0, {{Kind::header, 1.05}}),
    };
    decideLengths(alone);
    EXPECT_EQ(alone[0].end, 1);
    EXPECT_EQ(alone[1].end, std::nullopt);
    EXPECT_EQ(alone[2].end, 1.05);
    EXPECT_EQ(alone[2].decision.witnesses, (std::vector{Kind::header, Kind::otherStream}));

    // The film's length, which the longer stream bears out, tells nothing of a shorter one.
    std::vector<StreamLength> shorter = {
        streamOf(0, {{Kind::filmHeader, 10}, {Kind::tail, 9.44}}),
        streamOf(0, {{Kind::filmHeader, 10}}),
    };
    decideLengths(shorter);
    EXPECT_EQ(shorter[0].end, 9.44);
    EXPECT_EQ(shorter[1].end, std::nullopt);
}

TEST(LengthDecision, AStreamFarOffTheOthersIsJudgedByThem)
{
    const auto judged = [](double video, double sound, bool videoJudges = true,
                           bool videoBorneOut = true, bool soundBorneOut = true) {
        std::vector<StreamLength> streams = {streamOf(0, {}, videoJudges, video),
                                             streamOf(0, {}, true, sound)};
        streams[0].borneOut = videoBorneOut;
        streams[1].borneOut = soundBorneOut;
        judgeOutliers(streams);
        return std::pair(*streams[0].end, *streams[1].end);
    };
    // A damaged clock spreads one stream over hours, and its packets do not follow one another.
    EXPECT_EQ(judged(1.04, 1280000, true, true, false), std::pair(1.04, 1.04));
    EXPECT_EQ(judged(2147483, 1.0, true, false, true), std::pair(1.0, 1.0));
    // Packets that follow one another count, however far the others go: sound may well outlast
    // a short film, and pictures a short sound.
    EXPECT_EQ(judged(1, 9.5), std::pair(1.0, 9.5));
    EXPECT_EQ(judged(0.049, 1.01), std::pair(0.049, 1.01));
    EXPECT_EQ(judged(10, 0.5), std::pair(10.0, 0.5));
    // Nor does one whose packets do not judge another.
    EXPECT_EQ(judged(0.04, 1280000, true, false, false), std::pair(0.04, 1280000.0));
    // One picture tells nothing of the sound's length, and takes it.
    EXPECT_EQ(judged(0.04, 60, false), std::pair(60.0, 60.0));

    // A clock of one tick a second spreads the start as well, beyond the other's end: the judged
    // stream starts with it.
    std::vector<StreamLength> spread = {streamOf(1024, {}, true, 128513),
                                        streamOf(0, {}, true, 10)};
    spread[0].borneOut = false;
    judgeOutliers(spread);
    EXPECT_EQ(spread[0].start, 0);
    EXPECT_EQ(spread[0].end, 10);
    EXPECT_TRUE(spread[0].decision.judged);
    EXPECT_FALSE(spread[1].decision.judged);
}

TEST(PacketCount, APacketThatDepartsFarFromThoseBeforeItGoesOnFromThem)
{
    struct Packet {
        std::optional<double> time;
        double duration;
        // Where it would show in the order of decoding, for reordered pictures.
        std::optional<double> slot = std::nullopt;
    };
    const auto steady = [](double from, int count, double step) {
        std::vector<Packet> packets;
        for (int packet = 0; packet < count; ++packet)
            packets.push_back({from + packet * step, step});
        return packets;
    };
    const auto with = [](std::vector<Packet> packets, size_t at, Packet changed) {
        packets.at(at) = changed;
        return packets;
    };
    const std::vector<Packet> second = steady(0, 10, 1);
    // Decoded one a second from 0 on, shown a second later and reordered.
    std::vector<Packet> reordered;
    for (const int shows : {1, 4, 3, 2, 5, 8, 7, 6})
        reordered.push_back({shows, 1, reordered.size() + 1.0});
    const struct {
        const char* what;
        std::vector<Packet> packets;
        double start;
        double end;
        bool held = false;
    } cases[] = {
        {"steady", second, 0, 10},
        {"a time ten hours on", with(second, 5, {36000, 1}), 0, 10},
        {"a time far back", with(second, 8, {-500, 1}), 0, 10},
        {"reordered a little", with(second, 8, {6, 1}), 0, 10},
        {"a duration of an hour", with(second, 5, {5, 3600}), 0, 10},
        {"a last packet of padding", with(second, 9, {9, 1.5}), 0, 10.5},
        {"without times", with(with(second, 4, {std::nullopt, 1}), 5, {std::nullopt, 1}), 0, 10},
        {"a first time ten hours off", with(steady(100, 10, 1), 0, {36000, 1}), 100, 110},
        {"reordered", reordered, 1, 9},
        {"reordered, a first time ten hours off", with(reordered, 0, {36001, 1, 36001}), 1, 9},
        {"a pause of over ten seconds", with(second, 9, {30, 1}), 0, 10},
        {"a frame held for a minute", with(second, 9, {9, 60}), 0, 69, true},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        const double start = one.packets.front().time.value_or(0);
        PacketCount count(start > 1000 ? 0 : start, one.held);
        for (const Packet& packet : one.packets)
            count.note(packet.time, packet.duration, packet.slot);
        EXPECT_NEAR(count.start(), one.start, 1e-9);
        EXPECT_NEAR(count.end(), one.end, 1e-9);
    }
}

TEST(PacketCount, AfterASeekTakesTheFirstTimeAsItComes)
{
    PacketCount count(0, false);
    for (int packet = 0; packet < 5; ++packet)
        count.note(packet, 1);
    count.resume();
    EXPECT_FALSE(count.note(std::nullopt, 1));
    EXPECT_EQ(count.end(), 5);
    for (int packet = 100; packet < 110; ++packet)
        count.note(packet, 1);
    EXPECT_EQ(count.end(), 110);
    count.restart();
    EXPECT_EQ(count.end(), 0);
    count.note(0, 1);
    count.note(5000, 1);
    EXPECT_EQ(count.end(), 2);
}

TEST(PacketCount, FollowsWhereFewPacketsDepartAndNoneLastsLong)
{
    const auto follows = [](double step, double duration, int damaged = 0) {
        PacketCount count(0, false);
        for (int packet = 0; packet < 20; ++packet)
            count.note(packet < 20 - damaged ? packet * step : 1e6 * packet, duration);
        return count.follows();
    };
    EXPECT_TRUE(follows(0.04, 0.04, 0));
    EXPECT_TRUE(follows(0.001, 0.001, 0));
    EXPECT_TRUE(follows(0.04, 0.04, 2));
    EXPECT_FALSE(follows(0.04, 0.04, 15));
    // A clock of one tick a second, as of a damaged time scale: each picture lasts 512 s.
    EXPECT_FALSE(follows(512, 512));
    // The same where the durations tell a second each.
    EXPECT_FALSE(follows(512, 1));
}
