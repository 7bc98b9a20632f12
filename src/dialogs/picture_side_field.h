#pragma once

#include "controls/fields.h"
#include "core/project_settings.h"

// The field for the width or the height of a project's picture.
inline SQSpinField* makePictureSideField(int id)
{
    constexpr int digits = 4;
    return new SQSpinField(id, Limits::smallestPicture, Limits::largestPicture, digits);
}
