/*
 * Makes small videos and sounds with the ffmpeg command and reads files back as raw frames and
 * samples. The work goes through runCommand, which turns a failed command into an exception, so a
 * caller never goes on with half a file. Names are pasted into shell command lines, so they must
 * hold nothing the shell would interpret, such as a single quote. Relative names land in the
 * current directory.
 */
#include "support/media.h"

#include "support/home.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace {

// The filter is appended to the source's filter chain, so it is either empty or starts with a
// comma.
std::string encode(const std::string& name, const TestVideo& video, const std::string& filter)
{
    std::ostringstream arguments;
    arguments << "-f lavfi -i \"color=" << video.color << ":s=" << video.width << 'x'
              << video.height << ":r=" << video.rate << ",format=rgb24" << filter << "\" ";
    if (video.sound)
        arguments << "-f lavfi -i sine=440:r=44100 -ac 2 -c:a pcm_s16le ";
    // The sources have no end of their own, so -t is what stops them. FFV1 is lossless and the
    // pixels stay RGB, so colours can be compared exactly after decoding.
    arguments << "-t " << video.seconds << " -c:v ffv1 -pix_fmt bgr0 '" << name << "'";
    ffmpeg(arguments.str());
    return absolutePath(name);
}

} // namespace

Bytes runCommand(const std::string& commandLine)
{
    FILE* pipe = popen(commandLine.c_str(), "r");
    Bytes output;
    std::array<std::uint8_t, 65536> block{};
    // Reads to the end before pclose, so that the command can write all it has. Without a pipe the
    // count is 0 and the loop is skipped.
    while (const std::size_t count = pipe ? std::fread(block.data(), 1, block.size(), pipe) : 0)
        output.insert(output.end(), block.begin(), block.begin() + count);
    if (!pipe || pclose(pipe) != 0)
        throw std::runtime_error("Failed: " + commandLine);
    return output;
}

Bytes ffmpeg(const std::string& arguments)
{
    return runCommand("ffmpeg -nostdin -y -v error " + arguments);
}

std::string makeVideo(const std::string& name, const TestVideo& video)
{
    return encode(name, video, "");
}

std::string makeNumberedVideo(const std::string& name, const TestVideo& video)
{
    // Frame 300 gets red 300 mod 256 = 44 and green 1, so 65536 frames can be told apart.
    return encode(name, video, ",geq=r='mod(N,256)':g='floor(N/256)':b=0");
}

Bytes decodeFrames(const std::string& file)
{
    // With passthrough no frame is repeated or dropped to even out the rate, so the frames counted
    // are those in the file.
    return ffmpeg("-i '" + file + "' -an -fps_mode passthrough -f rawvideo -pix_fmt bgra -");
}

std::vector<std::int16_t> decodeSamples(const std::string& file)
{
    const Bytes bytes = ffmpeg("-i '" + file + "' -vn -f s16le -");
    std::vector<std::int16_t> samples(bytes.size() / 2);
    if (!samples.empty())
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

void makeSoundInTwoStretches(const std::string& arguments, const std::string& name,
                             std::pair<int, int> first, std::pair<int, int> second)
{
    ffmpeg(arguments + " " + name);
    Bytes file = readFile(name).value();
    // The film's edit list comes first; that of the delayed sound holds a pause and the rest.
    const Bytes editList = {'e', 'l', 's', 't'};
    auto found = std::search(file.begin(), file.end(), editList.begin(), editList.end());
    // The 4 steps over the name just found, or the search would stop at the same list again.
    found = std::search(found + 4, file.end(), editList.begin(), editList.end());
    // After the name come 4 bytes of version and flags and a big-endian count, whose lowest byte
    // is at 11. The entries follow at 12.
    if (found == file.end() || found[11] != 2)
        throw std::runtime_error("no edit list of two entries for the sound in " + name);
    const std::pair<int, int> stretches[] = {first, second};
    for (std::size_t entry = 0; entry < 2; ++entry) {
        const auto at = found + 12 + 12 * static_cast<std::ptrdiff_t>(entry);
        for (int byte = 0; byte < 4; ++byte) {
            // An entry is 12 bytes: length, start and a rate that is left alone. Both numbers are
            // written highest byte first, so 1000 becomes 00 00 03 E8. The file keeps its size, so
            // no other offset in it moves.
            at[byte] = static_cast<std::uint8_t>(stretches[entry].first >> (24 - 8 * byte));
            at[4 + byte] = static_cast<std::uint8_t>(stretches[entry].second >> (24 - 8 * byte));
        }
    }
    writeTestFile(name, file);
}
