/*
 * Turns clip records into a stream and back, and ends overlaps between clips. writeClipRecord()
 * and RecordParser go through the same fields in the same order, so a change to one must be
 * matched in the other, with older versions still read. parseTracks() looks up each track's chunk
 * by name, reads records until it is used up, and gives up the whole result if one record is
 * refused.
 */
#include "model/track_record.h"

#include "model/object.h"

#include <array>

namespace {

constexpr std::int32_t oldestVersion = 1;
constexpr std::int32_t firstVersionWithEnvelope = 3;
constexpr int mostStoredHours = 255;

// Room that the format keeps for later use.
constexpr std::array<std::uint8_t, 4> spareBlob{};
constexpr int spareBlobCount = 2;
constexpr std::string_view spareEntryName = "Future1";
constexpr int spareEntryCount = 3;

// Version 1 had a shorter record in front of a title's text.
constexpr std::size_t oldTitleRecordSize = 184;
constexpr std::size_t convertedTitleSize = 704; // without the text

// A missing record becomes an empty blob, which readOptional() reads back as none.
template <PlainRecord Record>
void writeOptional(SQStreamWriter& stream, const std::optional<Record>& record)
{
    stream.writeBlob(record ? bytesOf(*record) : std::span<const std::uint8_t>());
}

void writePath(SQStreamWriter& stream, const std::optional<SQPathEntry>& entry)
{
    stream.writeInt(entry.has_value());
    if (!entry)
        return;
    stream.writeString(entry->file);
    writeOptional(stream, entry->path);
    stream.writeBlob(entry->values);
}

void writeEffect(SQStreamWriter& stream, const SQEffectEntry& effect)
{
    stream.writeInt(static_cast<std::int32_t>(ModuleType::videoEffect));
    stream.writeString(effect.file);
    effect.start.writeTo(stream);
    effect.end.writeTo(stream);
    stream.writeBlob(effect.values);
    stream.writeBlob(spareBlob);
}

// The old record goes to the front and the text to its new offset; the bytes between stay zero, as
// the vector starts out zeroed. The text ends at its first zero byte or at the end of the block,
// so a text of 10 bytes gives a block of 714.
std::optional<Bytes> convertOldTitle(const Bytes& old)
{
    if (old.size() <= oldTitleRecordSize)
        return std::nullopt;
    const auto text = old.begin() + oldTitleRecordSize;
    const auto terminator = std::find(text, old.end(), 0);
    Bytes block(convertedTitleSize + static_cast<std::size_t>(terminator - text));
    std::copy(old.begin(), text, block.begin());
    std::copy(text, terminator, block.begin() + SQ_TITLE_STORED_SIZE);
    return block;
}

// Reads one clip's record and brings it to the project's rate.
class RecordParser {
public:
    RecordParser(SQStreamReader& stream, int rate) : stream(stream), rate(rate) {}

    // Reads in stored order and decides at the end: a failed requirement is only noted in sound,
    // and the following fields are still read. The record is moved out, so a parser serves for one
    // clip.
    std::optional<SQClipRecord> parse()
    {
        version = stream.readInt();
        require(version >= oldestVersion && version <= clipRecordVersion);
        readSource();
        // The mark shares the stored integer with the clip's flags. It is split off here, and
        // writeClipRecord() puts it back.
        const auto flags = static_cast<std::uint32_t>(stream.readInt());
        record.flags = flags & ~placeTakenMark;
        record.placeTaken = flags & placeTakenMark;
        record.name = stream.readString();
        readSettings();
        for (SQTimecode* time : {&record.start, &record.end, &record.inPoint, &record.length})
            time->readFrom(stream);
        record.locked = stream.readInt() != 0;
        record.overlay = readOptional<SQOverlaySettings>().value_or(unsetOverlaySettings());
        readEnvelope();
        for (int i = 0; i < spareBlobCount; ++i)
            stream.readBlob();
        readPath();
        skipSpareEntries();
        readEffects();

        // Comes after readEnvelope(), which needs the length at its stored rate. The effects'
        // times have already been converted by readTime().
        record.setFrameRate(rate);
        require(record.end.hours <= mostStoredHours && record.inPoint.hours <= mostStoredHours);
        if (!sound || stream.failed())
            return std::nullopt;
        return std::move(record);
    }

private:
    // Once false, sound stays false, whatever later conditions give.
    void require(bool condition) { sound = sound && condition; }

