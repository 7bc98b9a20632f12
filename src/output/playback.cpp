/*
 * Steers an import module's blocking play calls from one worker thread. Requests such as a seek
 * edit shared wishes under the mutex and raise the module's stop word, so that a running play
 * returns and runWorker chooses again, with a wanted picture going before playing. The lock is
 * free while the module works, so that new requests and the position callback can take it. The
 * module must outlive this object.
 */
#include "output/playback.h"

#include <utility>

namespace {

constexpr int firstSeekBufferSize = 10;

std::atomic<SQPlayback*> activePlayback = nullptr;

} // namespace

SQPlayback::SQPlayback(SQImportModule& module, const SQPlayerCanvas& canvas,
                       std::function<void(const Status&)> onChange)
    : module(module), canvas(canvas), onChange(std::move(onChange)), seekBuffer(firstSeekBufferSize)
{
    // The callback finds its object through this pointer, so pointer, canvas and callback are set
    // before the worker starts.
    activePlayback = this;
    module.info.playerWindow = &this->canvas;
    module.info.positionCallback = reportPosition;
    module.importPlayOpen();
    worker.start([this] { runWorker(); });
}

SQPlayback::~SQPlayback()
{
    // Raising the stop word brings the worker back from the module, and waiting for it keeps
    // importPlayClose from running beside a play call.
    change([this] { closing = true; });
    worker.wait();
    module.importPlayClose();
    module.info.playerWindow = nullptr;
    module.info.positionCallback = nullptr;
    activePlayback = nullptr;
}

void SQPlayback::playOrPause()
{
    change([this] { status.playing = !status.playing; });
}

void SQPlayback::rewind()
{
    change([this] {
        status = {};
        pictureWanted = true;
    });
}

void SQPlayback::seek(int ms)
{
    change([this, ms] {
        status.positionMs = ms;
        pictureWanted = true;
    });
}

void SQPlayback::setHeld(bool isHeld)
{
    change([this, isHeld] { held = isHeld; });
}

void SQPlayback::redraw()
{
    const std::scoped_lock lock(mutex);
    // A running play is told of the change without being stopped; otherwise the worker draws one
    // picture.
    if (status.playing && !held)
        sqStoreWord(&module.info.windowChanged, 1);
    else
        pictureWanted = true;
    changed.notify_one();
}

// Every change makes a running importPlay return, so that the worker looks at the wishes again.
void SQPlayback::change(const std::function<void()>& edit)
{
    const std::scoped_lock lock(mutex);
    edit();
    sqStoreWord(&module.info.stopWord, 1);
    onChange(status);
    changed.notify_one();
}

void SQPlayback::reportPosition(std::int32_t ms)
{
    SQPlayback& playback = *activePlayback;
    const std::scoped_lock lock(playback.mutex);
    if (playback.pictureWanted) // a play that is being stopped must not undo the user's seek
        return;
    playback.status.positionMs = std::max(ms, 0);
    playback.onChange(playback.status);
}

void SQPlayback::runWorker()
{
    std::unique_lock lock(mutex);
    while (!closing) {
        if (std::exchange(pictureWanted, false))
            callPlugin(lock, &SQImportModule::importPlayBlit);
        else if (status.playing && !held)
            playOn(lock);
        else
            changed.wait(lock);
    }
}

void SQPlayback::playOn(std::unique_lock<std::mutex>& lock)
{
    // Cleared with the lock still held, so that no request made from now on has its stop word
    // wiped out.
    sqStoreWord(&module.info.stopWord, 0);
    callPlugin(lock, &SQImportModule::importPlay);
    // A word that is still 0 means that nobody asked for a stop and the clip ran out.
    const bool reachedEnd = !sqLoadWord(&module.info.stopWord);
    if (reachedEnd) {
        status = {};
        pictureWanted = true;
        onChange(status);
    }
}

// Seeks to the position and calls the entry, without the playback's lock meanwhile.
void SQPlayback::callPlugin(std::unique_lock<std::mutex>& lock, void (SQImportModule::*entry)())
{
    // Copied before unlocking, because a seek may change the status meanwhile.
    const int positionMs = status.positionMs;
    lock.unlock();
    {
        const std::scoped_lock use(module);
        module.importPlaySeek(seekBuffer, positionMs);
        (module.*entry)();
    }
    lock.lock();
}
