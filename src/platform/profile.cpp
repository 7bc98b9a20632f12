#include "platform/profile.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/trace.h"

#include <algorithm>
#include <ranges>
#include <sstream>

namespace {

using Lines = std::vector<std::string>;

Lines readLines(const std::string& file)
{
    const Bytes content = readFile(file).value_or(Bytes());
    std::istringstream stream(std::string(content.begin(), content.end()));
    Lines lines;
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line.substr(0, line.find('\r')));
    return lines;
}

// The lines under a heading, which is appended when it is missing.
auto sectionOf(Lines& lines, const std::string& heading)
{
    auto start = std::ranges::find(lines, heading);
    if (start == lines.end())
        start = lines.insert(start, heading);
    ++start;
    const auto isHeading = [](const std::string& line) { return line.starts_with('['); };
    return std::ranges::subrange(start, std::find_if(start, lines.end(), isHeading));
}

auto findKey(const auto& section, const std::string& prefix)
{
    return std::ranges::find_if(section,
                                [&](const std::string& line) { return line.starts_with(prefix); });
}

} // namespace

SQProfile::SQProfile(std::string file, std::string_view application)
    : file(std::move(file)), heading('[' + std::string(application) + ']')
{
}

std::optional<std::string> SQProfile::value(std::string_view key) const
{
    Lines lines = readLines(file);
    const auto section = sectionOf(lines, heading);
    const std::string prefix = std::string(key) + '=';
    const auto line = findKey(section, prefix);
    return line == section.end() ? std::nullopt : std::optional(line->substr(prefix.size()));
}

void SQProfile::setValue(std::string_view key, std::string_view value) const
{
    Lines lines = readLines(file);
    const auto section = sectionOf(lines, heading);
    const std::string prefix = std::string(key) + '=';
    auto line = findKey(section, prefix);
    if (line == section.end())
        line = lines.emplace(line);
    *line = prefix + std::string(value.substr(0, value.find_first_of("\r\n")));

    Bytes content;
    for (const std::string& each : lines) {
        content.insert(content.end(), each.begin(), each.end());
        content.push_back('\n');
    }
    if (const auto error = replaceFile(resolvePath(file), content))
        trace(file + ": " + error.message());
}
