/*
 * Runs a low-priority loop that fills the clip boxes of all tracks with pictures and waveforms.
 * Each wake-up is one pass, in which a track's boxes hand out jobs and a drawing method works
 * through a job piece by piece. Between pieces it checks whether another thread needs the way; if
 * so, the job stays unfinished and a later pass resumes it from its count of pieces done.
 * Thumbnails and waveform windows go through the module's cache, under the module's lock. The
 * image buffers are shared by all jobs, so a picture has to be painted before the next one is
 * made.
 */
#include "render/track_drawing.h"

#include "controls/painter.h"
#include "core/globals.h"
#include "core/image.h"
#include "plugins/transition_module.h"
#include "render/audio_pane.h"
#include "render/effect_chain.h"
#include "render/video_pane.h"

#include <cmath>

namespace {

// Columns and rows at a box's edges that are left to its border.
constexpr int boxInset = 2;

// A row of pictures along a box, one column apart.
struct Strip {
    int firstColumn; // from the box's left edge
    QSize picture;
};

constexpr Strip thumbnailStrip{2, {48, 37}};
constexpr Strip previewStrip{3, {68, 57}};
constexpr QSize thumbnailSize(48, 36);
constexpr QSize previewSize(72, 56);

// Where the n-th picture goes. The last one is narrower, and those after it are empty.
QRect placeInStrip(const Strip& strip, const QRect& box, int n)
{
    // In a box 100 columns wide, thumbnails start at columns 2 and 51. The second is cut to 46
    // columns, and the third would start at 100, outside the room, so it is empty and ends the
    // strip.
    const QPoint offset(strip.firstColumn + n * (strip.picture.width() + 1), boxInset);
    const QRect room = box.adjusted(0, 0, -boxInset - 1, -boxInset);
    // Qt intersects a rectangle of negative width as if it were mirrored, so a box too small for
    // its insets has to be ruled out first.
    return room.isEmpty() ? QRect() : QRect(box.topLeft() + offset, strip.picture) & room;
}

constexpr int soundWindowMs = 1000;

// The mean of the channels' samples, as a share of the whole range: -0.5 to 0.5.
float deflectionOf(std::span<const std::uint8_t> frame, std::size_t sampleBytes)
{
    // The offsets put the zero line at 127 for 8 bits and at -1 for 16. A 16-bit stereo frame of
    // 16383 and -1 gives (0.25 + 0) / 2, about 0.125.
    float sum = 0;
    for (std::size_t at = 0; at < frame.size(); at += sampleBytes) {
        if (sampleBytes == 1)
            sum += (frame[at] - 127) / 255.0f;
        else
            sum += (static_cast<std::int16_t>(frame[at] | frame[at + 1] << 8) + 1) / 65535.0f;
    }
    return sum / (frame.size() / sampleBytes);
}

// The deflection at each millisecond of the sound from that time on; fewer near its end. That is
// all that a waveform looks at, and a small part of the samples.
std::vector<float> decodeDeflections(SQModule& module, SQTimecode time)
{
    constexpr std::int32_t seekingKey = -1;
    const int rate = module.audioRate();
    const int bits = module.audioBits();
    const int channels = module.audioChannels();
    // deflectionOf() knows just these two sample sizes and divides by the number of samples in a
    // frame, which must not be zero.
    if (rate <= 0 || channels <= 0 || (bits != 8 && bits != 16))
        return {};
    const auto sound = module.getAudio(time, seekingKey, soundWindowMs, bits, channels, rate);
    const std::size_t sampleBytes = bits / 8;
    const std::size_t frameBytes = sampleBytes * channels;
    std::vector<float> deflections;
    for (std::size_t ms = 0; ms < soundWindowMs; ++ms) {
        // The division comes before the multiplication by frameBytes, so the offset stays on a
        // frame border: millisecond 3 at 22050 Hz in 16-bit stereo is frame 66, byte 264.
        const std::size_t at = ms * rate / 1000 * frameBytes;
        if (at + frameBytes > sound.size())
            break;
        deflections.push_back(deflectionOf(sound.subspan(at, frameBytes), sampleBytes));
    }
    return deflections;
}

// Reads a module's sound through its cache. The windows are the whole seconds of the source, so
// neither the samples nor the cache's keys depend on the column at which a pass begins.
class SoundReader {
public:
    explicit SoundReader(SQModule& module) : module(module) {}