    template <PlainRecord Record>
    std::optional<Record> readOptional()
    {
        const Bytes blob = stream.readBlob();
        // An empty blob means that there is no record. Any other wrong size makes the whole clip
        // unsound.
        if (blob.size() != sizeof(Record)) {
            require(blob.empty());
            return std::nullopt;
        }
        Record stored;
        std::ranges::copy(blob, writableBytesOf(stored).begin());
        return stored;
    }

    SQTimecode readTime()
    {
        SQTimecode time;
        time.readFrom(stream);
        time.setFrameRate(rate);
        time.normalize();
        return time;
    }

    void readSource()
    {
        record.source.type = static_cast<ModuleType>(stream.readInt());
        record.source.file = stream.readString();
        // The plugin's name is stored for imports only. Reading it for another type would shift
        // every field after it.
        if (record.source.type == ModuleType::importer)
            record.source.importPlugin = stream.readString();
    }

    void readSettings()
    {
        record.settings = stream.readBlob();
        if (record.source.type != ModuleType::title || record.settings.empty())
            return;
        // A title too short to convert becomes an empty block, which still has to pass the check
        // below.
        if (version == oldestVersion)
            record.settings = convertOldTitle(record.settings).value_or(Bytes());
        require(readTitleBlock(record.settings).has_value());
    }

    // Before the length is re-timed: its rate is that of the handles' frames.
    void readEnvelope()
    {
        // Before version 3 this place held a spare blob, so such a clip gets a default envelope.
        // From version 3 on, an empty blob means that it has none.
        if (version < firstVersionWithEnvelope) {
            stream.readBlob(); // one more spare blob
            record.envelope.emplace();
            return;
        }
        record.envelope = readOptional<SQVolumeEnvelope>();
        if (!record.envelope)
            return;
        constexpr int highest = SQVolumeEnvelope::highestLevel;
        for (SQVolumeEnvelope::Handle& handle : record.envelope->handle)
            handle.level = std::clamp(handle.level, -highest, highest);
        retimeEnvelope(*record.envelope, record.length.wholeRate(), rate);
    }

    void readPath()
    {
        // Only a 1 announces a path; with another value no more fields of it are read.
        if (stream.readInt() != 1)
            return;
        SQPathEntry& entry = record.path.emplace();
        entry.file = stream.readString();
        // Unlike in readOptional(), a record of another size does not refuse the clip: the entry
        // keeps its file and values and goes without the path.
        if (SQPathRecord path{}; stream.readBlobInto(writableBytesOf(path)))
            entry.path = path;
        entry.values = stream.readBlob();
    }

    void skipSpareEntries()
    {
        // The contents are dropped, but they have to be read for the stream to reach the effects.
        for (int i = 0; i < spareEntryCount; ++i) {
            stream.readInt();
            stream.readString();
            stream.readBlob();
        }
    }

    void readEffects()
    {
        // Unsigned, so that a stored -1 becomes 4294967295 and fails the limit rather than passing
        // as a small number. The loop then does not run, as sound is false.
        const auto count = static_cast<std::uint32_t>(stream.readInt());
        require(count <= SQObject::mostEffects);
        while (sound && record.effects.size() < count) {
            require(static_cast<ModuleType>(stream.readInt()) == ModuleType::videoEffect);
            // Braces evaluate their initialisers from left to right, so the reads follow the
            // stored order: file, start, end, values.
            record.effects.push_back({.file = stream.readString(),
                                      .start = readTime(),
                                      .end = readTime(),
                                      .values = stream.readBlob()});
            stream.readBlob();
        }
    }

