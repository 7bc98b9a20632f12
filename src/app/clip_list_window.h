#pragma once

#include "controls/dialog.h"

class QListWidget;
class SQObject;
class SQTrack;

// A track's clips, to select and delete. It holds the workers while it deletes.
class SQClipListWindow : public SQDialog {
public:
    SQClipListWindow(QWidget* owner, SQTrack& track, SQTrack* linkedTrack);

    bool changed = false; // a clip was deleted

protected:
    bool handleCommand(int command) override;

private:
    void fillList();
    void selectClips();
    void deleteSelected();
    std::vector<SQTrack*> tracksOf(const SQObject& clip) const;

    SQTrack& track;
    SQTrack* const linkedTrack;
    QListWidget* list; // row i stands for the track's clip i
};