    // Beyond the end of the sound, the last one that there was.
    float deflectionAt(SQTimecode time)
    {
        const std::int32_t ms = time.wholeMilliseconds();
        // Millisecond 2345 belongs to the window that starts at 2000 and is its entry 345.
        // Neighbouring columns mostly share a window, so load() runs only when the second changes.
        if (ms - ms % soundWindowMs != windowStart)
            load(time);
        // An index past the window leaves `deflection` at the value of the last column that had
        // one.
        if (const auto index = static_cast<std::size_t>(ms - windowStart); index < window.size())
            deflection = window[index];
        return deflection;
    }

private:
    void load(SQTimecode time)
    {
        // Without its frames the time is a whole second, which makes windowStart comparable with
        // the test in deflectionAt() and usable as a cache key.
        time.frames = 0;
        windowStart = time.wholeMilliseconds();
        // Held from the look-up to the write, so no other holder of the lock can come between a
        // miss and the entry that fills it.
        const std::scoped_lock lock(module);
        if (const auto cached = module.readCachedData(windowStart)) {
            // The window gets its size first because windowBytes() is a view of just as many
            // floats as it holds; 240 cached bytes make 60 of them.
            window.resize(cached->size() / sizeof(float));
            std::ranges::copy(*cached, windowBytes().begin());
        } else {
            window = decodeDeflections(module, time);
            module.writeCachedData(windowStart, windowBytes());
        }
    }

    std::span<std::uint8_t> windowBytes()
    {
        return {reinterpret_cast<std::uint8_t*>(window.data()), window.size() * sizeof(float)};
    }

    SQModule& module;
    // No time from zero on has this start, so the first look-up loads a window.
    std::int32_t windowStart = -soundWindowMs;
    std::vector<float> window;
    float deflection = 0;
};

void drawWaveColumn(SQPainter& painter, const QRect& box, int x, float deflection)
{
    constexpr int silenceMark = 2;
    const int height = box.bottom() - box.top() - 2 * boxInset;
    if (height <= 0)
        return;
    // With the box's top at 10 and its bottom at 54, the height is 40 and the middle 32. A
    // deflection of 0.25 reaches 10 rows each way, from 22 to 42; silence draws a short mark from
    // 32 to 34.
    const int middle = box.top() + boxInset + height / 2;
    const float reach = std::abs(deflection) * height;
    const int top = static_cast<int>(middle - reach);
    const int end = static_cast<int>(middle + reach) + (reach < 1 ? silenceMark : 0);
    painter.setColor(Colors::red);
    painter.drawLine({x, top}, {x, end});
}

// The work of the drawing thread, and its images.
class TrackArtist {
public:
    TrackArtist(SQWorkerSignal& signal, const SQTrackSet& video, const SQTrackSet& audio)
        : signal(signal), video(video), audio(audio)
    {
    }

    void run()
    {
        setThreadPriority(ThreadPriority::idleTime);
        for (;;) {
            signal.event.waitAndReset();
            const SQDrawingPass pass(signal);
            if (!pass.isAdmitted())
                return;
            drawTracks();

            // The next pass begins when the thread that was waiting has finished.
            if (std::exchange(gaveWay, false))
                signal.event.post();
        }
    }

private:
    // Once true, the answer holds for the rest of the pass, so that all the nested loops unwind
    // even if the other thread has finished meanwhile. run() clears it. A stop request ends the
    // pass by the same path.
    bool mustGiveWay()
    {
        gaveWay = gaveWay || SQDrawingPass::shouldYield() ||
                  signal.request() == SQWorkerSignal::Request::stop;
        return gaveWay;
    }

    void drawTracks()
    {
        for (const auto& track : video.tracks()) {
            if (!track->isTransitionTrack())
                drawTrack(*track, &TrackArtist::drawThumbnails);
        }
        for (const auto& track : video.tracks()) {
            if (track->isTransitionTrack())
                drawTrack(*track, &TrackArtist::drawPreviews);
        }
        for (const auto& track : audio.tracks())
            drawTrack(*track, &TrackArtist::drawWaveform);
    }

    // The way of drawing returns true when the job is done.
    void drawTrack(SQTrack& track, bool (TrackArtist::*draw)(SQClipBoxes&, const SQDrawingJob&))
    {
        // A job that was broken off is not marked as finished. If the cause was giving way, the
        // check below ends the loop before the job is begun again; otherwise the boxes decide what
        // comes next.
        while (const auto job = track.boxes.nextJob(track)) {
            if (mustGiveWay())
                return;
            if ((this->*draw)(track.boxes, *job))
                track.boxes.finish(*job);
        }
    }

    bool drawStrip(SQClipBoxes& boxes, const SQDrawingJob& job, const Strip& strip,
                   const std::function<const SQImage&(int x)>& pictureFrom)
    {
        // Pictures drawn in an earlier pass are skipped. The index alone determines the place, so
        // a resumed strip lines up with its first part.
        for (int n = job.piecesDone;; ++n) {
            const QRect place = placeInStrip(strip, job.box, n);
            if (place.isEmpty())
                return true;
            // Asked before the picture is made, so another thread waits for one picture at most.
            if (mustGiveWay())
                return false;
            const SQImage& picture = pictureFrom(place.left());
            if (!boxes.drawPiece(job, [&](auto& painter) { painter.drawImage(place, picture); }))
                return false;
        }
    }

