#pragma once

#include "plugins/import_module.h"

// Reads the program's own pictures through the default import plug-in, even before the scan.
class SQPictureReader {
public:
    bool open(const std::string& file);

    // Only after open() has succeeded. The picture is fitted to the image.
    void getFrame(SQImage& image);

private:
    SQImportModule module{std::string(defaultImportPlugin), SQImportModule::Caches::without};
};

// Leaves the image as it was when the picture cannot be read.
bool readPicture(const std::string& file, SQImage& image);

// The same for a sample picture, which has a variant for displays of 8 bits or fewer.
bool readSamplePicture(const std::string& file, const std::string& eightBitFile, SQImage& image);
