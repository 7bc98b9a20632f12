#include "imports/korva/survey.h"

#include "imports/korva/length_decision.h"
#include "imports/korva/tail_readers.h"
#include "imports/korva/watcher.h"

#include <algorithm>

namespace {

constexpr int mostOpeningPackets = 5000;
// Enough to tell how the container stamps them.
constexpr size_t soundBlocksWanted = 4;

// What the look at the head and the tail found of the file as a whole.
struct Findings {
    // The header gives each stream a length that its packets may be taken to bear out.
    bool declared = false;
    // The file lacks packets that its index lists.
    bool cut = false;
    // Of the packets that a cut AVI file's header counts, the share that it holds.
    double heldShare = 1;
    bool onePicture = false;
};

// What tells where each stream ends, in the order of `watchers`.
std::vector<StreamLength> witnessesOf(const Container& container, const FormatTraits& traits,
                                      const std::vector<Watcher*>& watchers,
                                      const Findings& findings, const Tail& tail)
{
    const AVFormatContext& format = container.format();
    const double filmStart = format.start_time == AV_NOPTS_VALUE
                                 ? 0
                                 : static_cast<double>(format.start_time) / AV_TIME_BASE;
    const double filmEnd = filmStart + static_cast<double>(format.duration) / AV_TIME_BASE;
    using FilmLength = FormatTraits::FilmLength;
    // Only some formats give the whole file's length in a field of its own, rather than as the
    // longest of the streams'.
    const bool filmDeclared =
        !findings.cut && format.duration > 0 &&
        (traits.filmLength == FilmLength::own
             ? findings.declared
             : traits.filmLength == FilmLength::givenToStreams &&
                   format.duration_estimation_method == AVFMT_DURATION_FROM_STREAM);
    std::vector<StreamLength> lengths;
    for (const Watcher* watcher : watchers) {
        const bool isMain = watcher == watchers.front();
        StreamLength length;
        length.start = watcher->start();
        // An MP4 track's length counts its samples from the first, where FFmpeg starts the stream
        // after the priming that a tag tells of; an edit list that skips the priming puts the
        // first sample before zero, from where the length it leaves counts.
        const double origin = traits.timesCounted ? watcher->origin()
                              : traits.listsEveryPacket
                                  ? std::min(watcher->start(), std::max(watcher->origin(), 0.0))
                                  : watcher->start();
        const std::optional<Witness> header =
            findings.declared ? watcher->declared(findings.heldShare, origin) : std::nullopt;
        if (header)
            length.witnesses.push_back(*header);
        if (const std::optional<Witness> tables =
                traits.listsEveryPacket ? watcher->listed() : std::nullopt)
            length.witnesses.push_back(*tables);
        // In Matroska, FFmpeg gives the streams the file's length.
        if (filmDeclared && (traits.filmLength == FilmLength::own || !header))
            length.witnesses.push_back({Witness::Kind::filmHeader, filmEnd});
        if (tail.timed && watcher->timedTailPackets() > 0)
            length.witnesses.push_back({Witness::Kind::tail, watcher->end()});
        const bool isVideo = watcher->stream()->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        if (const std::optional<double> end = isVideo ? tail.videoEnd : tail.soundEnd)
            length.witnesses.push_back({Witness::Kind::tail, *end});
        if (isMain && tail.counted) {
            // After a seek, FFmpeg counts the packets' times from what the header declares, as an
            // MP3 file's count of frames: they bear out nothing that rests on it.
            length.witnesses.push_back(
                {Witness::Kind::tail, watcher->end(), Witness::Ground::streamField});
            // The packets at the tail are as large as those at the head: the bytes are right.
            if (watcher->steadySize() && tail.bytesEnd)
                length.witnesses.push_back({Witness::Kind::bytes, *tail.bytesEnd});
        } else if (isMain && tail.bytesEnd) {
            length.witnesses.push_back({Witness::Kind::bytes, *tail.bytesEnd});
        } else if (const std::optional<double> end = watcher->pcmBytesEnd();
                   end && watchers.size() == 1) {
            length.witnesses.push_back({Witness::Kind::bytes, *end});
        }
        // A still picture's length tells nothing of the sound's.
        length.judges =
            !(findings.onePicture && watcher->stream()->codecpar->codec_type == AVMEDIA_TYPE_VIDEO);
        length.borneOut = watcher->follows();
        lengths.push_back(std::move(length));
    }
    return lengths;
}

// Where a stream's packets were counted: the end of the last, or what the header declares, where
// the last packet tells no duration and the packets bear the header out.
double countedEnd(const Watcher& watcher, const StreamLength& length)
{
    std::optional<double> declared;
    for (const Witness& witness : length.witnesses) {
        if (witness.kind == Witness::Kind::header)
            declared = witness.end;
    }
    return watcher.endBorneOut(declared);
}

// Where the witnesses of a stream's length do not agree, all of its packets are counted, from
// the first on: in one pass over the file for all such streams, but for the tracks of an MP4
// file, which lie in runs of their own. Where nothing was read yet but the packets at the head,
// the count goes on from them, so that no byte is read twice.
void countAll(Container& container, const FormatTraits& traits,
              const std::vector<Watcher*>& undecided, Watcher& video, Watcher& sound, bool atHead)
{
    if (undecided.empty())
        return;
    if (atHead && !traits.tracksInRuns)
        return readAll(container, video, sound);
    if (!container.canSeek())
        return;
    if (traits.tracksInRuns) {
        for (Watcher* watcher : undecided) {
            container.readOnly(*watcher->stream());
            if (!container.seek(*watcher->stream(), watcher->start()))
                continue;
            watcher->restart();
            readAll(container, video, sound);
        }
        return;
    }
    const Watcher& first = *std::ranges::min(undecided, {}, &Watcher::start);
    if (!container.seek(*first.stream(), first.start()))
        return;
    for (Watcher* watcher : undecided)
        watcher->restart();
    readAll(container, video, sound);
}

} // namespace

