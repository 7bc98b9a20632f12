/*
 * Writes the input as the profiles file, reads it back through the program's own reader and checks
 * that the profiles fit a project and survive a save unchanged.
 */
#include "targets.h"

#include "dialogs/format_profile.h"
#include "support/home.h"

namespace {

std::vector<SQFormatProfile> profilesIn(const Bytes& content)
{
    writeTestFile(std::string(profilesFile), content);
    return readProfiles();
}

} // namespace

bool ProfilesTarget::run(const Bytes& content)
{
    const std::vector<SQFormatProfile> profiles = profilesIn(content);
    require(!profiles.empty(), "there is a profile to choose");
    for (const SQFormatProfile& profile : profiles) {
        SQProjectSettings settings = newProjectSettings();
        applyProfile(profile, settings);
        require(areUsable(settings), "a project can use the profile");
        // A text as long as the whole array would leave no room for the zero that ends it, so the
        // size must stay below sizeof.
        require(fieldText(profile.name).size() < sizeof profile.name, "the name ends");
    }
    // A result that counts as true means that the saving failed.
    require(!writeProfiles(profiles), "the profiles can be saved");
    require(std::ranges::equal(readProfiles(), profiles,
                               [](const auto& a, const auto& b) { return sameBytes(a, b); }),
            "saved profiles read back the same");
    return true;
}

std::vector<Bytes> ProfilesTarget::samples()
{
    require(!writeProfiles({defaultProfile(), defaultProfile()}), "the profiles can be saved");
    return {readFile(profilesFile).value()};
}
