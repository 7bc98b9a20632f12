#pragma once

#include "core/clip_records.h"
#include "model/clip_times.h"
#include "plugins/effect_module.h"
#include "plugins/path_module.h"

#include <QRect>

#include <atomic>
#include <memory>

class SQObject;
using SQClip = std::shared_ptr<SQObject>;

// One item on the time line: a media clip, a generated clip, a title or a transition. A clip with
// video and audio is one object in two tracks. While it is in a track, only `selected` and
// `needsDrawing` may change without an SQWorkerHold.
class SQObject : public SQClipTimes {
public:
    enum Flag : std::uint32_t {
        videoFlag = 1u << 0,
        audioFlag = 1u << 4,
        transitionFlag = 1u << 8
    };
    static constexpr std::size_t mostEffects = 20;

    explicit SQObject(std::unique_ptr<SQModule> module);

    // A clip from time zero, as long as its module's default. A title needs its block.
    static SQClip make(std::unique_ptr<SQModule> module, const SQProjectSettings& project,
                       std::optional<Bytes> settings = {});

    // On a module of its own, without effects and path; null when that cannot be made.
    SQClip copy(const SQProjectSettings& project) const;

    // Re-times the clip, its effect windows and its envelope, and passes the settings on.
    void setProjectFormat(const SQProjectSettings& project);

    // The module takes a copy, and its cached pictures are dropped. Sets needsDrawing.
    void setSettings(Bytes block);
    const Bytes& settings() const;

    // False when the chain is full; the effect then stays with the caller.
    bool addEffect(std::unique_ptr<SQVideoEffectModule>& effect);
    std::unique_ptr<SQVideoEffectModule> removeEffect(const SQVideoEffectModule& effect);

    // For a reader outside an SQWorkerHold: the composer fills in the defaults of an unset record,
    // under the module's use lock.
    SQOverlaySettings currentOverlay() const;

    bool hasVideo() const { return flags & videoFlag; }
    bool hasAudio() const { return flags & audioFlag; }
    bool isTransition() const { return flags & transitionFlag; }
    bool isLinked() const { return hasVideo() && hasAudio(); }

    // The module as that class, or null.
    template <typename Module>
    Module* moduleAs() const
    {
        return dynamic_cast<Module*>(module.get());
    }

    // Takes up needsDrawing: a number that is new after each such request, and that no other clip
    // has. Both tracks of a linked clip learn of a change from it. Main thread.
    std::uint64_t drawingRevision();

    std::string name;
    std::unique_ptr<SQModule> module;
    SQOverlaySettings overlay = unsetOverlaySettings();
    std::optional<SQVolumeEnvelope> envelope = SQVolumeEnvelope{}; // none counts as all zero
    std::vector<std::unique_ptr<SQVideoEffectModule>> effects;
    std::unique_ptr<SQPathModule> path;
    bool selected = false;
    std::atomic<bool> needsDrawing = true; // set it when the clip's pictures or sound have changed
    bool locked = false;
    QRect videoRect; // in the panes, as last laid out; null while out of sight
    QRect audioRect;
    std::uint32_t flags = 0;

private:
    Bytes settingsBlock;
    std::uint64_t revision = 0;
};
