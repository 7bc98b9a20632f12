/*
 * Draws titles into a picture of the project's size and shows it scaled to the window. A run ties
 * the generator to a private copy of the title: beginRun() makes both, renderFrame() draws from
 * them, and endRun() drops them. Without memory for the picture, drawing does nothing.
 */
#include "editors/title_preview.h"

#include "controls/painter.h"
#include "core/globals.h"
#include "editors/layouts.h"
#include "editors/preview_pictures.h"
#include "platform/desktop.h"
#include "platform/resources.h"

#include <tuple>

namespace {

constexpr int windowId = 18799;
constexpr int pictureAreaId = 18101;
constexpr QSize largestPreview(512, 400);
constexpr QSize smallestPreview(40, 40);
constexpr int gapToEditor = 50;
constexpr int raiseOverEditor = 10;
constexpr int gapToDesktopEdge = 10;

} // namespace

SQTitlePreview::SQTitlePreview(QWidget* editor, const SQProjectSettings& project,
                               std::function<void()> onPaint)
    : SQFrame(windowId, editor), projectSize(project.pictureWidth, project.pictureHeight),
      pictureArea(new SQSurface(pictureAreaId, nullptr, toQColor(backgroundColor)))
{
    // The result can be ignored because the drawing methods check picture.pixels themselves.
    std::ignore = allocImage(projectSize.width(), projectSize.height(), picture);
    setWindowTitle(text(windowId));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    asColumn(this, {pictureArea});
    pictureArea->setMinimumSize(smallestPreview);
    pictureArea->setPaintHandler(std::move(onPaint));
    resize(previewSize(project, largestPreview));
}

void SQTitlePreview::placeLeftOf(QWidget& editor)
{
    const int leftmost = desktopArea(&editor).left() + gapToDesktopEdge;
    QRect editorArea = editor.geometry();
    // With the desktop's left edge at 0 and a preview 512 wide, the editor starts no further left
    // than 10 + 512 + 50 = 572.
    editorArea.moveLeft(std::max(editorArea.left(), leftmost + width() + gapToEditor));
    centreOver(editor, editorArea);

    // Its lower edge stands above the editor's by half its own height and a little more.
    QRect area({}, size());
    area.moveRight(editor.geometry().left() - gapToEditor);
    // For an editor whose bottom is at 600 and a preview 400 high, this gives 600 - 200 - 10 =
    // 390.
    area.moveBottom(editor.geometry().bottom() - height() / 2 - raiseOverEditor);
    placeOnScreen(*this, area);
}

int SQTitlePreview::beginRun(SQTitle title)
{
    endRun();
    if (!picture.pixels)
        return 0;
    title.options.pictureWidth = static_cast<std::int32_t>(picture.width);
    title.options.pictureHeight = static_cast<std::int32_t>(picture.height);
    // Cleared so that no old count is passed on; the value returned below is read only after the
    // run has been made.
    title.options.frameCount = 0;
    if (title.text.empty())
        title.text.push_back(' ');
    run.emplace(generator, runTitle.emplace(std::move(title)));
    return runTitle->options.frameCount;
}

void SQTitlePreview::renderFrame(int frame)
{
    if (!picture.pixels)
        return;
    fillImage(picture, backgroundColor);
    // Without a run, the plain background is still shown.
    if (run)
        run->generateFrame(picture, frame);
    drawPicture();
}

void SQTitlePreview::endRun()
{
    // The run was made from runTitle, so it has to go first.
    run.reset();
    runTitle.reset();
}

void SQTitlePreview::renderFirstFrame(SQTitle title)
{
    beginRun(std::move(title));
    renderFrame(0);
    endRun();
}

// Scaled smoothly, since dropping rows and columns would tear thin letters apart.
void SQTitlePreview::drawPicture()
{
    const QImage whole(picture.pixels, static_cast<int>(picture.width),
                       static_cast<int>(picture.height), picture.bytesPerRow, QImage::Format_RGB32);
    const SQSurface::Access area(*pictureArea);
    // QImage::scaled() returns an image sharing the same pixels when the size already fits. The
    // copy keeps the surface from pointing into picture, which the next frame overwrites.
    area.image() =
        whole.scaled(area.image().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).copy();
}
