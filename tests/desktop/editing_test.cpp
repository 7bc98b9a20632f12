#include "desktop/desktop.h"
#include "support/editor/editor.h"
#include "support/home.h"
#include "support/media.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include <unistd.h>

namespace {

// The pixels along the middle of a row, from a time to a later one.
QImage rowStrip(const QImage& screen, QPoint from, QPoint to)
{
    return screen.copy(from.x(), from.y(), to.x() - from.x(), 1);
}

// The red of each frame of the film is its number.
QRgb frameColor(int frame)
{
    return qRgb(frame, 0, 0);
}

bool isBlank(const QImage& strip)
{
    for (int x = 0; x < strip.width(); ++x) {
        if (strip.pixel(x, 0) != trackBackground)
            return false;
    }
    return true;
}

} // namespace

TEST(RealProgram, EditsSavesAndReopensAFilm)
{
    constexpr QRgb outline = 0xFF808080;
    makeNumberedVideo("clip.mkv", {.seconds = 2, .sound = true, .width = 64, .height = 36});
    Desktop desktop;
    const auto at = [&](int row, double seconds) { return desktop.pointOn(row, seconds); };
    const QPoint belowTimes(0, 10);
    const QPoint firstPicture(10, 0);
    const auto waitForPicture = [&](QPoint point) {
        desktop.waitForScreen([&](const QImage& screen) {
            const QRgb pixel = screen.pixel(point);
            return qGreen(pixel) == 0 && qBlue(pixel) == 0;
        });
    };
    // The rows that no clip is left on, all the way through what the outlines passed over.
    const auto rowsLeftAreBlank = [&](const QImage& screen) {
        return isBlank(rowStrip(screen, at(Row::va, 0.05), at(Row::va, 8))) &&
               isBlank(rowStrip(screen, at(Row::fx, 0.05), at(Row::fx, 8)));
    };

    desktop.startNewProject();
    desktop.insertMedia("clip.mkv", at(Row::va, 1));
    desktop.waitForColor(at(Row::va, 1) + firstPicture, frameColor(0));

    // Into the other pane with the button held. The move begins with the sixth pixel.
    desktop.press(at(Row::va, 1) + QPoint(20, 0));
    desktop.moveTo(at(Row::va, 1) + QPoint(26, 0));
    desktop.waitForColor(at(Row::va, 1.5) + belowTimes, outline);
    desktop.moveTo(at(Row::ab, 0.5) + QPoint(25, 0));
    desktop.waitForColor(at(Row::vb, 0.7) + belowTimes, outline);
    desktop.waitForColor(at(Row::va, 1.5) + belowTimes, trackBackground);
    desktop.release();
    waitForPicture(at(Row::vb, 0.7));
    desktop.waitForScreen(rowsLeftAreBlank);

    for (const auto& [from, to] : {std::pair(2.5, 2.0), std::pair(2.0, 1.0)}) {
        desktop.press(at(Row::vb, from) + QPoint(1, 0));
        desktop.moveTo(at(Row::vb, to));
        desktop.release();
        desktop.waitForColor(at(Row::vb, to + 0.2), trackBackground);
    }
    desktop.waitForScreen(rowsLeftAreBlank);
    desktop.key("ctrl+z");
    waitForPicture(at(Row::vb, 1.3));

    // A left trim shows the pictures from the new in-point on, and its undo those from the old.
    desktop.press(at(Row::vb, 0.5) + QPoint(1, 0));
    desktop.moveTo(at(Row::vb, 1.5) + QPoint(1, 0));
    desktop.release();
    desktop.waitForColor(at(Row::vb, 1.5) + firstPicture, frameColor(30));
    desktop.waitForColor(at(Row::vb, 1), trackBackground);
    desktop.key("ctrl+z");
    desktop.waitForColor(at(Row::vb, 0.5) + firstPicture, frameColor(0));

    // The time line as drawn, with its thumbnails and its waveform, once nothing is selected and
    // the drawing has come to rest. Left of the viewer and the browser, which stand over the rows.
    desktop.click(at(Row::v1, 0.2));
    QImage pictures;
    QImage sound;
    desktop.waitForScreen([&](const QImage& screen) {
        const QImage lastPictures =
            std::exchange(pictures, rowStrip(screen, at(Row::vb, 0.05), at(Row::vb, 2.9)));
        const QImage lastSound =
            std::exchange(sound, rowStrip(screen, at(Row::ab, 0.05), at(Row::ab, 2.9)));
        return pictures == lastPictures && sound == lastSound && !isBlank(sound);
    });
    desktop.saveAs("film");
    desktop.quit();

    desktop.startWithProject("film");
    desktop.waitForScreen([&](const QImage& screen) {
        return rowStrip(screen, at(Row::vb, 0.05), at(Row::vb, 2.9)) == pictures &&
               rowStrip(screen, at(Row::ab, 0.05), at(Row::ab, 2.9)) == sound &&
               rowsLeftAreBlank(screen);
    });
    desktop.click(at(Row::va, 1) - QPoint(0, 30)); // the ruler
    desktop.waitForColor(desktop.waitForWindow("^0:00:01.00$").topLeft() + QPoint(20, 20),
                         frameColor(15));

    // At rest the program waits for the user and uses no processor time.
    desktop.moveTo(at(Row::va, 10));
    desktop.waitForScreen([&](const QImage& screen) { return screen == desktop.screenshot(); });
    const long busy = desktop.processorTicks();
    sleep(5);
    EXPECT_LE(desktop.processorTicks() - busy, 2) << "clock ticks in five seconds";
    desktop.quit();

    EXPECT_EQ(SavedProject("film.kpf").timeline(), "Vb 15-60 | Ab 15-60");
}

