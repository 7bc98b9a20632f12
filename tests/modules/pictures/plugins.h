#pragma once

#include <korvanite_plugin.h>

#include <QImage>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

// The bundled libraries, driven through their entry points alone, as any host would.

constexpr QRgb backgroundRgb = 0xFFFFFFEE; // of a new project

SQImage viewOf(const QImage& image);
QImage plainPicture(QSize size, QRgb color);
// Red grows to the right and green downward; blue tells one such picture from another.
QImage rampPicture(QSize size, int blue);
// In the channel that differs most, 0 to 255.
double meanDifference(const QImage& one, const QImage& other);
int greatestDifference(QRgb one, QRgb other);
std::set<QRgb> colorsOf(const QImage& image);
// The smallest rectangle around the pixels of any other colour.
QRect boundsOfAllBut(QRgb color, const QImage& image);

// What a damaged project file may hold in a field: the limits of the type, or something likelier.
int32_t wildValue(std::mt19937& random);

// Looks an entry point up by its name, and gives it its declared type.
#define ENTRY(name) entry<decltype(::name)>(#name)

// It starts with the settings of a new clip. A title starts with those of a new title, and with a
// text of two lines.
class Plugin {
public:
    explicit Plugin(const std::string& file);

    // Null when the library lacks it.
    template <typename Function>
    Function* entry(const char* name) const
    {
        return reinterpret_cast<Function*>(address(name));
    }

    bool isTransition() const { return ENTRY(generateTransition); }
    bool isPath() const { return ENTRY(generatePath); }
    bool isTitle() const { return ENTRY(generateFont); }
    // For a title, the way through its animation.
    int32_t endProgress() const { return isTransition() ? +SQ_TRANSITION_END : +SQ_EFFECT_END; }

    SQTransitionGUI& transition() const { return *ENTRY(transitionGUI)(); }
    SQPathRecord& path() const { return *ENTRY(pathInfo)(); }
    SQTitleOptions& title() const { return *titleOptions; }
    std::vector<SQSettingsItem*> items(int32_t language = SQ_LANGUAGE_ENGLISH) const;
    // The first setting with that English label or group caption.
    const Plugin& set(const std::string& label, int32_t value) const;

    // Only transitions look at b, and titles look at neither: they draw over what out holds.
    void draw(const QImage& a, const QImage& b, QImage& out, int32_t progress) const;
    // Over the background; the position runs from 0 to 1.
    QImage drawn(const QImage& a, const QImage& b, double position) const;
    QImage drawn(const QImage& source, double position) const;

private:
    void* address(const char* name) const;
    void drawTitle(QImage& out, int32_t progress) const;

    void* library;
    std::shared_ptr<SQTitleOptions> titleOptions; // copies share it, as they share the library
};
