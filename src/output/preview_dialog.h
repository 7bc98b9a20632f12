/*
 * Declares a dialog that is either idle or generating, with job telling which. Its widgets are
 * built once by the group functions and then reached through plain pointers, while folder,
 * previewFile and job change with each generation. The order of the data members matters, since it
 * is also the reverse of their destruction.
 */
#pragma once

#include "controls/dialog.h"
#include "core/project_settings.h"
#include "core/timecode.h"
#include "output/latest_value.h"
#include "plugins/plugin_scan.h"

#include <memory>

class QLabel;
class QTemporaryDir;
class SQAudioPane;
class SQButtonBar;
class SQExportChoice;
class SQExportJob;
class SQPictureCanvas;
class SQPluginChoice;
class SQRangeFields;
class SQVideoPane;

// Renders a stretch of the time line to a temporary file and plays it. The caller holds the
// workers.
class SQPreviewDialog : public SQDialog {
public:
    // Close and Stop are missing here because they carry the numbers of the button bar.
    enum Id : int {
        frame = 19700,
        rangeGroup = 19701,
        fromLabel = 19702,
        fromField = 19703,
        toLabel = 19704,
        toField = 19705,
        pluginGroup = 19707,
        exportLabel = 19708,
        exportList = 19709,
        importLabel = 19710,
        importList = 19711,
        generateButton = 19712,
        playButton = 19713,
        picture = 19714,
        statusText = 19715,
        pictureGroup = 19716,
        configureButton = 19718,
    };

    SQPreviewDialog(QWidget* owner, SQProjectSettings& settings, SQVideoPane& videoPane,
                    SQAudioPane& audioPane);
    // Defined in the source file, where the types behind folder and job are complete, as
    // unique_ptr needs to delete them.
    ~SQPreviewDialog() override;

private:
    QWidget* makeRangeGroup();
    QWidget* makePluginGroup();
    QWidget* makePictureGroup();
    void enableControls();
    void configurePlugin();
    bool prepareFile();
    void generatePreview();
    void stopGeneration();
    void endGeneration(const std::optional<QString>& failure);
    void playPreview();

    bool handleCommand(int command) override;
    bool handleClose() override;

    SQProjectSettings& project;
    SQVideoPane& videoPane;
    SQAudioPane& audioPane;
    // Stays unchanged after construction, so that the rows of importChoice keep matching its
    // indices.
    const std::vector<SQMediaImporter> importers;

    SQRangeFields* rangeFields = nullptr;
    SQExportChoice* exportChoice = nullptr;
    SQPluginChoice* importChoice = nullptr;
    SQPictureCanvas* canvas = nullptr;
    QLabel* status = nullptr;
    SQButtonBar* buttons = nullptr;
    std::vector<QWidget*> idleControls; // disabled while a generation runs
    std::size_t generateIndex = 0;      // of the generate button among them

    std::unique_ptr<QTemporaryDir> folder; // holds all that the plug-in writes
    std::string previewFile;               // empty unless a generation has succeeded
    // Set by a close during a generation and acted on in endGeneration.
    bool closeRequested = false;
    SQLatestValue<SQTimecode> generatedTime;
    // Last, so that it is destroyed first, while generatedTime and the folder it works with still
    // exist.
    std::unique_ptr<SQExportJob> job;
};