Survey survey(Container& container)
{
    const AVStream* videoStream = container.stream(AVMEDIA_TYPE_VIDEO);
    const AVStream* soundStream = container.stream(AVMEDIA_TYPE_AUDIO);
    if (!videoStream && !soundStream)
        return {};
    const FormatTraits traits = traitsOf(container);
    const bool decodesVideo = videoStream && !container.describedByHeader();
    Watcher video(container, videoStream, decodesVideo ? 1 : 0);
    Watcher sound(container, soundStream, soundBlocksWanted);

    const bool goesOn = readWhile(container, video, sound, [&](int count) {
        const bool mayBeStill = decodesVideo && video.packets() < 2;
        return count < mostOpeningPackets &&
               (video.wantsFrames() || sound.wantsFrames() || mayBeStill);
    });
    video.stopDecoding();
    sound.stopDecoding();

    const bool estimated =
        container.format().duration_estimation_method != AVFMT_DURATION_FROM_STREAM;
    const bool declared = container.describedByHeader() ||
                          (!estimated && video.declaresLength() && sound.declaresLength());
    const bool onePicture = container.holdsOnePicture() || (decodesVideo && video.packets() == 1);
    // The tables of an MP4 file list all its packets, and so bear its header out, unless the file
    // lacks some of them.
    const auto isCut = [&](const AVStream* stream) {
        return stream && container.listsPacketsBeyondEnd(*stream);
    };
    const bool cut = isCut(videoStream) || isCut(soundStream);
    const bool looksAtTail =
        goesOn && !container.holdsOnePicture() && (!container.describedByHeader() || cut);
    const std::optional<Container::CutAvi> cutAvi = declared ? container.cutAvi() : std::nullopt;
    const double heldShare = cutAvi ? cutAvi->heldShare.value_or(1) : 1;
    const Tail tail = looksAtTail ? readTail(container, traits, video, sound,
                                             videoStream ? *videoStream : *soundStream, declared,
                                             cutAvi.has_value())
                                  : Tail{};

    const Findings findings{declared, cut, heldShare, onePicture};
    std::vector<Watcher*> watchers;
    // A track whose tables are spoiled until they list no packet is left out, as FFmpeg leaves
    // it, and so is a stream of which no packet came where all were read: it tells nothing of
    // the others' length.
    const bool allRead = !goesOn || tail.readThrough;
    const auto holdsNothing = [&](const Watcher& watcher) {
        return traits.listsEveryPacket ? watcher.listsNoPacket()
                                       : allRead && watcher.packets() == 0;
    };
    for (Watcher* watcher : {&video, &sound}) {
        if (watcher->stream() && !holdsNothing(*watcher))
            watchers.push_back(watcher);
    }
    if (watchers.empty())
        return {};
    std::vector<StreamLength> lengths = witnessesOf(container, traits, watchers, findings, tail);
    // All packets were read already where the file ended first, or the look at its tail read on to
    // its end, or the file's layout counted them.
    const bool allCounted = allRead || tail.layoutCounted;
    if (!allCounted)
        decideLengths(lengths);
    for (size_t index = 0; index < lengths.size() && allCounted; ++index) {
        const bool isVideo = watchers[index] == &video;
        const std::optional<double> counted = isVideo ? tail.videoEnd : tail.soundEnd;
        watchers[index]->finishCount();
        lengths[index].end = goesOn && tail.layoutCounted && counted
                                 ? *counted
                                 : countedEnd(*watchers[index], lengths[index]);
    }
    const auto anyUndecided = [&] {
        return std::ranges::any_of(lengths, [](const StreamLength& length) { return !length.end; });
    };
    // Where the packets at the tail did not decide, the last clusters of a Matroska file may.
    if (!allCounted && tail.timed && traits.clustersFoundFromEnd && anyUndecided()) {
        if (const std::unique_ptr<Container> clusters = container.lastMatroskaClusters(2)) {
            video.restart();
            sound.restart();
            startTail(video, sound);
            readAll(*clusters, video, sound);
            lengths = witnessesOf(container, traits, watchers, findings, tail);
            decideLengths(lengths);
        }
    }
    std::vector<Watcher*> undecided;
    for (size_t index = 0; index < lengths.size(); ++index) {
        if (!lengths[index].end)
            undecided.push_back(watchers[index]);
    }
    // Only the packets at the head were read, where the tail was not looked at.
    const bool atHead = !looksAtTail || (declared && cutAvi);
    countAll(container, traits, undecided, video, sound, atHead);
    for (Watcher* watcher : undecided)
        watcher->finishCount();
    for (size_t index = 0; index < lengths.size(); ++index) {
        if (!lengths[index].end)
            lengths[index].end = countedEnd(*watchers[index], lengths[index]);
        lengths[index].borneOut = watchers[index]->follows();
    }
    judgeOutliers(lengths);
    Survey found;
    found.onePicture = onePicture;
    for (size_t index = 0; index < lengths.size(); ++index) {
        Watcher& watcher = *watchers[index];
        std::optional<StreamSurvey> result =
            watcher.result({lengths[index].start, *lengths[index].end});
        if (result)
            result->decidedBy = lengths[index].decision;
        (&watcher == &video ? found.video : found.sound) = std::move(result);
    }
    return found;
}
