/*
 * Lists the facts about one clip in a grid of labels and values. rowsOf() first gathers them as
 * plain rows of one or two facts, depending on the clip's module and on whether it has video or
 * sound. The constructor then turns each row into labels through addRow(). The values are read
 * once, during construction, so the window does not follow later changes to the clip. A click or
 * the Enter key closes it.
 */
#include "dialogs/clip_info_window.h"

#include "controls/widgets.h"
#include "core/texts.h"
#include "model/object.h"
#include "platform/resources.h"
#include "platform/window_id.h"
#include "plugins/import_module.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace {

namespace Id {
enum : int {
    window = 19500,
    grid = 19501,
    file = 19503,
    name = 19504,
    plugin = 19505,
    firstText = 19506,
    secondText = 19507,
    depth = 19508,
    start = 19512,
    end = 19513,
    inPoint = 19514,
    length = 19515,
    sampleRate = 19516,
    sampleSize = 19517,
    channels = 19518,
};
} // namespace Id

// Numbers of texts shown as values. They lie among the label numbers above, so a new number must
// avoid both lists.
enum {
    paletteText = 19509,
    highColorText = 19510,
    trueColorText = 19511,
    monoText = 19519,
    stereoText = 19520,
};

constexpr int paletteDepth = 8;
constexpr int trueColorDepth = 24;

constexpr int columnsOfFact = 2;
// Two facts side by side, each with a label and a value, make four columns.
constexpr int columnCount = 2 * columnsOfFact;
constexpr int columnSpacing = 15;
constexpr int margin = 20;
constexpr int widestValue = 400;
constexpr int widestLoneValue = 900;

struct Fact {
    int label;
    QString value;
};

// One fact, or two side by side.
using Row = std::vector<Fact>;

QString shownIf(bool known, const QString& value)
{
    // A dash stands for an unknown value, so its label stays in place.
    return known ? value : "-";
}

Fact textFact(int label, const std::string& value)
{
    return {label, shownIf(!value.empty(), QString::fromStdString(value))};
}

int depthText(int bitsPerPixel)
{
    // 24 bits and more count as true colour, 9 to 23 as high colour, and 8 or fewer as a palette.
    if (bitsPerPixel >= trueColorDepth)
        return trueColorText;
    return bitsPerPixel > paletteDepth ? highColorText : paletteText;
}

Row nameRow(const SQObject& clip)
{
    Row row{textFact(Id::name, clip.name)};
    // A title gets no plugin fact, so its name stands alone in the row and has the wider space.
    // For other modules without information, the plugin is shown as a dash.
    if (clip.module->moduleType != ModuleType::title) {
        const std::optional<SQModuleInfo> info = clip.module->moduleInfo();
        row.push_back(textFact(Id::plugin, info ? fieldText(info->name) : ""));
    }
    return row;
}

void addPictureRows(const SQImportInfo& info, std::vector<Row>& rows)
{
    // A source without a size of its own shows dashes for both measures.
    rows.push_back({{Text::width, shownIf(!info.sizeFree, QString::number(info.width))},
                    {Text::height, shownIf(!info.sizeFree, QString::number(info.height))}});
    rows.push_back({{Id::depth, text(depthText(info.depth))}});
}

void addSoundRows(const SQImportInfo& info, std::vector<Row>& rows)
{
    // A worker may be writing the format of an any-format source, so that is not even read.
    if (info.anyFormat) {
        // An empty text turns into a dash in textFact().
        rows.push_back({textFact(Id::sampleRate, {}), textFact(Id::sampleSize, {})});
        rows.push_back({textFact(Id::channels, {})});
        return;
    }
    rows.push_back({{Id::sampleRate, QString::number(info.sampleRate) + " Hz"},
                    {Id::sampleSize, QString::number(info.bitsPerSample) + " Bit"}});
    // Any count other than 1 is shown as stereo.
    rows.push_back({{Id::channels, text(info.channels == 1 ? monoText : stereoText)}});
}

std::vector<Row> rowsOf(const SQObject& clip)
{
    std::vector<Row> rows{nameRow(clip)};
    // Clips of other modules get just the name row and the four times.
    if (const auto* import = clip.moduleAs<SQImportModule>()) {
        // A generator's file name may be one blank.
        const QString file = QString::fromStdString(import->sourceFile);
        // Put in front of the name row already there, so the file comes first. Trimming serves the
        // test alone; the name is shown as stored.
        rows.insert(rows.begin(), {{Id::file, shownIf(!file.trimmed().isEmpty(), file)}});
        const SQImportInfo& info = import->mediaInfo();
        rows.push_back({textFact(Id::firstText, fieldText(info.firstText)),
                        textFact(Id::secondText, fieldText(info.secondText))});
        // Two separate tests, as a clip with both picture and sound gets both groups of rows.
        if (clip.hasVideo())
            addPictureRows(info, rows);
        if (clip.hasAudio())
            addSoundRows(info, rows);
    }
    rows.push_back({textFact(Id::start, clip.start.toText())});
    rows.push_back({textFact(Id::end, clip.end.toText())});
    rows.push_back({textFact(Id::inPoint, clip.inPoint.toText())});
    rows.push_back({textFact(Id::length, clip.length.toText())});
    return rows;
}

QLabel* makeFactLabel(const Fact& fact)
{
    QLabel* label = makeLabel(fact.label);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* makeFactValue(const Fact& fact, int room)
{
    // The offset gives the value an identifier of its own, derived from its label's.
    QLabel* value = makeValueLabel(fact.label + SQClipInfoWindow::valueIdOffset);
    // Cutting in the middle keeps both ends of a long path readable, its beginning and the file
    // name. The width is measured in the value's own font.
    value->setText(value->fontMetrics().elidedText(fact.value, Qt::ElideMiddle, room));
    return value;
}

void addRow(QGridLayout& grid, int line, const Row& row)
{
    const bool alone = row.size() == 1;
    int column = 0;
    for (const Fact& fact : row) {
        grid.addWidget(makeFactLabel(fact), line, column);
        // In a pair, the labels take columns 0 and 2 and the values 1 and 3. A lone value spans
        // columns 1 to 3, which is why it is allowed more room.
        grid.addWidget(makeFactValue(fact, alone ? widestLoneValue : widestValue), line, column + 1,
                       1, alone ? columnCount - 1 : 1);
        column += columnsOfFact;
    }
}

} // namespace

SQClipInfoWindow::SQClipInfoWindow(QWidget* owner, const SQObject& clip)
    : SQDialog(Id::window, owner)
{
    showOnPaleYellow(*this);
    auto* grid = withId(Id::grid, new QGridLayout(this));
    // The window takes its size from its rows, so the limits on the value widths also limit the
    // window.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setContentsMargins(margin, margin, margin, margin);
    grid->setHorizontalSpacing(columnSpacing);
    grid->setColumnStretch(columnCount - 1, 1);
    int line = 0;
    for (const Row& row : rowsOf(clip))
        addRow(*grid, line++, row);
    // Comes after the rows are added, since they determine the window's size.
    centreOverOwner();
}

void SQClipInfoWindow::mouseReleaseEvent(QMouseEvent*)
{
    // The release of any mouse button on the window closes it.
    postClose();
}

void SQClipInfoWindow::keyPressEvent(QKeyEvent* event)
{
    // Enter closes the window directly, as there is no button to press; other keys keep the
    // handling they have in SQDialog.
    if (isEnterKey(*event))
        postClose();
    else
        SQDialog::keyPressEvent(event);
}