    SQStreamReader& stream;
    const int rate;
    std::int32_t version = 0;
    SQClipRecord record;
    bool sound = true;
};

bool suitsTrack(const SQClipRecord& record, TrackKind kind, int index)
{
    const bool video = record.flags & SQObject::videoFlag;
    const bool audio = record.flags & SQObject::audioFlag;
    const bool onTransitionTrack = isTransitionIndex(kind, index);
    // The video flag has to match the pane, so a clip with both video and audio is refused on an
    // audio track. The transition flag has to be set on "Fx" and nowhere else.
    if (video != (kind == TrackKind::video) ||
        onTransitionTrack != static_cast<bool>(record.flags & SQObject::transitionFlag))
        return false;
    switch (record.source.type) {
    case ModuleType::importer: return !onTransitionTrack && (video || audio);
    case ModuleType::title: return !onTransitionTrack && video && !audio;
    case ModuleType::transition: return onTransitionTrack && !audio;
    default: return false;
    }
}

std::optional<SQTrackRecord> parseTrack(SQStreamReader& stream, TrackKind kind, int index, int rate)
{
    SQTrackRecord track;
    // When the chunk is not found the loop is skipped, and the track comes out empty unless the
    // stream reports a failure.
    const bool found = stream.findChunk(chunkTag(trackName(kind, index)));
    while (found && stream.remaining() > 0) {
        auto record = RecordParser(stream, rate).parse();
        if (!record || !suitsTrack(*record, kind, index))
            return std::nullopt;
        track.push_back(std::move(*record));
    }
    if (stream.failed())
        return std::nullopt;
    std::ranges::stable_sort(track, {}, &SQClipRecord::start);
    return track;
}

std::optional<std::vector<SQTrackRecord>> parsePane(SQStreamReader& stream, TrackKind kind,
                                                    const SQProjectSettings& settings)
{
    std::vector<SQTrackRecord> tracks;
    // The settings decide which chunks are looked up: with two extra tracks, "Va" to "V2" make
    // five for video, and "Aa" to "A2" four for audio.
    for (int index = 0; index < trackCount(kind, settings); ++index) {
        auto track = parseTrack(stream, kind, index, settings.wholeRate());
        if (!track)
            return std::nullopt;
        tracks.push_back(std::move(*track));
    }
    return tracks;
}

} // namespace

void writeClipRecord(SQStreamWriter& stream, const SQClipRecord& record)
{
    stream.writeInt(clipRecordVersion);
    stream.writeInt(static_cast<std::int32_t>(record.source.type));
    stream.writeString(record.source.file);
    if (record.source.type == ModuleType::importer)
        stream.writeString(record.source.importPlugin);
    const std::uint32_t flags = record.flags | (record.placeTaken ? placeTakenMark : 0);
    // Written as raw bytes because the value is unsigned; the parser takes it back with readInt().
    stream.write(bytesOf(flags));
    stream.writeString(record.name);
    stream.writeBlob(record.settings);
    for (const SQTimecode& time : {record.start, record.end, record.inPoint, record.length})
        time.writeTo(stream);
    stream.writeInt(record.locked);
    stream.writeBlob(bytesOf(record.overlay));
    writeOptional(stream, record.envelope);
    for (int i = 0; i < spareBlobCount; ++i)
        stream.writeBlob(spareBlob);
    writePath(stream, record.path);
    // Has to write as many entries as skipSpareEntries() reads, each an integer, a string and a
    // blob.
    for (int i = 0; i < spareEntryCount; ++i) {
        stream.writeInt(0);
        stream.writeString(spareEntryName);
        stream.writeBlob(spareBlob);
    }
    stream.writeInt(static_cast<std::int32_t>(record.effects.size()));
    for (const SQEffectEntry& effect : record.effects)
        writeEffect(stream, effect);
}

std::optional<SQTimelineRecord> parseTracks(SQStreamReader& stream,
                                            const SQProjectSettings& settings)
{
    auto video = parsePane(stream, TrackKind::video, settings);
    auto audio = parsePane(stream, TrackKind::audio, settings);
    if (!video || !audio)
        return std::nullopt;
    return SQTimelineRecord{std::move(*video), std::move(*audio)};
}

bool collide(const SQClipTimes& a, std::uint32_t aFlags, const SQClipTimes& b, std::uint32_t bFlags)
{
    constexpr std::uint32_t kinds = SQObject::videoFlag | SQObject::audioFlag;
    // A clip with only video and one with only audio never collide, even at the same times.
    return (aFlags & bFlags & kinds) && a.touches(b.start, b.end);
}

// The list is a copy, so sorting leaves the caller's order alone, but the cuts reach the caller's
// records through the pointers.
void separateClips(std::vector<SQClipRecord*> records)
{
    std::ranges::stable_sort(records, {}, &SQClipRecord::start);
    SQClipRecord* lastVideo = nullptr;
    SQClipRecord* lastAudio = nullptr;
    // Compares a clip with the one before it of the same kind, which the sort has made the earlier
    // of the two.
    const auto follow = [](SQClipRecord*& last, SQClipRecord& record) {
        if (last)
            separate(*last, record);
        last = &record;
    };
    // A clip with both kinds takes part in both rows. Given video at 0 to 100, a clip with both at
    // 80 to 200 and audio at 150 to 300, the first is separated from the second and the second
    // from the third; the first and third are never compared.
    for (SQClipRecord* record : records) {
        if (record->flags & SQObject::videoFlag)
            follow(lastVideo, *record);
        if (record->flags & SQObject::audioFlag)
            follow(lastAudio, *record);
    }
}
