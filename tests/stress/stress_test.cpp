// KORVANITE_STRESS_SEED and KORVANITE_STRESS_STEPS choose another run than the short ones. A seed
// fixes the steps but not the workers' timing, so a race may need several runs to show again.

#include "random_user.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

constexpr int shortRun = 250;
constexpr unsigned longestStepSeconds = 240;

std::vector<unsigned> seeds()
{
    if (qEnvironmentVariableIsSet("KORVANITE_STRESS_SEED"))
        return {static_cast<unsigned>(qEnvironmentVariableIntValue("KORVANITE_STRESS_SEED"))};
    return {1, 2, 3};
}

class Stress : public testing::TestWithParam<unsigned> {};

} // namespace

TEST_P(Stress, LosesNothing)
{
    const int asked = qEnvironmentVariableIntValue("KORVANITE_STRESS_STEPS");
    RandomUser user(GetParam());
    for (int left = asked > 0 ? asked : shortRun; left > 0 && !HasFailure(); --left) {
        alarm(longestStepSeconds); // ends a hang
        user.takeStep();
    }
    alarm(0);
}

INSTANTIATE_TEST_SUITE_P(Seed, Stress, testing::ValuesIn(seeds()),
                         testing::PrintToStringParamName());
