/*
 * Turns a project into text that can be compared, from the live editor or from the bytes of a
 * file. Both ways end in the same clip records and the same lineOf() functions, so equal projects
 * give equal text whichever way they came. Derived values are reset before a record is hashed, and
 * hashes stand for the data that is too long to print. expectSoundTracks() is separate: it checks
 * the rules that the live tracks must keep.
 */
#include "project_state.h"

#include "app/window_layout.h"
#include "model/stored_clip.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::size_t hashOf(std::span<const std::uint8_t> bytes)
{
    // The standard promises equal hashes within one run of the program alone, so these texts are
    // for comparing and not for keeping.
    return std::hash<std::string>()({bytes.begin(), bytes.end()});
}

// Changes the record in place, so lineOf() passes its own copy.
void forgetDerivedValues(SQClipRecord& record)
{
    const SQOverlaySettings& overlay = record.overlay;
    // An overlay that equals the defaults for its own key colour says no more than one that was
    // not set, so both are written as unset.
    const SQColor key = SQColor::of(overlay.keyRed, overlay.keyGreen, overlay.keyBlue);
    if (sameBytes(overlay, defaultOverlaySettings(key)))
        record.overlay = unsetOverlaySettings();
    if (record.envelope) {
        record.envelope->hiddenLeft = 0;
        for (SQVolumeEnvelope::Handle& handle : record.envelope->handle)
            handle.x = 0;
    }
    if (record.path && record.path->path)
        record.path->path->scaleX = record.path->path->scaleY = 0;
}

std::string lineOf(SQProjectSettings settings)
{
    // The window positions are part of the hashed bytes. Laying them out for one fixed screen size
    // makes them equal whatever the user did to the windows.
    layOutWindows(settings, {1280, 1024});
    settings.startMaximized = 0;
    settings.exportParams = {};
    std::ostringstream line;
    line << settings.wholeRate() << " frames a second, " << settings.extraTracks
         << " extra tracks #" << hashOf(bytesOf(settings)) << '\n';
    return line.str();
}

// Hashes of the parts that the line does not show, so that a difference names its field.
std::string partsOf(const SQClipRecord& record)
{
    // Writes an otherwise empty record with this one part in it, so the hash changes with that
    // part and nothing else.
    const auto hashOfPart = [](const auto& change) {
        SQClipRecord part;
        change(part);
        SQStreamWriter stream;
        writeClipRecord(stream, part);
        return hashOf(stream.bytes());
    };
    std::ostringstream parts;
    parts << "source #" << hashOfPart([&](SQClipRecord& part) { part.source = record.source; })
          << ", flags " << record.flags << ", overlay #" << hashOf(bytesOf(record.overlay))
          << ", volume #"
          << hashOfPart([&](SQClipRecord& part) { part.envelope = record.envelope; }) << ", path #"
          << hashOfPart([&](SQClipRecord& part) { part.path = record.path; }) << ", effects #"
          << hashOfPart([&](SQClipRecord& part) { part.effects = record.effects; });
    return parts.str();
}

std::string lineOf(const std::string& track, SQClipRecord record)
{
    // Must come before the record is written, or the derived values would get into the hashes.
    forgetDerivedValues(record);
    SQStreamWriter stream;
    writeClipRecord(stream, record);
    std::ostringstream line;
    // The last hash covers the complete record. If it alone differs, the change is in a field that
    // has no entry of its own in the line.
    line << track << ' ' << record.start.frameCount() << '-' << record.end.frameCount() << '+'
         << record.inPoint.frameCount() << ' ' << record.name << (record.locked ? ", locked" : "")
         << ", " << record.effects.size() << " effects, settings #" << hashOf(record.settings)
         << ", " << partsOf(record) << ", all #" << hashOf(stream.bytes()) << '\n';
    return line.str();
}

std::string linesOf(TrackKind kind, const std::vector<SQTrackRecord>& tracks)
{
    std::string lines;
    // The index is turned into a name with trackName(), which has to agree with the names of the
    // live tracks for the two texts to match.
    for (int index = 0; index < std::ssize(tracks); ++index) {
        for (const SQClipRecord& record : tracks[index])
            lines += lineOf(trackName(kind, index), record);
    }
    return lines;
}

void expectSoundClip(const SQObject& clip, const SQTrack& track, const SQTrack* linked, int rate)
{
    for (const SQTimecode& time : {clip.start, clip.end, clip.inPoint, clip.length})
        EXPECT_EQ(time.frameRate, rate);
    // The end still belongs to the clip: one that starts at 100 with length 39 ends at 139, and
    // the next may start at 140.
    EXPECT_EQ(clip.end.frameCount(), clip.start.frameCount() + clip.length.frameCount());
    EXPECT_TRUE(track.kind == TrackKind::video ? clip.hasVideo() : clip.hasAudio());
    EXPECT_EQ(clip.isTransition(), track.isTransitionTrack());
    // Without a linked track the left side is false, so a clip there must not claim to be linked.
    EXPECT_EQ(linked && linked->contains(clip), clip.isLinked());
}

} // namespace

std::string stateOf(const Editor& editor)
{
    // Held until the return, so the workers stay out while the clips are read.
    const SQWorkerHold hold;
    std::string state = lineOf(editor.window.projectSettings());
    for (const SQTrackSet* set : {&editor.video.trackSet, &editor.audio.trackSet}) {
        for (const auto& track : set->tracks()) {
            for (const SQClip& clip : track->clips()) {
                // A linked clip is in a video and an audio track, and is written for its video
                // track alone to get one line.
                if (track->kind == TrackKind::video || !clip->isLinked())
                    state += lineOf(track->name, recordOf(*clip));
            }
        }
    }
    return state;
}

std::optional<std::string> stateOfFile(const Bytes& content)
{
    const auto file = SQProjectFile::parse(content);
    // A refusal gives no text, whereas value() further down insists that the tracks of an accepted
    // file can be read.
    if (!file)
        return std::nullopt;
    SQStreamReader stream;
    stream.attach(content);
    const SQTimelineRecord tracks = parseTracks(stream, file->settings).value();
    // Nothing is filtered here, so this matches stateOf() only if the file holds a linked clip
    // once, among the video tracks.
    return lineOf(file->settings) + linesOf(TrackKind::video, tracks.video) +
           linesOf(TrackKind::audio, tracks.audio);
}

void expectSoundTracks(const Editor& editor)
{
    const SQProjectSettings& settings = editor.window.projectSettings();
    const SQTrackSet& video = editor.video.trackSet;
    const SQTrackSet& audio = editor.audio.trackSet;
    for (const SQTrackSet* set : {&video, &audio}) {
        EXPECT_EQ(std::ssize(set->tracks()), trackCount(set->kind, settings));
        for (const auto& track : set->tracks()) {
            // The counterpart is looked up in the other set under the same index, and may be null.
            const SQTrack* linked = (set == &video ? audio : video).linkedTrack(track->index);
            // Lets the first clip start at frame 0, as the comparison below is strict.
            int lastEnd = -1;
            for (const SQClip& clip : track->clips()) {
                SCOPED_TRACE(track->name + ' ' + clip->start.toText());
                EXPECT_GT(clip->start.frameCount(), lastEnd);
                lastEnd = clip->end.frameCount();
                expectSoundClip(*clip, *track, linked, settings.wholeRate());
            }
        }
    }
}
