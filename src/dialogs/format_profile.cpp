/*
 * Reads, repairs and writes the list of format profiles, and copies a chosen one into a project's
 * settings. Records go to and from the file as their plain bytes, so readProfiles passes each
 * through madeUsable before anyone sees it.
 */
#include "dialogs/format_profile.h"

#include "core/stream.h"

namespace {

// A NaN from the file fails the comparison and becomes lowest, which std::clamp would not ensure.
// With lowest 5, 2.0 gives 5, 75.0 gives 60 and 12.5 stays.
double usableRate(double rate, int lowest)
{
    return rate >= lowest ? std::min<double>(rate, SQFormatProfile::highestRate) : lowest;
}

int usableSide(int pixels)
{
    return std::clamp(pixels, Limits::smallestPicture, Limits::largestPicture);
}

SQFormatProfile madeUsable(SQFormatProfile profile)
{
    // Writing the name back ends it with a zero and clears the bytes behind it.
    profile.setName(fieldText(profile.name));
    profile.width = usableSide(profile.width);
    profile.height = usableSide(profile.height);
    profile.exportRate = usableRate(profile.exportRate, SQFormatProfile::lowestExportRate);
    profile.projectRate = usableRate(profile.projectRate, SQFormatProfile::lowestProjectRate);
    // The int copy is needed because std::clamp takes references, which cannot bind to a packed
    // field.
    profile.sampleRate =
        std::clamp(int{profile.sampleRate}, Limits::lowestSampleRate, Limits::highestSampleRate);
    // Other values fall to the lower choice: 24 bits become 8, 6 channels become 1.
    profile.bits = profile.bits == 16 ? 16 : 8;
    profile.channels = profile.channels == 2 ? 2 : 1;
    return profile;
}

} // namespace

void SQFormatProfile::setName(std::string_view text)
{
    // The fill comes first, so text must not point into name. At most 79 bytes follow, which
    // leaves a closing zero.
    std::ranges::fill(name, '\0');
    std::ranges::copy(cutAtCharacter(text, sizeof name - 1), name);
}

SQFormatProfile defaultProfile()
{
    return {.name = {"New Profile"},
            .width = 320,
            .height = 200,
            .exportRate = 15.0,
            .projectRate = 30.0,
            .sampleRate = 44100,
            .bits = 16,
            .channels = 2,
            .reserved = {}};
}

std::vector<SQFormatProfile> readProfiles()
{
    const Bytes content = readFile(profilesFile).value_or(Bytes());
    SQStreamReader stream;
    stream.attach(content);
    const std::int32_t promised = stream.readInt();
    const std::size_t present = stream.remaining() / sizeof(SQFormatProfile);

    // The count is only an upper limit: 5 promised with 400 bytes left gives 400 / 156 = 2
    // profiles. A count of zero or less takes all complete records.
    std::vector<SQFormatProfile> profiles(promised > 0 ? std::min<std::size_t>(promised, present)
                                                       : present);
    for (SQFormatProfile& profile : profiles) {
        stream.read(writableBytesOf(profile));
        profile = madeUsable(profile);
    }
    if (profiles.empty())
        profiles.push_back(defaultProfile());
    return profiles;
}

std::error_code writeProfiles(const std::vector<SQFormatProfile>& profiles)
{
    SQStreamWriter stream;
    stream.writeInt(static_cast<std::int32_t>(profiles.size()));
    for (const SQFormatProfile& profile : profiles)
        stream.write(bytesOf(profile));
    return replaceFile(profilesFile, stream.bytes());
}

void applyProfile(const SQFormatProfile& profile, SQProjectSettings& settings)
{
    SQExportParams& params = settings.exportParams;
    // The project's picture and the export share one size, while their frame rates stay separate.
    params.outputWidth = settings.pictureWidth = profile.width;
    params.outputHeight = settings.pictureHeight = profile.height;
    settings.frameRate = profile.projectRate;
    params.outputFrameRate = profile.exportRate;
    params.sampleRate = profile.sampleRate;
    params.channels = profile.channels;
    params.bitsPerSample = profile.bits;
}
