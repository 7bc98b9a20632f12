/*
 * Reads a still picture by binding, opening and initialising an import module and then asking it
 * for the frame at 0 ms.
 */
#include "plugins/picture_reader.h"

#include "core/globals.h"

namespace {

constexpr int paletteDisplayBits = 8;

} // namespace

bool SQPictureReader::open(const std::string& file)
{
    return module.bindUnlisted() && module.open(file) && module.initialize();
}

void SQPictureReader::getFrame(SQImage& image)
{
    SQScratch scratch;
    module.getFrame(0, image, scratch);
}

bool readPicture(const std::string& file, SQImage& image)
{
    SQPictureReader reader;
    if (!reader.open(file))
        return false;
    reader.getFrame(image);
    return true;
}

bool readSamplePicture(const std::string& file, const std::string& eightBitFile, SQImage& image)
{
    // A display of 8 bits gets eightBitFile, one of 16 bits gets file.
    return readPicture(displayBitCount <= paletteDisplayBits ? eightBitFile : file, image);
}
