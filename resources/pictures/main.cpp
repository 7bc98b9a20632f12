// draw_pictures <folder>: draws the pictures that the program reads by name.

#include "brand.h"
#include "icons.h"
#include "palette.h"
#include "scenes.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>

#include <iostream>

namespace {

constexpr QSize previewSize(200, 200);
constexpr QSize thumbnailSize(60, 52);
// Used for the .tif file alone.
constexpr int losslessTiffCompression = 1;

// The names are string literals, so the bare pointers stay valid.
struct NamedPicture {
    const char* file;
    QImage image;
};

// One scene yields four files: a preview and a thumbnail, each in full colour and with a colour
// table.
struct Sample {
    Drawing scene;
    const char* preview;
    const char* indexedPreview;
    const char* thumbnail;
    const char* indexedThumbnail;
};

// An indexed image has at most 256 colours; diffusing the error keeps the gradients of the scenes
// from breaking into bands.
QImage indexed(const QImage& image)
{
    return image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither | Qt::PreferDither);
}

// Draws everything in memory before the first file is written. Text is drawn here, so the
// application object must already exist.
std::vector<NamedPicture> allPictures()
{
    std::vector<NamedPicture> pictures{
        {"prvmovie.bmp", render(drawMovieIcon, iconBox, thumbnailSize)},
        {"prvanim.bmp", render(drawAnimationIcon, iconBox, thumbnailSize)},
        {"prvsound.bmp", render(drawSoundIcon, iconBox, thumbnailSize)},
        {"vxpal.bmp", colorPalette()},
        {"splash.png", render(drawSplash, splashSize, splashSize)},
        {"about.tif", render(drawCredits, creditsSize, creditsSize)}};

    const Sample samples[] = {
        {lettered(drawMeadow, "A"), "trnprv_a.bmp", "8va.bmp", "trnsml_a.bmp", "8vasml.bmp"},
        {lettered(drawSunset, "B"), "trnprv_b.bmp", "8vb.bmp", "trnsml_b.bmp", "8vbsml.bmp"},
        {drawBalloon, "vfxprv.bmp", "8fx.bmp", "vfxsml.bmp", "8fxsml.bmp"},
        {drawLighthouse, "vptprv.bmp", "8pt.bmp", "vptsml.bmp", "8ptsml.bmp"}};
    for (const Sample& sample : samples) {
        const QImage preview = render(sample.scene, sceneBox, previewSize);
        // Drawn from the scene again, not scaled from the preview, so edges stay sharp. The box is
        // square and the thumbnail is not: a scene shrinks to 0.3 across and 0.26 down.
        const QImage thumbnail = render(sample.scene, sceneBox, thumbnailSize);
        pictures.insert(pictures.end(), {{sample.preview, preview},
                                         {sample.indexedPreview, indexed(preview)},
                                         {sample.thumbnail, thumbnail},
                                         {sample.indexedThumbnail, indexed(thumbnail)}});
    }
    return pictures;
}

bool write(const QImage& image, const QString& path)
{
    // The writer picks the format from the file name's suffix, so the names in allPictures()
    // decide it.
    QImageWriter writer(path);
    if (path.endsWith(".tif"))
        writer.setCompression(losslessTiffCompression);
    if (writer.write(image))
        return true;
    std::cerr << qPrintable(path) << ": " << qPrintable(writer.errorString()) << '\n';
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: draw_pictures <folder>\n";
        return EXIT_FAILURE;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Fonts need an application, but a build machine need not have a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Both variables are read when the application is constructed, so they must be settled before
    // that.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    const QGuiApplication application(argc, argv);

    // Ends at the first failure with a failing exit code, which a build can act on; files written
    // before it stay. The folder must exist, as nothing here creates it.
    for (const auto& [file, image] : allPictures())
        if (!write(image, folder.filePath(file)))
            return EXIT_FAILURE;
    return EXIT_SUCCESS;
}
