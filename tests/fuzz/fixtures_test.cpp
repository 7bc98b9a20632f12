// The fixtures are inputs that once showed a fault, each named after it.

#include "targets/targets.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Samples have to be accepted, so a target that refuses everything fails here. Fixtures may be
// accepted or refused, but must not throw.
template <typename Target>
void runSamplesAndFixtures(const std::string& folder)
{
    Target target;
    for (const Bytes& sample : target.samples())
        EXPECT_TRUE(target.run(sample));
    // The folder has to exist, as directory_iterator throws otherwise, and its subfolders are not
    // descended into. FIXTURE_DIR must be a string literal for the slash to join it. A file that
    // cannot be read counts as a failure too.
    for (const auto& file : std::filesystem::directory_iterator(FIXTURE_DIR "/" + folder))
        EXPECT_NO_THROW(target.run(readFile(file.path().string()).value())) << file;
}

} // namespace

TEST(Fixtures, OfProjectsDoNoHarm)
{
    runSamplesAndFixtures<ProjectTarget>("project");
}

TEST(Fixtures, OfProfilesDoNoHarm)
{
    runSamplesAndFixtures<ProfilesTarget>("profiles");
}

TEST(Fixtures, OfMatroskaLayoutsDoNoHarm)
{
    runSamplesAndFixtures<MatroskaLayoutTarget>("matroskalayout");
}

TEST(Fixtures, OfMxfLayoutsDoNoHarm)
{
    runSamplesAndFixtures<MxfLayoutTarget>("mxflayout");
}

TEST(Fixtures, OfRiffLayoutsDoNoHarm)
{
    runSamplesAndFixtures<RiffLayoutTarget>("rifflayout");
}

TEST(Fixtures, OfSoundFramesDoNoHarm)
{
    runSamplesAndFixtures<SoundFramesTarget>("soundframes");
}

TEST(Fixtures, OfFlvTailsDoNoHarm)
{
    runSamplesAndFixtures<FlvTailTarget>("flvtail");
}