    bool drawThumbnails(SQClipBoxes& boxes, const SQDrawingJob& job)
    {
        const SQTimecode firstShown = job.clip.localTime(job.scale.visibleStart);
        return drawStrip(boxes, job, thumbnailStrip, [&](int x) -> const SQImage& {
            // The strip starts at boxInset, so the first thumbnail is 0 pixels on and shows
            // firstShown itself; the second is 49 pixels on.
            const int frames = job.scale.framesOfPixels(x - job.box.left() - boxInset);
            return thumbnailOf(*job.clip.module, firstShown + SQTimecode(frames, job.scale.rate()));
        });
    }

    const SQImage& thumbnailOf(SQModule& module, SQTimecode time)
    {
        const std::scoped_lock lock(module);
        if (!module.readCachedImage(time.wholeMilliseconds(), thumbnail)) {
            // Whatever the module leaves untouched then shows the background and not the picture
            // made before.
            fillImage(thumbnail, backgroundColor);
            module.getFrameAt(time, thumbnail, scratch);
            module.writeCachedImage(time.wholeMilliseconds(), thumbnail);
        }
        return thumbnail;
    }

    bool drawPreviews(SQClipBoxes& boxes, const SQDrawingJob& job)
    {
        return drawStrip(boxes, job, previewStrip, [&](int x) -> const SQImage& {
            // A preview stands for the moment near its middle: one placed at x = 103 shows the
            // time at 135.
            const int middle = x - boxInset + previewStrip.picture.width() / 2;
            return previewOf(job.clip, job.scale.timeAtX(middle));
        });
    }

    const SQImage& previewOf(const SQObject& transition, SQTimecode t)
    {
        // Each roll takes and releases its own module's lock before the transition module is
        // locked, so these locks are never nested and both clips may use the same module.
        drawRoll(VideoTrack::rollA, t, previewA);
        drawRoll(VideoTrack::rollB, t, previewB);
        fillImage(preview, backgroundColor);
        if (auto* module = transition.moduleAs<SQTransitionModule>()) {
            // The lower bound of 1 keeps a preview at the very start of a transition from asking
            // for progress 0.
            const int progress =
                std::clamp<int>(transitionProgress(transition, t), 1, SQ_TRANSITION_END);
            const std::scoped_lock lock(*module);
            module->generateTransition(transition.settings(), progress, previewA, previewB,
                                       preview);
        }
        return preview;
    }

    void drawRoll(int trackIndex, SQTimecode t, SQImage& image)
    {
        fillImage(image, backgroundColor);
        if (const SQClip clip = video.tracks()[trackIndex]->findObjectAt(t)) {
            const std::scoped_lock lock(*clip->module);
            clip->module->getFrameAt(clip->localTime(t), image, scratch);
        }
    }

    bool drawWaveform(SQClipBoxes& boxes, const SQDrawingJob& job)
    {
        SoundReader sound(*job.clip.module);
        const QRect& box = job.box;
        // One column is one piece, so with 10 pieces done the drawing resumes 12 columns from the
        // left edge.
        for (int x = box.left() + boxInset + job.piecesDone; x < box.right() - boxInset; ++x) {
            if (mustGiveWay())
                return false;
            const float deflection = sound.deflectionAt(job.clip.localTime(job.scale.timeAtX(x)));
            const auto draw = [&](auto& painter) { drawWaveColumn(painter, box, x, deflection); };
            if (!boxes.drawPiece(job, draw))
                return false;
        }
        return true;
    }

    SQWorkerSignal& signal;
    const SQTrackSet& video;
    const SQTrackSet& audio;
    bool gaveWay = false;

    SQScratch scratch;
    SQImageBuffer thumbnail{thumbnailSize.width(), thumbnailSize.height()};
    SQImageBuffer previewA{previewSize.width(), previewSize.height()};
    SQImageBuffer previewB{previewSize.width(), previewSize.height()};
    SQImageBuffer preview{previewSize.width(), previewSize.height()};
};

} // namespace

SQTrackDrawingThread::SQTrackDrawingThread(SQWorkerSignal& signal, SQVideoPane& videoPane,
                                           SQAudioPane& audioPane)
    : signal(signal)
{
    // The artist lives inside the thread's function, and its images with it. It refers to the
    // panes' track sets, so both panes have to outlive the thread.
    thread.start([&] { TrackArtist(signal, videoPane.trackSet, audioPane.trackSet).run(); });
}

SQTrackDrawingThread::~SQTrackDrawingThread()
{
    stop();
}

void SQTrackDrawingThread::stop()
{
    // The request has to be set before the post, or the thread could wake, find the old request
    // and go back to waiting.
    signal.setRequest(SQWorkerSignal::Request::stop);
    signal.event.post();
    thread.wait();
}
