// Writes the format profiles that the program comes with into the current directory, unless it has
// some already.

#include "dialogs/format_profile.h"

#include <filesystem>
#include <iostream>

namespace {

SQFormatProfile profile(const std::string& kind, int width, int height, int rate)
{
    SQFormatProfile made = defaultProfile();
    made.setName(kind + ' ' + std::to_string(width) + " x " + std::to_string(height) + ", " +
                 std::to_string(rate) + " fps");
    made.width = width;
    made.height = height;
    made.exportRate = made.projectRate = rate;
    return made;
}

} // namespace

int main()
{
    if (std::filesystem::exists(profilesFile))
        return 0;
    const std::error_code error =
        writeProfiles({profile("Full HD", 1920, 1080, 30), profile("Full HD", 1920, 1080, 25),
                       profile("HD", 1280, 720, 30), profile("SD", 640, 480, 25)});
    if (error)
        std::cerr << profilesFile << ": " << error.message() << '\n';
    return error ? 1 : 0;
}
