#pragma once

#include "core/timecode.h"

#include <chrono>
#include <functional>

class QLabel;
class QSlider;
class QWidget;

// The small controls that several editors have.

// Sliders along a preview run from tick 0 to this one.
constexpr int lastPreviewTick = 125;

// The time between two frames of a preview's animation.
constexpr std::chrono::milliseconds animationStep{40};

QSlider* makePreviewSlider(int id);

QLabel* makeTimeLabel(int id);
void showTime(QLabel& label, SQTimecode time);

// How wide an entry field must be for every number of the range.
int digitsFor(int minimum, int maximum);

// A spin field that shows a field of a record and writes every change back into it.
QWidget* makeSpinFor(std::int32_t& field, int id, int minimum, int maximum,
                     std::function<void()> onChanged);
