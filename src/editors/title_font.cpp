/*
 * Turns a title's stored font fields into a QFont, lets the user pick another in Qt's font dialog,
 * and writes the choice back. The options are touched only after the dialog was accepted.
 */
#include "editors/title_font.h"

#include "core/record_bytes.h"
#include "platform/resources.h"
#include "platform/window_id.h"

#include <QFontDatabase>
#include <QFontDialog>

namespace {

constexpr int dialogId = 17053;

// The installed face that the name stands for: it may have been cut, or be from another machine.
QString installedFamily(const QString& name)
{
    if (QFontDatabase::hasFamily(name))
        return name;
    // A name that was cut still begins the full one, so "Times New Rom" finds "Times New Roman".
    // Without such a match, Qt's own font matching picks a substitute.
    for (const QString& family : QFontDatabase::families()) {
        if (family.startsWith(name, Qt::CaseInsensitive))
            return family;
    }
    return QFontInfo(QFont(name)).family();
}

QFont fontOf(const SQTitleOptions& options)
{
    // Qt takes no point size below 1, so a stored 0 becomes 1.
    QFont font(installedFamily(QString::fromStdString(fieldText(options.fontName))),
               std::max(options.pointSize, 1));
    font.setBold(options.fontStyle & SQ_FONT_BOLD);
    font.setItalic(options.fontStyle & SQ_FONT_ITALIC);
    font.setUnderline(options.fontStyle & SQ_FONT_UNDERLINE);
    font.setStrikeOut(options.fontStyle & SQ_FONT_STRIKE_OUT);
    return font;
}

void takeFont(const QFont& font, SQTitleOptions& options)
{
    const std::string family = font.family().toStdString();
    // One byte of the field is kept free for the terminating zero. The name goes first, so that
    // when it can't be stored the old size and style stay with the old name.
    if (!setFieldText(options.fontName, cutAtCharacter(family, sizeof options.fontName - 1)))
        return;
    options.pointSize = font.pointSize();
    options.fontStyle = (font.bold() ? SQ_FONT_BOLD : 0) | (font.italic() ? SQ_FONT_ITALIC : 0) |
                        (font.underline() ? SQ_FONT_UNDERLINE : 0) |
                        (font.strikeOut() ? SQ_FONT_STRIKE_OUT : 0);
}

} // namespace

bool chooseTitleFont(QWidget* owner, SQTitleOptions& options)
{
    QFontDialog dialog(owner);
    withId(dialogId, &dialog);
    dialog.setWindowTitle(text(dialogId));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setCurrentFont(fontOf(options));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    takeFont(dialog.selectedFont(), options);
    return true;
}
