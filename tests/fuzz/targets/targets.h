#pragma once

#include "support/timeline/timeline.h"

// What the fuzzers do with each input, in a PrivateHome. A broken promise throws. samples() are
// sound files, from which a fuzzer sets out.

inline void require(bool kept, const char* promise)
{
    if (!kept)
        throw std::logic_error(std::string("Broken promise: ") + promise);
}

// A project that is not refused loads, composes, mixes and can be saved and opened again.
class ProjectTarget {
public:
    // Makes the media that the samples and the fixtures name.
    ProjectTarget();

    // False when the file is refused.
    bool run(const Bytes& content);

    // Between them they use every bundled plug-in.
    std::vector<Bytes> samples();

private:
    void beginProject(const SQProjectSettings& settings);
    void play(const SQObject& clip);
    Bytes written() const;

    TestTimeline timeline;
    SQWorkerHold hold;
};

// Whatever the file holds, it gives profiles that a project can use and that can be saved.
class ProfilesTarget {
public:
    bool run(const Bytes& content);
    std::vector<Bytes> samples();
};

// Whatever the bytes, the reader of a Matroska file's layout tells places within the file, the last
// clusters last first, whether searched for from the end or walked to from the first, a cluster's
// blocks in order, and reads no more than a few times the file.
class MatroskaLayoutTarget {
public:
    bool run(const Bytes& content);
    std::vector<Bytes> samples();
};

// Whatever the bytes, the walk through an AVI file's chunks tells its lists of packets in order,
// the count of its chunks of packets holds each chunk once, and neither reads more than a few
// times the file.
class RiffLayoutTarget {
public:
    bool run(const Bytes& content);
    std::vector<Bytes> samples();
};

// Whatever the bytes, the look at an MXF file's header partition reads only the file's head, once,
// and the walk over its triplets reads each one's head once and counts each element once.
class MxfLayoutTarget {
public:
    bool run(const Bytes& content);
    std::vector<Bytes> samples();
};

// Whatever the bytes, the walk over the heads of a bare stream's frames of AAC or AC-3 reads each
// head once and counts each frame once.
class SoundFramesTarget {
public:
    bool run(const Bytes& content);
    std::vector<Bytes> samples();
};

// Whatever the file holds, the walk back over an FLV file's last tags reads each place once, and
// stops after so many tags.
class FlvTailTarget {
public:
    bool run(const Bytes& content);
    std::vector<Bytes> samples();
};
