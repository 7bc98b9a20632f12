// A transition, an effect and a path that write what they were given into the first pixels of
// their result and leave the rest alone.

#include <korvanite_plugin.h>

#include <cstring>
#include <initializer_list>

namespace {

// The host gets pointers to both records and writes into them; generatePath() reads back the
// scales it finds there.
SQTransitionGUI transitionRecord;
SQPathRecord pathRecord;

int32_t pixel(const SQImage* image, int index)
{
    // Only three bytes are copied, so the fourth byte of a pixel never gets into the reported
    // value.
    int32_t value = 0;
    std::memcpy(&value, image->pixels + 4 * index, 3);
    return value;
}

void report(SQImage* image, std::initializer_list<int32_t> values)
{
    // Writes 4 bytes for each value from the first pixel on, so the top row has to be at least
    // that many pixels wide.
    std::memcpy(image->pixels, values.begin(), 4 * values.size());
}

} // namespace

const SQModuleInfo* moduleInfo20(int32_t, SQLocaleString)
{
    static const SQModuleInfo info{0, "Report", 0, {}, 1, 0, {}};
    return &info;
}

SQTransitionGUI* transitionGUI()
{
    return &transitionRecord;
}

void setTransitionGUI() {}

void resetTransitionGUI()
{
    transitionRecord = {};
}

void generateTransition(const SQImage* a, const SQImage* b, SQImage* out, int32_t progress)
{
    report(out, {progress, pixel(a, 0), pixel(b, 0)});
}

void generateVideoEffect(const SQImage* source, SQImage* target, int32_t progress)
{
    // The values are read before report() writes, so the result would hold even if both images
    // shared their pixels.
    report(target, {progress, pixel(source, 0), pixel(source, 1)});
}

SQPathRecord* pathInfo()
{
    return &pathRecord;
}

// Leaves the record alone, so the scales set by the host survive a reset.
void resetPathInfo(double, double, int32_t, int32_t) {}

void generatePath(const SQImage* source, SQImage* target, int32_t progress)
{
    report(target, {progress, pixel(source, 0), static_cast<int32_t>(100 * pathRecord.scaleX),
                    static_cast<int32_t>(100 * pathRecord.scaleY)});
}