// The viewer and the browser float over the tracks. What the pointer lets go over them lands on
// none of the tracks that they hide.
TEST(RealProgram, KeepsWhatIsLetGoOverTheViewerOrTheBrowserOffTheTracks)
{
    const QString viewerTitle = "^[0-9]+:[0-9]{2}:[0-9]{2}\\.[0-9]{2}$";
    const QString browserTitle = "^Module Browser$";
    makeNumberedVideo("clip.mkv", {.seconds = 2, .sound = true, .width = 64, .height = 36});
    Desktop desktop;
    const auto at = [&](int row, double seconds) { return desktop.pointOn(row, seconds); };
    const QPoint firstPicture(10, 0);
    const auto soundRowIsBlank = [&](int row) {
        return [&, row](const QImage& screen) {
            return isBlank(rowStrip(screen, at(row, 0.05), at(row, 12)));
        };
    };

    desktop.startNewProject();
    desktop.insertMedia("clip.mkv", at(Row::va, 1));
    desktop.waitForColor(at(Row::va, 1) + firstPicture, frameColor(0));
    // Over the overlay tracks, the viewer from 3 seconds on and the browser from 7.
    desktop.moveWindow(viewerTitle, at(Row::vb, 3) - QPoint(0, 20));
    desktop.moveWindow(browserTitle, at(Row::v1, 7) - QPoint(0, 20));

    // A move shows its outline on the track under the pointer and on the sound track linked to
    // it, and none over either window. Let go there, it puts the clip back.
    for (const auto& [row, over] : {std::pair(Row::v1, 3.5), std::pair(Row::v2, 8.0)}) {
        desktop.press(at(Row::va, 1) + QPoint(20, 0));
        desktop.moveTo(at(Row::va, 1) + QPoint(26, 0));
        desktop.moveTo(at(row, 0.5));
        desktop.waitForScreen(
            [&](const QImage& screen) { return !soundRowIsBlank(row + 5)(screen); });
        desktop.moveTo(at(row, over));
        desktop.waitForScreen(soundRowIsBlank(row + 5));
        desktop.release();
        desktop.waitForColor(at(Row::va, 1) + firstPicture, frameColor(0));
    }

    // A clip that follows the pointer is not placed by a click over them.
    desktop.pickUpMedia("clip.mkv", at(Row::ab, 4));
    desktop.moveTo(at(Row::v1, 0.5));
    desktop.waitForScreen([&](const QImage& screen) { return !soundRowIsBlank(Row::a1)(screen); });
    desktop.moveTo(at(Row::v1, 3.5));
    desktop.waitForScreen(soundRowIsBlank(Row::a1));
    desktop.click(at(Row::v1, 3.5));
    desktop.waitForScreen(soundRowIsBlank(Row::a1));
    desktop.moveTo(at(Row::vb, 0.5) + QPoint(1, 0));
    desktop.click(at(Row::vb, 0.5));
    desktop.waitForColor(at(Row::vb, 0.5) + firstPicture, frameColor(0));

    desktop.saveAs("film");
    desktop.quit();
    EXPECT_EQ(SavedProject("film.kpf").timeline(), "Va 30-90 | Vb 15-75 | Aa 30-90 | Ab 15-75");
}

// Its last volume handle stands at the right edge of the window, which a long clip runs on past.
TEST(RealProgram, FadesOutAClipAtTheRightEdgeOfTheWindow)
{
    makeNumberedVideo("clip.mkv", {.seconds = 4, .sound = true, .width = 64, .height = 36});
    Desktop desktop;
    desktop.startNewProject();
    const int row = desktop.pointOn(Row::aa, 0).y();
    const QImage empty = desktop.screenshot();
    int edge = empty.width() - 1;
    while (empty.pixel(edge, row) != trackBackground)
        --edge;
    const int seconds = (edge - 80) / 80 - 1; // a second or two of it in sight, the rest beyond
    desktop.insertMedia("clip.mkv", desktop.pointOn(Row::aa, seconds));

    const QPoint handle(edge - 7, row); // the left column of its box
    desktop.press(handle);
    for (int down = 2; down <= 40; down += 2)
        desktop.moveTo(handle + QPoint(0, down));
    desktop.release();
    desktop.saveAs("faded");
    desktop.quit();

    const SavedProject saved("faded.kpf");
    const std::string span =
        std::to_string(30 * seconds) + '-' + std::to_string(30 * seconds + 120);
    EXPECT_EQ(saved.timeline(), "Va " + span + " | Aa " + span);
    EXPECT_EQ(saved.clip("Aa").envelope->handle[3].level, -15);
}

