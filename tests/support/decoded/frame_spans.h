#pragma once

#include <string>

// The arguments that have ffprobe print a line for each frame that it decodes: its kind, its time
// and how long it lasts.
inline constexpr const char* frameEntries =
    "-show_entries frame=media_type,best_effort_timestamp_time,pkt_duration_time -of csv=p=0";

// Where ffmpeg's decoded frames begin and end, from the first frame to the end of the last, for
// each kind of stream and for both together, in seconds; -1 for none.
struct FrameSpans {
    double video = -1;
    double sound = -1;
    double both = -1;
};

// From the lines that ffprobe prints with `frameEntries`.
FrameSpans frameSpansOf(const std::string& lines);
