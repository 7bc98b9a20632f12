#pragma once

#include "core/clip_records.h"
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
class SQObject {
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

    // The module takes a copy, and its cached pictures are dropped.
    void setSettings(Bytes block);
    const Bytes& settings() const;

    // False when the chain is full; the effect then stays with the caller.
    bool addEffect(std::unique_ptr<SQVideoEffectModule>& effect);
    std::unique_ptr<SQVideoEffectModule> removeEffect(const SQVideoEffectModule& effect);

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

    // The time in the source that shows at time t of the time line.
    SQTimecode localTime(SQTimecode t) const { return t - start + inPoint; }

    // Sets the start, and the end to match the length.
    void moveTo(SQTimecode newStart);

    std::string name;
    SQTimecode start;
    SQTimecode end; // start + length, and still part of the clip
    SQTimecode inPoint;
    SQTimecode length;
    std::unique_ptr<SQModule> module;
    SQOverlaySettings overlay = unsetOverlaySettings();
    std::optional<SQVolumeEnvelope> envelope = SQVolumeEnvelope{}; // none counts as all zero
    std::vector<std::unique_ptr<SQVideoEffectModule>> effects;
    std::unique_ptr<SQPathModule> path;
    bool selected = false;
    std::atomic<bool> needsDrawing = true;
    bool locked = false;
    QRect videoRect; // in the panes, as last laid out
    QRect audioRect;
    std::uint32_t flags = 0;
};
