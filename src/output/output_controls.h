#pragma once

#include "output/export_plan.h"

#include <QComboBox>

#include <memory>
#include <string_view>

class SQAudioPane;
class SQExportModule;
class SQPictureCanvas;
class SQTimecodeField;
class SQVideoPane;

// What the windows of the export and of the preview have in common.

// A drop-down list of plug-ins, whose choice is kept in the profile by name.
class SQPluginChoice : public QComboBox {
public:
    SQPluginChoice(int id, std::string_view profileKey);

    // Selects the stored name, whatever its letter case, if the list has it.
    void restoreChoice();
    void storeChoice() const;

private:
    const std::string_view profileKey;
};

// The list of the export plug-ins that initialise, with their modules.
class SQExportChoice : public SQPluginChoice {
public:
    SQExportChoice(int id, std::string_view profileKey);
    ~SQExportChoice() override;

    // Null, after telling the user, when the list is empty.
    SQExportModule* chosenModule();

    // Runs the chosen plug-in's own dialog.
    void configure(SQExportParams& params);

private:
    std::vector<std::unique_ptr<SQExportModule>> modules;
};

// The two fields of a range, which at first is the whole project.
class SQRangeFields : public QWidget {
public:
    struct Ids {
        int startLabel, startField, endLabel, endField;
    };

    SQRangeFields(const Ids& ids, const SQVideoPane& videoPane, const SQAudioPane& audioPane);

    SQTimeRange range() const;

    // False, after telling the user, when the range ends before it starts or where it starts.
    bool checkRange();

private:
    SQTimecodeField* const startField;
    SQTimecodeField* const endField;
};

// A canvas of at least that size that has the picture's shape, within reason.
SQPictureCanvas* makePictureCanvas(int id, QSize smallest, QSize picture);

inline QString timecodeText(SQTimecode time)
{
    return QString::fromStdString(time.toText());
}
