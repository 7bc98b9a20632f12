#pragma once

#include "controls/dialog.h"
#include "model/object.h"

class SQTrackSet;

// Changes the clip when it is accepted, holding the workers meanwhile. The caller recomputes the
// project's end and has the transitions' previews drawn again.
class SQClipPropertiesDialog : public SQDialog {
public:
    SQClipPropertiesDialog(QWidget* owner, SQClip clip, SQTrackSet& videoSet, SQTrackSet& audioSet);
};
