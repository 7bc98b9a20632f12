#pragma once

#include "core/project_settings.h"

#include <string_view>
#include <system_error>
#include <vector>

constexpr std::string_view profilesFile = "profiles.prf";

// The picture and sound format of a new project. The file has an int32 count and these records.
struct SQ_PACKED SQFormatProfile {
    static constexpr int lowestExportRate = 1;
    static constexpr int lowestProjectRate = 5;
    static constexpr int highestRate = 60;

    char name[80];
    std::int32_t width;
    std::int32_t height;
    double exportRate;
    double projectRate;
    std::int32_t sampleRate;
    std::int32_t bits;
    std::int32_t channels;
    std::uint8_t reserved[40];

    // Takes as many whole characters as fit.
    void setName(std::string_view text);
};

static_assert(sizeof(SQFormatProfile) == 156 && offsetof(SQFormatProfile, width) == 80 &&
              offsetof(SQFormatProfile, exportRate) == 88 &&
              offsetof(SQFormatProfile, sampleRate) == 104);

SQFormatProfile defaultProfile();

// The complete records of the file, brought into their ranges; without any, the default profile.
std::vector<SQFormatProfile> readProfiles();

// Leaves the earlier file whole when it fails.
[[nodiscard]] std::error_code writeProfiles(const std::vector<SQFormatProfile>& profiles);

void applyProfile(const SQFormatProfile& profile, SQProjectSettings& settings);
