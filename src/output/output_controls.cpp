/*
 * Provides the controls that choose a plug-in and a time range, and sizes the picture canvas. A
 * plug-in list is filled first and then selects the name stored in the profile, and its rows match
 * the loaded modules one to one. Callers are expected to stop when chosenModule gives null or
 * checkRange gives false, as the user has then already been told why.
 */
#include "output/output_controls.h"

#include "controls/dialog.h"
#include "controls/fields.h"
#include "controls/picture_canvas.h"
#include "controls/widgets.h"
#include "core/globals.h"
#include "core/texts.h"
#include "output/output_texts.h"
#include "platform/resources.h"
#include "platform/window_id.h"
#include "plugins/export_module.h"
#include "plugins/plugin_finder.h"
#include "render/audio_pane.h"
#include "render/video_pane.h"

#include <QFormLayout>
#include <QLabel>

// The key is kept as a view, so its characters must outlive the control; a string literal does.
SQPluginChoice::SQPluginChoice(int id, std::string_view profileKey) : profileKey(profileKey)
{
    withId(id, this);
}

void SQPluginChoice::restoreChoice()
{
    const QString stored = QString::fromStdString(appProfile.value(profileKey).value_or(""));
    // A name that is not in the list gives -1, which becomes 0 and so selects the first plug-in.
    setCurrentIndex(std::max(findText(stored, Qt::MatchFixedString), 0));
}

void SQPluginChoice::storeChoice() const
{
    // With an empty list the text is empty too, and storing it would wipe out the earlier choice.
    if (count() > 0)
        appProfile.setValue(profileKey, currentText().toStdString());
}

SQExportChoice::SQExportChoice(int id, std::string_view profileKey) : SQPluginChoice(id, profileKey)
{
    SQPluginFinder finder(PluginFamily::exports);
    while (const auto file = finder.next()) {
        auto module = std::make_unique<SQExportModule>(*file);
        if (const auto info = module->initialize() ? module->moduleInfo() : std::nullopt) {
            // The item and its module are added together, because chosenModule uses the row as an
            // index into the modules. Sorting the list or inserting rows would break that. A
            // module that fails to initialise or has no info is released at the end of its turn.
            addItem(QString::fromUtf8(info->name));
            modules.push_back(std::move(module));
        }
    }
    // Has to follow the loop, as the stored name is looked up among the items.
    restoreChoice();
}

SQExportChoice::~SQExportChoice() = default;

SQExportModule* SQExportChoice::chosenModule()
{
    if (!modules.empty())
        return modules[currentIndex()].get();
    showNotice(window(), text(OutputText::noExportPlugin));
    return nullptr;
}

void SQExportChoice::configure(SQExportParams& params)
{
    if (SQExportModule* module = chosenModule()) {
        module->exportConfig(window(), params);
        window()->raise();
        window()->activateWindow();
    }
}

SQRangeFields::SQRangeFields(const Ids& ids, const SQVideoPane& videoPane,
                             const SQAudioPane& audioPane)
    : startField(new SQTimecodeField(ids.startField)), endField(new SQTimecodeField(ids.endField))
{
    const int rate = videoPane.project().wholeRate();
    // The project lasts as long as the longer of its picture and sound tracks.
    SQTimecode projectEnd = std::max(videoPane.trackSet.endTime(), audioPane.trackSet.endTime());
    projectEnd.setFrameRate(rate);
    startField->setValue(SQTimecode(rate));
    endField->setValue(projectEnd);

    auto* form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(makeLabel(ids.startLabel, Text::rangeStart), startField);
    form->addRow(makeLabel(ids.endLabel, Text::rangeEnd), endField);
    form->addRow(QString(), makeLabel(OutputText::timecodeUnits));
}

SQTimeRange SQRangeFields::range() const
{
    return {startField->value(), endField->value()};
}

bool SQRangeFields::checkRange()
{
    // Equal times are refused too, because such a range has no frames to export.
    if (startField->value() < endField->value())
        return true;
    const bool reversed = startField->value() > endField->value();
    showNotice(window(), text(reversed ? OutputText::rangeReversed : OutputText::rangeEmpty));
    return false;
}

SQPictureCanvas* makePictureCanvas(int id, QSize smallest, QSize picture)
{
    // The picture's shape is scaled until it covers the smallest size, then cut to twice that
    // size. With a smallest size of 122 x 82, a 640 x 480 picture gives 122 x 91, while a 2000 x
    // 100 strip gives 1640 x 82 and is cut to 244 x 82.
    const QSize size =
        picture.scaled(smallest, Qt::KeepAspectRatioByExpanding).boundedTo(smallest * 2);
    auto* canvas = new SQPictureCanvas(id, size);
    canvas->setFixedSize(size);
    return canvas;
}
