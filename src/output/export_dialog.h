/*
 * Declares a dialog with pages for picture, sound, range and crop settings, which also owns what
 * an export needs while it runs: a progress window, a job and a thread for previews. The settings
 * block and both panes are held by reference, so they must outlive the dialog. The outcome of an
 * export reaches endExport as the same optional text that the job's watcher gets.
 */
#pragma once

#include "controls/dialog.h"
#include "core/project_settings.h"
#include "core/timecode.h"

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSlider;
class QTabWidget;
class SQAudioPane;
class SQExportChoice;
class SQExportJob;
class SQExportProgressWindow;
class SQPictureCanvas;
class SQRangeFields;
class SQSpinField;
class SQVideoPane;

// Renders the project to a file. It edits settings.exportParams; the caller holds the workers.
class SQExportDialog : public SQDialog {
public:
    enum Id : int {
        frame = 18450,
        notebook = 18009,

        videoPage = 18467,
        widthLabel = 18456,
        heightLabel = 18457,
        widthField = 18458,
        heightField = 18459,
        rateLabel = 18460,
        rateField = 18461,
        pluginLabel = 18462,
        pluginList = 18463,
        configureButton = 18464,
        rateUnit = 18468,
        paletteLabel = 18475,
        paletteList = 18476,
        ditherBox = 18477,

        audioPage = 18492,
        sampleRateLabel = 18483,
        sampleRateField = 18484,
        monoButton = 18485,
        stereoButton = 18486,
        eightBitButton = 18487,
        sixteenBitButton = 18488,
        audioBox = 18489,

        rangePage = 18500,
        startLabel = 18502,
        startField = 18503,
        endLabel = 18504,
        endField = 18505,

        cropPage = 18520,
        previewGroup = 18522,
        edgesGroup = 18523,
        previewPicture = 18524,
        leftLabel = 18525,
        leftField = 18526,
        topLabel = 18527,
        topField = 18528,
        rightLabel = 18529,
        rightField = 18530,
        bottomLabel = 18531,
        bottomField = 18532,
        previewTime = 18533,
        previewSlider = 18534,
        cropSize = 18535,
    };

    SQExportDialog(QWidget* owner, SQProjectSettings& settings, SQVideoPane& videoPane,
                   SQAudioPane& audioPane);
    // Has to be defined where SQExportJob and SQExportProgressWindow are complete types, because
    // the unique_ptr members delete them there.
    ~SQExportDialog() override;

private:
    // The fields of one direction of the picture: its extent and the crop's two edges.
    struct Axis {
        Axis(Id extentId, Id firstId, Id lastId);

        // The edges stay inside the extent, and the first one before the last.
        void show(int extentValue, int firstEdge, int lastEdge) const;
        void setChangeHandler(const std::function<void()>& handler) const;

        int cropLength() const;

        SQSpinField* const extent;
        // In the settings block both edges belong to the part that is kept: cropRectangle turns a
        // left edge of 10 and a right edge of 19 into ten columns.
        SQSpinField* const first;
        SQSpinField* const last;
    };

    QWidget* makeVideoPage();
    QWidget* makeAudioPage();
    QWidget* makeCropPage();
    void showParams();
    void storeParams();
    void showCropSize();
    void requestPreview();
    void renderPreview(SQTimecode time, QSize size);
    void configurePlugin();
    void startExport();
    // No text means no failure, which includes a cancelled export, since the job ends its file
    // early without reporting an error.
    void endExport(const std::optional<QString>& failure);

    bool handleCommand(int command) override;
    bool handleClose() override;

    SQExportParams& params;
    SQVideoPane& videoPane;
    SQAudioPane& audioPane;

    QTabWidget* const pages;
    const Axis across;
    const Axis down;
    SQRangeFields* const rangeFields;
    // These start as null, unlike the const pointers above, which have to be set before the
    // constructor's body runs.
    SQSpinField* rate = nullptr;
    QComboBox* paletteMode = nullptr;
    QCheckBox* dither = nullptr;
    SQExportChoice* plugins = nullptr;
    SQSpinField* sampleRate = nullptr;
    QRadioButton* mono = nullptr;
    QRadioButton* eightBits = nullptr;
    QCheckBox* withAudio = nullptr;
    SQPictureCanvas* canvas = nullptr;
    QLabel* timeLabel = nullptr;
    QSlider* slider = nullptr;
    QLabel* sizeLabel = nullptr;

    std::unique_ptr<SQExportProgressWindow> progressWindow;
    // Declared after the window so that it is destroyed before it: the job's destructor waits for
    // its thread, and until then the watcher may still be called with frames to show.
    std::unique_ptr<SQExportJob> job;
    SQCatchUpThread previewThread;
    SQTwoPassClose twoPassClose;
};
