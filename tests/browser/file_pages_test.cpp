/*
 * Browses real files and folders, which each test first makes under Library in the current
 * directory. Listing runs in the background, so the tests either wait for it to end or step in
 * while it is under way. A thousand links to one short video make a listing long enough for that,
 * and a lowered descriptor limit shows whether files are closed again. The last test plays a
 * listed file.
 */
#include "browser_fixture.h"

#include "output/player_window.h"
#include "plugins/picture_reader.h"
#include "support/home.h"
#include "support/media.h"

#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

void makeManyVideos(int count)
{
    // Only one file is encoded and the rest are links to it. A relative link target would be
    // resolved from Library/Video, so the path returned here has to be absolute.
    const std::string video = makeVideo("one.mkv", {.seconds = 0.1});
    for (int i = 0; i < count; ++i)
        fs::create_symlink(video, "Library/Video/" + std::to_string(i) + ".mkv");
}

class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t count)
    {
        getrlimit(RLIMIT_NOFILE, &before);
        // Only the soft limit goes down. The hard one stays, so the destructor may raise the soft
        // limit again without special rights.
        const rlimit lowered{count, before.rlim_max};
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &before); }

private:
    rlimit before{};
};

} // namespace

TEST_F(Browser, AListingShowsMediaAndFoldersAndPassesOverTheRest)
{
    makeVideo("Library/Video/a.mkv", {.color = "0x0000ff", .width = 60, .height = 52});
    ffmpeg("-f lavfi -i sine=d=1 Library/Video/b.wav");
    ffmpeg("-f lavfi -i color=s=8x8 -frames:v 1 Library/Video/c.png");
    writeTestFile("Library/Video/notes.mkv", "Not a film");
    // Opening a pipe that has no writer can block, and reading /dev/zero does not end, so a
    // listing that tried to read these like files could hang.
    ASSERT_EQ(mkfifo("Library/Video/pipe.mkv", 0600), 0);
    fs::create_symlink("/dev/zero", "Library/Video/device.mkv");
    fs::create_symlink("nowhere", "Library/Video/gone.mkv");
    // Two folders that differ only in case must give two nodes, which are counted at the end.
    fs::create_directory("Library/Video/Takes");
    fs::create_directory("Library/Video/takes");
    makeVideo("Library/Video/Takes/d.mkv");

    listVideoLibrary();
    EXPECT_EQ(browser.windowTitle(), "Module Browser - Library/Video");
    ASSERT_EQ(items.count(), 3);
    EXPECT_EQ(pointAt(0), "a.mkv - Video, sound and pictures (video)");
    EXPECT_EQ(pointAt(1), "b.wav - Video, sound and pictures (sound)");
    EXPECT_EQ(pointAt(2), "c.png - Video, sound and pictures (still picture)");
    // The pixel is alpha, red, green, blue: opaque blue, the colour a.mkv was made with. A sound
    // has no picture of its own, so its thumbnail is compared with the sound bitmap byte by byte.
    EXPECT_EQ(items.viewport()->grab().toImage().pixel(centreOf(0)), 0xFF0000FF);
    const auto soundIcon = blankThumbnail();
    ASSERT_TRUE(readPicture("prvsound.bmp", *soundIcon));
    EXPECT_EQ(std::memcmp(item(1).thumbnail->pixels, soundIcon->pixels, byteCount(*soundIcon)), 0);

    choose("Takes");
    ASSERT_TRUE(comesToRest());
    ASSERT_EQ(items.count(), 1);
    EXPECT_EQ(item(0).file, "Library/Video/Takes/d.mkv");

    // Listing a folder again, as showing the browser does, doubles nothing.
    choose("Video");
    ASSERT_TRUE(comesToRest());
    browser.startAnimation();
    ASSERT_TRUE(comesToRest());
    EXPECT_EQ(items.count(), 3);
    EXPECT_EQ(tree.selectedNode()->childCount(), 2);
}

TEST_F(Browser, TheDrivesPageLeadsFromTheRootIntoRealFolders)
{
    open(BrowserPage::drives, "/");
    ASSERT_TRUE(comesToRest());
    choose("usr");
    // The root already ends in a slash, so joining must not give "//usr".
    EXPECT_EQ(browser.windowTitle(), "Module Browser - /usr");
}

TEST_F(Browser, AThousandFilesAreListedInTheBackgroundAndKeepNoDescriptors)
{
    makeManyVideos(1000);
    // Lowered after the files are made. With 256 descriptors for 1000 files, a listing that kept
    // one open for each would run out.
    const DescriptorLimit limit(256);
    open(BrowserPage::library, "Video");
    EXPECT_TRUE(browser.isWorking());
    // Waiting for each hundred gives every step a wait of its own and shows that items appear
    // while the listing is still running.
    for (int count = 100; count <= 1000; count += 100)
        ASSERT_TRUE(waitUntil([&] { return items.count() >= count; }));
    ASSERT_TRUE(comesToRest());
    EXPECT_EQ(items.count(), 1000);
}

TEST_F(Browser, AChoiceDuringAListingStopsItAndIsCarriedOut)
{
    makeManyVideos(1000);
    ffmpeg("-f lavfi -i sine=d=1 Library/Audio/b.wav");
    open(BrowserPage::library, "Video");
    // One item is enough to know that the listing has begun, and the next choice then falls into
    // it. The count of 1 afterwards shows that no late video was added to the new folder's items.
    ASSERT_TRUE(waitUntil([&] { return items.count() > 0; }));
    choose("Audio");
    ASSERT_TRUE(comesToRest());
    ASSERT_EQ(items.count(), 1);
    EXPECT_EQ(item(0).file, "Library/Audio/b.wav");

    // No wait for rest here, so the page change meets a listing that may still be running.
    choose("Video");
    openPage(BrowserPage::paths);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "2D");
    EXPECT_EQ(items.count(), 0);

    // The browser goes while it is listing.
    open(BrowserPage::library, "Video");
}

TEST_F(Browser, ADoubleClickPlaysAFile)
{
    makeVideo("Library/Video/a.mkv");
    listVideoLibrary();
    {
        // The handler has to be in place before the double click. It lives in its own block, so it
        // is gone for the second double click below.
        const WhenShown player(SQPlayerWindow::frame, [&](QWidget& shown) {
            EXPECT_TRUE(shown.windowTitle().contains("a.mkv"));
            EXPECT_FALSE(items.isEnabled());
            shown.close();
        });
        doubleClickItem(0);
    }
    EXPECT_TRUE(items.isEnabled());

    // The row stays in the list although its file is gone. The items must not be left disabled
    // when there is nothing to play.
    fs::remove("Library/Video/a.mkv");
    doubleClickItem(0);
    EXPECT_TRUE(items.isEnabled());
}