TEST(RealProgram, RefusesAProjectWhosePicturesDoNotFitIntoMemoryAndGoesOnWithANewOne)
{
    makeNumberedVideo("clip.mkv", {.seconds = 1, .width = 64, .height = 36});
    Desktop desktop;
    desktop.startNewProject();
    desktop.insertMedia("clip.mkv", desktop.pointOn(Row::va, 1));
    desktop.saveAs("film");
    desktop.quit();

    // 64 MB for each picture.
    Bytes file = readFile("film.kpf").value();
    std::int32_t pathLength = 0;
    std::memcpy(&pathLength, file.data() + 12, sizeof pathLength);
    const std::size_t settingsAt = 16 + pathLength;
    for (const std::size_t side :
         {offsetof(SQProjectSettings, pictureWidth), offsetof(SQProjectSettings, pictureHeight)}) {
        const std::int32_t pixels = 4000;
        std::memcpy(file.data() + settingsAt + side, &pixels, sizeof pixels);
    }
    writeTestFile("film.kpf", file);

    desktop.shortenMemory();
    desktop.start({"film"});
    desktop.waitForFocus("^Korvanite/2$");
    desktop.key("Return");
    desktop.waitForFocus("^Format of the New Project$");
    desktop.key("Return");
    desktop.waitForFocus("^Korvanite/2 .* - \\[Untitled\\]$");
    desktop.quit();
    EXPECT_EQ(std::int32_t{SavedProject("film.kpf").settings.pictureWidth}, 4000)
        << "the file stays as it was";
}

TEST(RealProgram, NamesAClipWhoseFolderIsGoneAndKeepsItInTheSavedProject)
{
    makeNumberedVideo("clip.mkv", {.seconds = 1, .width = 64, .height = 36});
    std::filesystem::create_directory("away");
    makeNumberedVideo("away/lost.mkv", {.seconds = 1, .width = 64, .height = 36});
    Desktop desktop;
    desktop.startNewProject();
    desktop.insertMedia("clip.mkv", desktop.pointOn(Row::va, 1));
    desktop.insertMedia("away/lost.mkv", desktop.pointOn(Row::vb, 1));
    desktop.saveAs("film");
    desktop.quit();
    const std::string saved = SavedProject("film.kpf").timeline();
    ASSERT_EQ(saved, "Va 30-60 | Vb 30-60");

    std::filesystem::rename("away", "elsewhere");
    desktop.start({"film"});
    desktop.waitForFocus("^Korvanite/2$"); // the notice, before the main window
    desktop.key("Return");
    desktop.findTracks();
    desktop.insertMedia("clip.mkv", desktop.pointOn(Row::v1, 1));
    desktop.key("ctrl+s");
    desktop.quit(); // asks nothing once the project has been saved
    std::filesystem::rename("elsewhere", "away");
    EXPECT_EQ(SavedProject("film.kpf").timeline(), saved + " | V1 30-60");
}

// A clip placed a second after the start of one whose file had gone keeps its length, and the one
// that comes back stays out, kept, while its place is taken.
TEST(RealProgram, LeavesOutAClipThatComesBackWhereAnotherHasBeenPlaced)
{
    std::filesystem::create_directory("away");
    ffmpeg("-f lavfi -i testsrc=s=64x36:r=30:d=5 -pix_fmt yuv420p away/c.mp4");
    makeNumberedVideo("placed.mkv", {.seconds = 1, .width = 64, .height = 36});
    Desktop desktop;
    desktop.startNewProject();
    desktop.insertMedia("away/c.mp4", desktop.pointOn(Row::v1, 1));
    desktop.saveAs("film");
    desktop.quit();
    ASSERT_EQ(SavedProject("film.kpf").timeline(), "V1 30-180");

    std::filesystem::rename("away", "elsewhere");
    desktop.start({"film"});
    desktop.waitForFocus("^Korvanite/2$");
    desktop.key("Return");
    desktop.findTracks();
    desktop.insertMedia("placed.mkv", desktop.pointOn(Row::v1, 2));
    desktop.key("ctrl+s");
    desktop.quit();
    std::filesystem::rename("elsewhere", "away");
    const Bytes saved = readFile("film.kpf").value();
    const SavedProject back("film.kpf");
    EXPECT_EQ(back.timeline(), "V1 60-90");
    ASSERT_EQ(back.leftOut.size(), 1u);
    EXPECT_TRUE(back.leftOut[0].placeTaken);
    EXPECT_EQ(back.leftOut[0].record.end.frameCount(), 180);

    desktop.start({"film"});
    desktop.waitForFocus("^Korvanite/2$"); // the notice of the taken place
    desktop.key("Return");
    desktop.findTracks();
    desktop.quit(); // nothing changed
    EXPECT_EQ(readFile("film.kpf"), saved);
}
