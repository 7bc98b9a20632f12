#pragma once

#include "imports/korva/picture_source.h"
#include "imports/korva/player.h"
#include "imports/korva/sound_source.h"

// A file that the host has opened. It holds no descriptor and no decoder of its own, but borrows
// them from a pool that all files share, so calls for any two files must not overlap. Where the
// file has gone or is damaged, pictures leave the background as it is and sound is silence.
class MediaFile {
public:
    // Throws MediaError.
    explicit MediaFile(const std::string& path);
    ~MediaFile();

    void describe(SQImportInfo& info) const;
    void paint(int64_t ms, const SQImage& image);
    void seekSound(int64_t ms);
    // Valid until the next call.
    std::span<uint8_t> nextSound(int64_t durationMs, const SampleFormat& format);

    // The player has its own decoders, and may run beside the calls above.
    void openPlayer(SQImportInfo& info) { openedPlayer.emplace(facts, info); }
    void closePlayer() { openedPlayer.reset(); }
    Player* player() { return openedPlayer ? &*openedPlayer : nullptr; }

private:
    struct Pools;

    SoundSource& soundSource(const SampleFormat& format);

    const MediaFacts facts;
    // Shared, so that a file can still be closed while the program's statics are being destroyed.
    std::shared_ptr<Pools> pools;
    std::optional<int64_t> lastPictureMs;
    int64_t soundMs = 0;
    bool soundContinues = false;
    std::vector<uint8_t> soundBuffer;
    std::optional<Player> openedPlayer;
};
