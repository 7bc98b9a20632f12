#pragma once

#include "core/image.h"
#include "core/project_settings.h"
#include "platform/frame.h"
#include "plugins/title_generator.h"

#include <optional>

class SQSurface;

// The window beside the title editor. It draws a title at the project's size, as a clip would, and
// shows it at its own. It goes with its editor and not before.
class SQTitlePreview : public SQFrame {
public:
    // onPaint asks for the picture to be made again.
    SQTitlePreview(QWidget* editor, const SQProjectSettings& project,
                   std::function<void()> onPaint);

    // Moves the editor to the right where the desktop has no room for both otherwise.
    void placeLeftOf(QWidget& editor);

    // A run of the generator on the title, in which renderFrame() draws its frames. For one
    // thread at a time. Returns the number of the title's last frame.
    int beginRun(SQTitle title);
    void renderFrame(int frame);
    void endRun();

    // The first frame, in a run of its own.
    void renderFirstFrame(SQTitle title);

    // False when memory is short for a picture of the project's size; the window then stays empty.
    bool hasPicture() const { return picture.pixels != nullptr; }
    QSize pictureSize() const { return projectSize; }

private:
    bool handleClose() override { return false; }
    void drawPicture();

    SQTitleGenerator generator;
    std::optional<SQTitle> runTitle;
    std::optional<SQTitleGenerator::Run> run;
    const QSize projectSize;
    SQImageBuffer picture; // without pixels when memory is short
    SQSurface* pictureArea;
};
