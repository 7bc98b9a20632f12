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
    // What a figure was found from. Two figures found from one field or from the same data, or one
    // from the other, tell one thing: they are one witness, however well they agree.
    enum class Ground {
        // The header's field that declares the stream's length or its count of frames.
        streamField,
        // The header's field that declares the whole film's length.
        filmField,
        // The times that the container stamps on the packets that it reads.
        packetTimes,
        // The file's list of each packet's time and place.
        packetTables,
        // The bytes that the file holds, at the bit rate of the packets at its head.
        heldBytes,
        // The packets of the other streams.
        otherStreams,
    };

    // A witness that rests on what its kind does, as a rule.
    Witness(Kind kind, double end) : Witness(kind, end, groundOf(kind)) {}
    Witness(Kind kind, double end, Ground restsOn) : kind(kind), end(end), restsOn(restsOn) {}

    static Ground groundOf(Kind kind);
    // What a header declares, rather than what is measured from the data.
    bool declares() const { return kind == Kind::header || kind == Kind::filmHeader; }

    Kind kind;
    double end;
    Ground restsOn;
};

// Whether one witness bears the other out: they rest on different things, and one of them at
// least is measured from the data; two declared figures agree with nothing.
bool areTwo(const Witness& one, const Witness& other);

// Where two witnesses agree: the end taken, of the first kind in the order above of those that
// agree, and the kinds of the two.
struct Agreement {
    double end;
    Witness::Kind taken;
    Witness::Kind bearer;
};

// A length rests on two witnesses that are two and agree within a tenth of it; of those that
// agree, the first kind in the order above is taken. Where none agree, there is no length but the
// one that counting all packets gives: none is returned.
std::optional<Agreement> agreementOf(double start, std::span<const Witness> witnesses);
std::optional<double> agreedEnd(double start, std::span<const Witness> witnesses);

// For the record: what decided a stream's end.
struct Decision {
    // The two witnesses that agreed, the one taken first; none where its packets were counted.
    std::vector<Witness::Kind> witnesses;
    // Its own length was far off the others', and its packets did not bear it out: it took theirs.
    bool judged = false;
};

// For each stream, its start, what it may be decided by, and what it was decided to be. A stream
// judged by the others may start elsewhere than its packets told.
struct StreamLength {
    double start = 0;
    std::vector<Witness> witnesses;
    // False for a stream whose length tells nothing of the others', as one picture's.
    bool judges = true;
    // Its packets are in the file and follow one another, as far as they were read: its length is
    // its own, whatever the others' is.
    bool borneOut = true;
    std::optional<double> end;
    Decision decision;
};

// Decides each stream's end by its own witnesses, then those that none decide by the others' ends
// and the times of their packets at the tail as well. Where a stream stays undecided, its packets
// have to be counted to the end of the file.
void decideLengths(std::span<StreamLength> streams);

// A stream whose length is over ten times, or under a tenth of, that of every other that judges,
// and whose own packets do not bear it out, is judged by them: it takes the longest of theirs. A
// stream that tells nothing of the others', as one picture, takes the longest of theirs as well.
// One that starts over ten seconds after all others have ended starts with them.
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
    // The packets follow one another: no more than a few of those counted departed from those
    // before them, and the usual one lasts, and comes after the one before, no longer than a
    // stream may pause.
    bool follows() const;
    // The usual packet's duration, by its own account; 0 where none was told.
    double usualDuration() const { return medianOf(durations); }
    // The usual step from one packet's time to the next's; 0 where none was seen.
    double usualSpacing() const { return medianOf(spacings); }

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
    int noted = 0;
    int departures = 0;
    int headTimes = 0;
    double firstTime = 0;
    double secondTime = 0;
    double secondSlot = 0;
};
