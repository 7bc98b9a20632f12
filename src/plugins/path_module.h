#pragma once

#include "plugins/module.h"
#include "plugins/settings_values.h"

#include <memory>

// A clip's motion path.
class SQPathModule : public SQModule {
public:
    enum class Point { start = 0, end = 9 }; // as the plug-in is told

    SQPathModule();

    bool open(const std::string& file) override;
    bool initialize() override;

    // With the module's path and values. The scales are kept in the path unless one is zero.
    void generatePath(const SQImage& source, SQImage& target, int progress, double scaleX,
                      double scaleY);

    // With a path and values that an editor has not stored yet.
    void generatePath(const SQPathRecord& otherPath, const Bytes& otherValues,
                      const SQImage& source, SQImage& target, int progress);

    // The module's values to edit, or null when the plug-in has no settings.
    std::unique_ptr<SQDescriptionCopy> copyOfSettings();

    // Lets the plug-in put the values that it keeps for one point of editedPath into the copy.
    void showPointSettings(const SQPathRecord& editedPath, Point point,
                           SQDescriptionCopy& settings);

    // Hands the copy's changed values to the plug-in, which may work them into editedPath.
    void takePointSettings(SQPathRecord& editedPath, Point point, SQDescriptionCopy& settings);

    SQPathRecord path{};
    Bytes savedValues; // at first the plug-in's defaults and its settings file

private:
    // Only with the library locked.
    void pushPathRecord(const SQPathRecord& record);
};
