/*
 * Checks arithmetic, comparison and the stored form of time codes, largely by their text. The
 * helpers work on a copy and differ in effect: atRate() just puts in another rate, normalized()
 * carries surplus frames into seconds, and retimed() converts the frames to the new rate.
 */
#include "core/stream.h"
#include "core/timecode.h"

#include <gtest/gtest.h>

namespace {

SQTimecode atRate(SQTimecode time, double rate)
{
    time.frameRate = rate;
    return time;
}

SQTimecode normalized(SQTimecode time)
{
    time.normalize();
    return time;
}

SQTimecode retimed(SQTimecode time, double rate)
{
    time.setFrameRate(rate);
    return time;
}

} // namespace

TEST(Timecode, Arithmetic)
{
    // Sums and differences cut the rate to a whole number: 28 + 2 frames at 29.97 are one second
    // of 29 frames and 1 frame. Normalizing also carries at 29 but keeps the 29.97. Retiming
    // rounds, so 15 * 15 / 30 = 7.5 gives 8, and a rate of 0 leaves the frames alone. A difference
    // stops at zero.
    const std::pair<SQTimecode, const char*> cases[] = {
        {SQTimecode(1, 2, 3, 4, 25), "1:02:03.04.25"},
        {SQTimecode(0, 119, 61, 65, 30), "2:00:03.05.30"},
        {SQTimecode(29, 30) + SQTimecode(2, 30), "0:00:01.01.30"},
        {SQTimecode(0, 59, 59, 29, 30) + SQTimecode(1, 15), "1:00:00.00.30"},
        {SQTimecode(1, 0, 0, 0, 30) - SQTimecode(1, 30), "0:59:59.29.30"},
        {SQTimecode(30, 30) - SQTimecode(60, 30), "0:00:00.00.30"},
        {atRate({28, 30}, 29.97) + SQTimecode(2, 30), "0:00:01.01.29"},
        {atRate({30, 30}, 29.97) - SQTimecode(2, 30), "0:00:00.27.29"},
        {normalized(atRate({60, 99}, 29.97)), "0:00:02.02.29.97"},
        {retimed({15, 30}, 15), "0:00:00.08.15"},
        {retimed({25, 25}, 30), "0:00:01.00.30"},
        {retimed({40, 0}, 5), "0:00:00.40.05"},
    };
    for (const auto& [time, text] : cases)
        EXPECT_EQ(time.toTextWithRate(), text);
    EXPECT_EQ(SQTimecode(1, 2, 3, 12, 25).wholeMilliseconds(), 3'723'480);
}

TEST(Timecode, ComparesUnsignedFrameCountsAtEachOwnRate)
{
    EXPECT_GT(SQTimecode(0, 0, 1, 0, 30), SQTimecode(0, 0, 1, 0, 15));
    EXPECT_EQ(SQTimecode(0, 0, 1, 0, 30), SQTimecode(0, 0, 2, 0, 15));
    // As an unsigned number -1 is larger than the frame count of nine hours.
    EXPECT_GT(SQTimecode(-1, 15), SQTimecode(9, 0, 0, 0, 30));
}

TEST(Timecode, UnsetAndTinyRatesDoNoHarm)
{
    EXPECT_EQ(SQTimecode(7, 0).wholeMilliseconds(), 0);
    EXPECT_EQ((SQTimecode() + SQTimecode(3, 30)).toText(), "0:00:00.03");
    // Cut to a whole number this rate would be 0. The six seconds are 3 / 0.5.
    EXPECT_EQ(normalized(atRate({3, 30}, 0.5)).toText(), "0:00:06.00");
}

TEST(Timecode, StreamFormKeepsTheLowBytes)
{
    SQStreamWriter writer;
    // Of 300 hours the low byte remains, 300 - 256 = 44, and the rate is stored as 29.
    atRate({300, 2, 3, 4, 30}, 29.97).writeTo(writer);
    EXPECT_EQ(writer.bytes(), (Bytes{44, 2, 3, 4, 29}));

    // 255 frames at 25 are 10 seconds and 5 frames, which reading carries over: 59 + 10 seconds
    // make 1:09.
    const Bytes stored{0, 0, 59, 255, 25};
    SQStreamReader reader;
    reader.attach(stored);
    SQTimecode time;
    time.readFrom(reader);
    EXPECT_EQ(time.toTextWithRate(), "0:01:09.05.25");
}
