#include "kinds.h"

namespace {

// Small, so that thousands of files open in minutes: two seconds of a tiny moving picture and a
// tone, with a key frame each half second, so that a cut file holds several.
const std::string picture = "-f lavfi -i testsrc2=s=64x48:r=25 ";
const std::string tone = "-f lavfi -i sine=f=440:r=44100 ";
const std::string film = picture + tone + "-t 2 -g 12 -c:v libx264 -preset veryfast ";
const std::string sound = tone + "-t 2 ";

} // namespace

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all = {
        {"film.mp4", film + "-c:a aac", isoBoxFields},
        {"faststart.mp4", film + "-c:a aac -movflags +faststart", isoBoxFields},
        {"film.mov", film + "-c:a aac", isoBoxFields},
        {"fragments.mp4", film + "-c:a aac -movflags frag_keyframe+empty_moov+default_base_moof",
         isoBoxFields},
        {"film.mkv", film + "-c:a aac", ebmlFields},
        {"film.webm",
         picture + tone + "-t 2 -g 12 -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -c:a libopus",
         ebmlFields},
        {"film.avi", film + "-c:a libmp3lame", riffFields},
        {"film.flv", film + "-c:a aac", flvFields},
        {"film.ts", film + "-c:a aac", transportStreamFields},
        {"tone.wav", sound + "-c:a pcm_s16le", riffFields},
        {"tone.aiff", sound, aiffFields},
        {"tone.mp3", sound + "-c:a libmp3lame -q:a 4", mpegAudioFields},
        {"tone.flac", sound, flacFields},
        // Pages of a tenth of a second, so that a cut file holds some whole.
        {"tone.ogg", sound + "-c:a libvorbis -page_duration 100000", oggFields},
        {"tone.m4a", sound + "-c:a aac -movflags +faststart", isoBoxFields},
    };
    return all;
}
