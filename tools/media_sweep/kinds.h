#pragma once

#include "fields.h"

#include <string>
#include <vector>

// A base file of one kind, as ffmpeg writes it, and the walk that finds its fields.
struct Kind {
    std::string name;      // also the base file's name
    std::string arguments; // of ffmpeg, before the file's name
    std::vector<Field> (*fields)(const Bytes& file);
};

const std::vector<Kind>& kinds();
