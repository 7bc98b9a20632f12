/*
 * Wraps Qt's file dialog in a local subclass that lives for one call of open(), openSeveral() or
 * save(). Its constructor turns the initial name into a start folder, filters and a preselected
 * name; done() collects the choice and may ask before a file is replaced; run() then makes the
 * paths absolute and drops those that are too long. An empty result can therefore mean a cancel or
 * that every chosen name was refused. The default folder is shared by all calls.
 */
#include "controls/file_dialog.h"

#include "controls/dialog.h"
#include "core/texts.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/window_id.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

namespace {

enum { allFilesText = 20200 };

bool isMask(const std::string& name)
{
    return name.find_first_of("*?") != std::string::npos;
}

std::string defaultFolder;

// The folder, if it exists; else an empty text.
QString existingFolder(const std::string& folder)
{
    const QFileInfo found(QString::fromStdString(resolvePath(folder)));
    return !folder.empty() && found.isDir() ? found.absoluteFilePath() : QString();
}

QString startFolder(const std::string& initialName)
{
    // The first folder that exists wins, so a name whose own folder is gone still opens somewhere
    // useful.
    for (const std::string& folder : {folderPart(initialName), defaultFolder, launchFolder()}) {
        if (QString found = existingFolder(folder); !found.isEmpty())
            return found;
    }
    return QDir::homePath();
}

class FileChooser : public QFileDialog {
public:
    FileChooser(QWidget* owner, const std::string& initialName, FileMode mode) : QFileDialog(owner)
    {
        withId(SQFileDialog::id, this);
        // The replace question and the column widths depend on Qt's own widgets, which a native
        // dialog would not use. Qt's overwrite question is off because mayTake() asks instead.
        setOptions(DontUseNativeDialog | DontConfirmOverwrite);
        setWindowTitle(text(Text::fileDialogTitle));
        setAcceptMode(mode == AnyFile ? AcceptSave : AcceptOpen);
        setFileMode(mode);
        setDirectory(startFolder(initialName));

        const std::string name = fileNamePart(initialName);
        QStringList filters{text(allFilesText) + " (*)"};
        if (isMask(name) && name != "*.*")
            filters.prepend(QString::fromStdString(name));
        setNameFilters(filters);
        if (!isMask(name))
            selectFile(QString::fromStdString(name));
        fitDetailColumns();
    }

    std::vector<std::string> run()
    {
        if (exec() != Accepted)
            return {};
        std::vector<std::string> paths;
        for (const QString& file : chosen) {
            std::string path = QDir::cleanPath(directory().absoluteFilePath(file)).toStdString();
            // The length is counted in UTF-8 bytes, so a name with umlauts reaches the limit
            // sooner. Among several files only the long ones drop out.
            if (path.size() > SQFileDialog::longestPath)
                showNotice(parentWidget(), text(Text::pathTooLong).arg(file));
            else
                paths.push_back(std::move(path));
        }
        return paths;
    }

    std::optional<std::string> runForOne()
    {
        const std::vector<std::string> paths = run();
        return paths.empty() ? std::nullopt : std::optional(paths.front());
    }

    bool asksBeforeReplacing = false;

private:
    // Qt sizes the size, type and date columns for English sample texts, which cuts a German type
    // or a date with seconds short; the name column takes what the others leave.
    void fitDetailColumns()
    {
        // Found by the object name that Qt gives its detail view; without it the columns keep Qt's
        // widths.
        auto* details = findChild<QTreeView*>("treeView");
        if (details == nullptr)
            return;
        QHeaderView& header = *details->header();
        header.setStretchLastSection(false);
        // This sets every column, so the name column's own mode has to follow it.
        header.setSectionResizeMode(QHeaderView::ResizeToContents);
        header.setSectionResizeMode(0, QHeaderView::Stretch);
    }

    void done(int result) override
    {
        chosen = selectedFiles(); // now, because Qt rewrites the typed name behind a question
        // A No skips the base class, which leaves the dialog open for another name. A cancel
        // passes without a question.
        if (result != Accepted || mayTake(chosen.value(0)))
            QFileDialog::done(result);
    }

    bool mayTake(const QString& file)
    {
        return !asksBeforeReplacing || !QFileInfo::exists(file) ||
               askYesOrNo(this, text(Text::replaceFileQuestion).arg(file));
    }

    QStringList chosen;
};

} // namespace

std::optional<std::string> SQFileDialog::open(const std::string& initialName) const
{
    return FileChooser(owner, initialName, QFileDialog::ExistingFile).runForOne();
}

std::vector<std::string> SQFileDialog::openSeveral(const std::string& initialName) const
{
    return FileChooser(owner, initialName, QFileDialog::ExistingFiles).run();
}

void SQFileDialog::setDefaultFolder(std::string folder)
{
    defaultFolder = std::move(folder);
}

std::optional<std::string> SQFileDialog::save(const std::string& initialName,
                                              Replacing replacing) const
{
    FileChooser chooser(owner, initialName, QFileDialog::AnyFile);
    chooser.asksBeforeReplacing = replacing == Replacing::askFirst;
    return chooser.runForOne();
}
