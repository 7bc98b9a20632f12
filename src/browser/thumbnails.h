#pragma once

#include "browser/pages.h"
#include "core/image.h"

#include <QSize>

class SQModule;

constexpr QSize thumbnailSize(60, 52);

// Never changed once it is made, so that threads can share it.
using SQThumbnail = std::shared_ptr<const SQImageBuffer>;

// White.
std::shared_ptr<SQImageBuffer> blankThumbnail();

// The position of the moving thumbnails, which runs from the start to the end and back.
class SQSweep {
public:
    int progress(int atEnd) const { return atEnd / steps * step; }
    bool isAtTurn() const { return step == 0 || step == steps; }
    void advance();

private:
    static constexpr int steps = 20;

    int step = 0;
    int direction = 1;
};

// The pictures that a page makes its thumbnails of. One that cannot be read is white.
class SQPagePictures {
public:
    SQPagePictures() = default;
    explicit SQPagePictures(BrowserPage page);

    // Of one of the page's modules, which no other thread is using.
    SQThumbnail thumbnailOf(SQModule& module, const SQSweep& sweep) const;

    // For media without a picture, on the pages that list folders.
    SQThumbnail soundIcon() const { return pictures.back(); }

private:
    std::vector<SQThumbnail> pictures;
};
