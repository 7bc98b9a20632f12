/*
 * Plugin loads a library, resets the records it keeps and draws pictures through its entry points.
 * Which entry points exist decides whether it counts as a transition, a path, a title or an
 * effect, and draw() picks the calls accordingly. Loading the same file again yields the same
 * library, so all Plugin objects for it share its settings, and constructing one resets them for
 * the others too. The free functions make test pictures and measure results.
 */
#include "plugins.h"

#include "core/clip_records.h"

#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <stdexcept>

// Shares the pixels instead of copying them, so the image must outlive the view. constBits does
// not detach: what a library writes also shows in any QImage that shares the data, so a target
// needs pixels of its own.
SQImage viewOf(const QImage& image)
{
    return {const_cast<uint8_t*>(image.constBits()), uint32_t(image.width()),
            uint32_t(image.height()), uint32_t(image.bytesPerLine())};
}

QImage plainPicture(QSize size, QRgb color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QImage rampPicture(QSize size, int blue)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 256 / size.width(), y * 256 / size.height(), blue));
    return image;
}

// Alpha is left out.
int greatestDifference(QRgb one, QRgb other)
{
    return std::max({std::abs(qRed(one) - qRed(other)), std::abs(qGreen(one) - qGreen(other)),
                     std::abs(qBlue(one) - qBlue(other))});
}

// The second picture must be at least as large as the first, and neither may be empty, as the sum
// is divided by the first one's size.
double meanDifference(const QImage& one, const QImage& other)
{
    double sum = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            sum += greatestDifference(one.pixel(x, y), other.pixel(x, y));
    return sum / one.width() / one.height();
}

QRect boundsOfAllBut(QRgb color, const QImage& image)
{
    // Starts null, and uniting it with a pixel gives just that pixel. It stays null when no other
    // colour turns up.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != color)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

std::set<QRgb> colorsOf(const QImage& image)
{
    // Reads the pixels as one run of 32-bit values, so the image must have 32 bits a pixel and
    // rows without padding.
    const auto* begin = reinterpret_cast<const QRgb*>(image.constBits());
    return {begin, begin + image.width() * image.height()};
}

int32_t wildValue(std::mt19937& random)
{
    const auto any = int32_t(random());
    // The remainders keep the sign of the number, so they run from -9 to 9 and from -299 to 299.
    const int32_t values[] = {INT32_MIN, INT32_MAX, -1, 0, 1, 1, any, any % 10, any % 300};
    return values[random() % std::size(values)];
}

// The leading "./" makes dlopen take a path from the working directory instead of searching the
// system's folders. The library is not closed again, so pointers into it stay good.
Plugin::Plugin(const std::string& file) : library(dlopen(("./" + file).c_str(), RTLD_NOW))
{
    if (!library)
        throw std::runtime_error(dlerror());
    if (isTransition())
        ENTRY(resetTransitionGUI)();
    if (isPath())
        ENTRY(resetPathInfo)(1, 1, SQ_PATH_EDITOR_SIZE, SQ_PATH_EDITOR_SIZE);
    for (SQSettingsItem* item : items())
        item->value = item->defaultValue;
    if (isTitle()) {
        titleOptions = std::make_shared<SQTitleOptions>(defaultTitle(320, 240).options);
        titleOptions->textAddress = "Titel\nTitle";
    }
}

// Null for a missing name, which is what the checks for the kind of library rest on.
void* Plugin::address(const char* name) const
{
    return dlsym(library, name);
}

// The pointers lead into the library's own lists, so writing to an item changes the setting
// itself. Without moduleGUI20 the list is empty.
std::vector<SQSettingsItem*> Plugin::items(int32_t language) const
{
    std::vector<SQSettingsItem*> found;
    if (const auto describe = ENTRY(moduleGUI20))
        for (auto* group = describe(language, nullptr)->firstGroup; group; group = group->next)
            for (auto* item = group->firstItem; item; item = item->next)
                found.push_back(item);
    return found;
}

// A group's caption stands for the first item in that group. The library must have moduleGUI20; an
// unknown label throws, so a misspelt one cannot pass unnoticed.
const Plugin& Plugin::set(const std::string& label, int32_t value) const
{
    const auto* description = ENTRY(moduleGUI20)(SQ_LANGUAGE_ENGLISH, nullptr);
    for (auto* group = description->firstGroup; group; group = group->next)
        for (auto* item = group->firstItem; item; item = item->next)
            if (item->label == label || group->caption == label) {
                item->value = value;
                return *this;
            }
    throw std::runtime_error("no setting " + label);
}

void Plugin::draw(const QImage& a, const QImage& b, QImage& out, int32_t progress) const
{
    const SQImage first = viewOf(a);
    const SQImage second = viewOf(b);
    SQImage target = viewOf(out);
    if (isTransition()) {
        // Runs ahead of each frame, since tests write to the record between draws.
        ENTRY(setTransitionGUI)();
        ENTRY(generateTransition)(&first, &second, &target, progress);
    } else if (isTitle()) {
        drawTitle(out, progress);
    } else if (isPath()) {
        ENTRY(generatePath)(&first, &target, progress);
    } else {
        ENTRY(generateVideoEffect)(&first, &target, progress);
    }
}

void Plugin::drawTitle(QImage& out, int32_t progress) const
{
    SQImage target = viewOf(out);
    SQTitleOptions& options = title();
    options.pictureWidth = out.width();
    options.pictureHeight = out.height();
    ENTRY(setFontOptions)(&options);
    // Half of endProgress() with 100 frames gives frame 50. Reckoned in doubles, because a wild
    // progress times the frame count could overflow an int32_t, and clamped because converting a
    // double beyond the range is undefined.
    const double frame = std::round(double(progress) * options.frameCount / endProgress());
    const auto frameIndex = int32_t(std::clamp(frame, double(INT32_MIN), double(INT32_MAX)));
    void* handle = ENTRY(initGenerateFont)(&options);
    const auto generate = ENTRY(generateFont);
    // The target is passed twice, as the picture to draw over and as the one to fill. The handle
    // is used between init and free, and smoothing follows on the finished picture.
    generate(handle, &options, &target, &target, frameIndex);
    ENTRY(freeGenerateFont)(handle, &options);
    ENTRY(generateAntiAlias)(&options, &target);
}

QImage Plugin::drawn(const QImage& a, const QImage& b, double position) const
{
    QImage out = plainPicture(a.size(), backgroundRgb);
    draw(a, b, out, qRound(position * endProgress()));
    return out;
}

QImage Plugin::drawn(const QImage& source, double position) const
{
    return drawn(source, source, position);
}
