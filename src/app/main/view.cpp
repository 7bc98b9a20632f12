// The help viewer: shows the Markdown file that its argument names.

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QShortcut>
#include <QTextBrowser>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    QApplication::setStyle("Fusion");
    QApplication::setWindowIcon(QIcon(":/KVRESRCE/program.svg"));

    // Without an argument value(1) is an empty name, which cannot be opened, so the usage line
    // appears.
    QFile file(QApplication::arguments().value(1).trimmed());
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Usage: view.exe <help file>");
        return 1;
    }

    QTextBrowser page;
    page.setMarkdown(QString::fromUtf8(file.readAll()));
    page.document()->setDocumentMargin(16);
    // Taken from the rendered text, so a first line "# Trimming" gives the title "Trimming".
    page.setWindowTitle(page.toPlainText().section('\n', 0, 0));
    page.resize(760, 640);
    page.show();
    // Closing the only window also ends exec().
    QShortcut escape(Qt::Key_Escape, &page, &page, [&page] { page.close(); });
    return QApplication::exec();
}
