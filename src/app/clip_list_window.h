#pragma once

#include "controls/dialog.h"

class SQTrack;

// A track's clips, to select and delete. It holds the workers while it deletes.
class SQClipListWindow : public SQDialog {
public:
    SQClipListWindow(QWidget* owner, SQTrack& track, SQTrack* linkedTrack);

    bool changed = false; // a clip was deleted
};
