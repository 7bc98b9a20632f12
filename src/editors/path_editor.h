#pragma once

#include "editors/path_canvas.h"
#include "editors/preview_editor.h"
#include "plugins/path_module.h"

class QCheckBox;
class QListWidget;
class SQModuleSettingsPanel;
class SQNumberField;

// Where a clip's picture stands at the start and at the end, and the path plug-in's own settings.
class SQPathEditor : public SQPreviewEditor {
public:
    SQPathEditor(QWidget* owner, SQPathModule& module, const OptionalClip& edited);

    // Runs the editor; true when it was left with OK, which stores the path and the settings.
    bool edit();

private:
    struct PointField {
        SQNumberField* field;
        std::int32_t SQPathPoint::*member;
    };

    QWidget* makePathControls();
    QWidget* makePointFields();
    QWidget* makeField(int id, std::int32_t SQPathPoint::*member, int minimum, int maximum);
    bool handleCommand(int command) override;

    void selectPoint();
    void showPoint();
    void pointChanged();
    void placePoint(QPoint place);
    void setAnchor(int anchor);
    void setDefaultFrame(bool on);
    int currentIndex() const;
    SQPathPoint& current() { return path.point[currentIndex()]; }
    SQPathModule::Point currentForPlugin() const;
    Bytes values() const;

    RenderJob sampleJob(int position) const override;
    RenderJob clipJob(int position, SQTimecode intoClip) const override;

    SQPathModule& module;
    SQPathRecord path;
    const std::unique_ptr<SQDescriptionCopy> settings; // null: the plug-in has none
    const SQSharedPicture sample = loadSample("vptprv.bmp", "8pt.bmp");
    SQModuleSettingsPanel* panel = nullptr;
    QListWidget* pointList = nullptr;
    SQPathCanvas* canvas = nullptr;
    SQAnchorPicker* anchorPicker = nullptr;
    QCheckBox* defaultFrameBox = nullptr;
    std::vector<PointField> fields;
};
