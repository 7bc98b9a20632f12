#pragma once

#include "core/color.h"

#include <QWidget>

// A sunken field that shows one colour.
class SQColorPatch : public QWidget {
public:
    // The size is the field's minimum.
    SQColorPatch(int id, QSize size, SQColor color);

    void setColor(SQColor color);
    SQColor color() const { return shown; }

    QSize sizeHint() const override { return minimumSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SQColor shown;
};
