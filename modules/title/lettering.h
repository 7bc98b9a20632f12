#pragma once

#include "title/title_layer.h"
#include "title/title_style.h"

#include <QFont>
#include <QPainterPath>
#include <QTransform>

// A title's text, laid out once in units of its own, from which frames of any size are drawn.
class Lettering {
public:
    explicit Lettering(const SQTitleOptions& options);

    TitleLayer layerOf(int32_t frame, QSize pictureSize) const;

private:
    struct Line {
        QString text;
        QPointF start; // on the baseline
        double width;
        QRectF bounds;
    };

    QTransform placement(int32_t frame, QSize pictureSize) const;
    std::vector<QPainterPath> shapesWithin(const QRectF& view) const;

    TitleStyle style;
    QFont font;
    std::vector<Line> lines;
    QRectF block; // holds all that is drawn; the panel fills it
};
