#pragma once

#include <optional>
#include <string>
#include <string_view>

// The "key=value" lines of one "[application]" section of an initialisation file. Every call reads
// the file anew, so two running programs do not undo each other's settings.
class SQProfile {
public:
    SQProfile(std::string file, std::string_view application);

    std::optional<std::string> value(std::string_view key) const;

    // A profile that cannot be written only costs a preference, so failures are merely traced.
    void setValue(std::string_view key, std::string_view value) const;

private:
    std::string file;
    std::string heading;
};
