#pragma once

#include <optional>
#include <span>
#include <vector>

// What tells where a stream ends, in seconds on the file's clock. The readers of each format only
// gather these; what they come to is decided here alone.
struct Witness {
    enum class Kind {
        // What a stream's header declares: a track's length, a count of frames or samples.
        header,
        // The times of the packets at the end of the file, each checked against those before it.
        tail,
        // The tables of a file that lists each packet with its time and place, as MP4 does: where
        // the last that the file holds ends.
        tables,
        // What the file's header declares of all its streams, as the length of a film: a field of
        // its own, but one that the tails of its streams overrule.
        filmHeader,
        // The bytes that the file holds for the stream, at the bit rate that its start shows.
        bytes,
        // Where the file's other streams end.
        otherStream,
    };
    Kind kind;
    double end;
};

// A length rests on two witnesses of different kinds that agree within a tenth of it; of those
// that agree, the first kind in the order above is taken. Where none agree, there is no length but
// the one that counting all packets gives: none is returned.
std::optional<double> agreedEnd(double start, std::span<const Witness> witnesses);

// For each stream, its start, what it may be decided by, and what it was decided to be.
struct StreamLength {
    double start = 0;
    std::vector<Witness> witnesses;
    // False for a stream whose length tells nothing of the others', as one picture's.
    bool judges = true;
    std::optional<double> end;
};

// Decides each stream's end by its own witnesses, then those that none decide by the others' ends
// and the times of their packets at the tail as well. Where a stream stays undecided, its packets
// have to be counted to the end of the file.
void decideLengths(std::span<StreamLength> streams);

// A stream whose length is over ten times, or under a tenth of, that of every other that judges
// is judged by them: it takes the longest of theirs. Of two such, the longer one is judged, as a
// damaged clock or time spreads packets far more often than it gathers them.
void judgeOutliers(std::span<StreamLength> streams);

// The middle one of the values, the lower of the two middle ones of an even count; 0 of none.
double medianOf(std::vector<double> values);

// The packet rule: how far a stream goes by its packets, counted one by one from where a reading
// begins. One damaged field spoils one packet's time or duration, or those of all; a stream does
// not pause for long, nor go back by more than its reordered pictures do. So a packet that departs
// from those before it so far goes on from them instead.
class PacketCount {
public:
    // `heldFrames` for an animation, whose frames may each be held for as long as it likes.
    PacketCount(double start, bool heldFrames) : first(start), last(start), heldFrames(heldFrames)
    {
    }

    // The next packet with a time is taken as it comes, as after a seek.
    void resume();
    // From the stream's start again; where it starts stays as the packets showed it.
    void restart();
    // A packet's time on the file's clock, or none where it tells none and follows the one before;
    // and how long it lasts by its own account. False for one without a time after a resume, which
    // follows nothing that is known: it is passed over. Of reordered pictures, `slot` is where the
    // packet would show in the order of decoding: its time of decoding plus the stream's delay from
    // decoding to showing; none where that is not known, or is its time.
    bool note(std::optional<double> time, double duration, std::optional<double> slot = {});

    double start() const { return first; }
    double end() const { return last; }

private:
    void noteHeadTime(double time, double slot, double duration);

    double first;
    double last;
    bool heldFrames;
    bool anchored = false;
    bool resumed = false;
    double lastTime = 0;
    std::vector<double> durations;
    std::vector<double> spacings;
    int headTimes = 0;
    double firstTime = 0;
    double secondTime = 0;
    double secondSlot = 0;
};
