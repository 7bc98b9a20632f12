/*
 * Starts, opens, closes and saves the project of the main window and applies changed settings to
 * it. Opening checks the file and reserves memory for its pictures before the present project is
 * touched, so that a refusal leaves it as it was. Both loading and the preferences replace
 * settings and then call applySettings, which lays out the ruler and the panes again. Clips that
 * could not be loaded stay in leftOutClips: the user is told of them, and saving writes them back.
 */
#include "app/main_window.h"

#include "app/left_out_clips.h"
#include "app/view_rules.h"
#include "app/window_layout.h"
#include "controls/dialog.h"
#include "controls/file_dialog.h"
#include "core/globals.h"
#include "core/record_bytes.h"
#include "core/texts.h"
#include "dialogs/preferences_dialog.h"
#include "dialogs/profile_dialog.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/window_id.h"

#include <QComboBox>
#include <QMessageBox>

#include <filesystem>

namespace {

enum Id : int {
    saveQuestion = 17018,
    unnamedProject = 17020,
    notAProject = 17123,
    saveFailed = 20100,
    clipsLeftOut = 20101,
    moreFiles = 20102,
    placesTaken = 20103,
    clipAndPlace = 20104,
    leftOutOnRemovedTracks = 20105,
};

constexpr int namedFiles = 5; // at most, in each list of the notice of clips left out

QString bracketedName(const std::string& path)
{
    return '[' + QString::fromStdString(fileNamePart(path)) + ']';
}

// The first lines, and how many more there are.
QString shortList(const QStringList& lines)
{
    // Seven lines give the first five and a last one that says 2 more; five or fewer are given
    // whole.
    QStringList shown = lines.mid(0, namedFiles);
    if (lines.size() > namedFiles)
        shown.append(text(moreFiles).arg(lines.size() - namedFiles));
    return shown.join('\n');
}

QString clipLine(const SQLeftOutClip& clip, const std::string& track)
{
    // All three values go into one call of arg, so that a "%1" within a file name is not taken for
    // a place to fill.
    return text(clipAndPlace)
        .arg(QString::fromStdString(clip.record.source.file), QString::fromStdString(track),
             QString::fromStdString(clip.record.start.toText()));
}

} // namespace

void SQMainWindow::setUpNewProject()
{
    closeProject();
    // Without a name the first save asks for a path, whatever projectPath holds.
    nameProject(text(unnamedProject).toStdString(), false);
    resetProjectFormat(settings);
    applySettings(standardZoom);
    updateTitle();
    splashWindow.reset();
    // True at the start of the program, when no project has been shown yet.
    if (!isVisible())
        restoreWindowPlaces();

    // A size that is refused is told, and the profiles come again for another.
    const ToolPause pause(*this);
    // Each round of the dialog starts from the standard format, not from the choice that was just
    // refused.
    const SQProjectSettings unchosen = settings;
    do {
        settings = unchosen;
        SQProfileDialog(this, settings).runModal();
        resetCrop(settings.exportParams);
    } while (!reservePictures(settings));
    // The first call laid the window out in the standard format behind the dialog; this one brings
    // in the chosen profile, whose pictures the loop has reserved.
    applySettings(standardZoom);
}

void SQMainWindow::openStartProject()
{
    const auto file = checkProjectFile(projectPath);
    // The user has already been told why, by checkProjectFile or reservePictures, so a new project
    // simply takes the place of the one that failed.
    if (!file || !loadProject(*file, projectPath, standardZoom)) {
        setUpNewProject();
        return;
    }
    // Changes the loaded settings, so it has to follow loadProject, which replaces them.
    if (settings.startMaximized)
        setFramePlace(settings, standardFramePlace(desktopArea().size()));
    splashWindow.reset();
    restoreWindowPlaces();
}

void SQMainWindow::openProject()
{
    const ToolPause pause(*this);
    if (!mayReplaceProject())
        return;
    const auto path =
        SQFileDialog(this).open(folderPart(projectPath) + '*' + std::string(projectExtension));
    // The file is read and checked in full before loadProject closes anything. The zoom that is
    // set now is kept.
    if (const auto file = path ? checkProjectFile(*path) : nullptr)
        loadProject(*file, *path, zoomBox->currentIndex());
}

// Asks whether to save a modified project, and saves it.
bool SQMainWindow::mayReplaceProject()
{
    if (!modified)
        return true;
    const ToolPause pause(*this);
    QMessageBox question(QMessageBox::Question, text(Text::messageTitle),
                         text(saveQuestion) + bracketedName(projectPath) + " ?",
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    // A file name may hold characters that Qt would otherwise take for markup.
    question.setTextFormat(Qt::PlainText);
    const int answer = withId(saveQuestion, &question)->exec();
    // Cancel answers false, and so does a save that fails or is given up, so that the caller keeps
    // the unsaved project.
    return answer == QMessageBox::No || (answer == QMessageBox::Yes && saveProject(false));
}

void SQMainWindow::closeProject()
{
    const SQWorkerHold hold;
    // The selection and hover refer to tracks and clips, so they are let go before the tracks are
    // cleared.
    selectionTrack = nullptr;
    hover = {};
    videoPane.trackSet.clearAllTracks();
    audioPane.trackSet.clearAllTracks();
    undoHistory.setDepth(settings.undoDepth);
    // The rate comes from the ruler, not from settings: loadProject has replaced those by now,
    // while the ruler gets the new rate later, in applySettings.
    const SQTimecode zero(ruler.scale().rate());
    ruler.setVisibleStart(zero);
    ruler.setCursor(zero);
    modified = false;
    // The path stays but counts as unnamed until the caller names the project again, as
    // loadProject does near its end.
    nameProject(projectPath, false);
    // Emptied here so that the applySettings call that follows does not report clips of the closed
    // project as lost with their tracks.
    leftOutClips.clear();
}

std::unique_ptr<SQProjectFile> SQMainWindow::checkProjectFile(const std::string& path)
{
    auto file = SQProjectFile::read(path);
    if (!file)
        tellUser(text(notAProject));
    return file;
}

bool SQMainWindow::reservePictures(const SQProjectSettings& next)
{
    const QSize size(next.pictureWidth, next.pictureHeight);
    // This is more than a test: the pane takes on the size when there is memory for it.
    if (videoPane.setOutputSize(size))
        return true;
    tellUser(text(Text::noMemoryForPictures).arg(size.width()).arg(size.height()));
    return false;
}

// Before the main window is shown, a notice stands on its own and the start-up window goes.
void SQMainWindow::tellUser(const QString& message)
{
    splashWindow.reset();
    showNotice(isVisible() ? this : nullptr, message);
}

bool SQMainWindow::loadProject(SQProjectFile& file, const std::string& path, int zoom)
{
    if (!reservePictures(file.settings))
        return false;
    setPointerMode(SQPointerMode::wait);
    const EditBracket bracket(*this);
    // Compared before settings is replaced on the next line.
    const bool otherTracks = file.settings.extraTracks != settings.extraTracks;
    settings = file.settings;
    // The order matters: the old clips go, applySettings lays out the tracks for the new settings,
    // and then loadTracks can fill them.
    closeProject();
    applySettings(zoom);
    leftOutClips = file.loadTracks(videoPane.trackSet, audioPane.trackSet);
    if (otherTracks)
        applySplit();
    nameProject(path, true);
    updateTitle();
    setPointerMode(SQPointerMode::arrow);
    if (!leftOutClips.empty())
        tellOfLeftOutClips();
    return true;
}

// Names the files that cannot be opened once each, and then the clips whose places are taken, in
// the order of their tracks.
void SQMainWindow::tellOfLeftOutClips()
{
    QStringList files;
    QStringList places;
    for (const SQLeftOutClip& clip : leftOutClips) {
        const QString file = QString::fromStdString(clip.record.source.file);
        if (clip.placeTaken) {
            places.append(
                clipLine(clip, takenTrackName(clip, videoPane.trackSet, audioPane.trackSet)));
        } else if (!files.contains(file)) {
            files.append(file);
        }
    }
    QStringList paragraphs;
    if (!files.empty())
        paragraphs.append(text(clipsLeftOut).arg(shortList(files)));
    if (!places.empty())
        paragraphs.append(text(placesTaken).arg(shortList(places)));
    tellUser(paragraphs.join("\n\n"));
}

bool SQMainWindow::saveProject(bool saveAs)
{
    const ToolPause pause(*this);
    // An unnamed project is asked for a path even on a plain save.
    const auto path = saveAs || !hasName ? askForProjectPath() : projectPath;
    if (!path)
        return false;

    setPointerMode(SQPointerMode::wait);
    // The window places are part of the settings, so they are stored before these are written.
    storeWindowPlaces(settings);
    const std::string file = projectFileOf(*path);
    // The inner function closes the bracket as soon as the file is written, before a notice of
    // failure can open.
    const std::error_code error = [&] {
        const EditBracket bracket(*this);
        return writeProject(*path, settings, videoPane.trackSet, audioPane.trackSet, leftOutClips)
            .saveToFile(file, projectExtension);
    }();
    setPointerMode(SQPointerMode::arrow);
    // The project keeps its former name and stays modified, so a failed Save as changes neither.
    if (error) {
        showNotice(this,
                   text(saveFailed)
                       .arg(QString::fromStdString(file), QString::fromStdString(error.message())));
        return false;
    }

    undoHistory.setDepth(settings.undoDepth);
    nameProject(*path, true);
    modified = false;
    updateTitle();
    return true;
}

std::optional<std::string> SQMainWindow::askForProjectPath()
{
    std::optional<std::string> name = projectPath;
    // The dialog comes back with the name just entered until a path is accepted or the user
    // cancels. It leaves the question of replacing to this loop because the file written can
    // differ from the name chosen: "film.v2" is cut to "film" and saved as "film.kpf".
    while ((name = SQFileDialog(this).save(*name, SQFileDialog::Replacing::callerAsks))) {
        const std::string path = projectPathOf(*name);
        const std::string file = projectFileOf(path);
        // With an error code exists does not throw. A place that cannot be examined counts as
        // free, and the save then reports what is wrong.
        std::error_code unknown;
        if (!std::filesystem::exists(file, unknown) ||
            askYesOrNo(this, text(Text::replaceFileQuestion).arg(QString::fromStdString(file))))
            return path;
    }
    return std::nullopt;
}

// Sets the ruler and the panes up for the settings, which may remove tracks. Left-out clips on
// those are named, as nothing else shows that they go; undo brings them back with their tracks.
void SQMainWindow::applySettings(int zoom)
{
    const EditBracket bracket(*this);
    // Counted before setupProject, which may remove tracks; the comparison below needs both
    // numbers.
    const SQTrackCounts before{videoPane.trackSet.tracks().size(),
                               audioPane.trackSet.tracks().size()};
    // Neither may go on referring to a track that setupProject removes.
    setSelectionTrack(nullptr);
    hover = {};
    backgroundColor = settings.background();
    // Every size has been reserved before it comes here. Should one be refused all the same, the
    // notice waits until the project has been restored.
    if (!videoPane.setupProject(settings)) {
        post([this, message = text(Text::noMemoryForPictures)
                                  .arg(settings.pictureWidth)
                                  .arg(settings.pictureHeight)] { tellUser(message); });
    }
    audioPane.setupProject(settings);
    ruler.enableCursor();
    setZoom(zoom);

    QStringList removed;
    for (const SQLeftOutClip* clip : clipsOnRemovedTracks(
             leftOutClips, before,
             {videoPane.trackSet.tracks().size(), audioPane.trackSet.tracks().size()}))
        removed.append(clipLine(*clip, trackName(clip->kind, clip->track)));
    if (!removed.empty())
        post([this, message = text(leftOutOnRemovedTracks).arg(shortList(removed))] {
            // Posted, like the notice above, because the bracket is still open here.
            tellUser(message);
        });
}

void SQMainWindow::editPreferences()
{
    const ToolPause pause(*this);
    SQPreferencesDialog dialog(this, settings, moduleBrowser.plugins().importExportList);
    dialog.runModal();
    if (!dialog.apply())
        return;
    SQProjectSettings chosen = dialog.settingsCopy;
    // A refused size is put back to the present one and the other choices still count. If the size
    // was the only change, nothing is applied and no undo step is made.
    if (!reservePictures(chosen)) {
        chosen.pictureWidth = settings.pictureWidth;
        chosen.pictureHeight = settings.pictureHeight;
        if (sameBytes(chosen, settings))
            return;
    }

    const EditBracket bracket(*this);
    // Recorded while settings still holds the old values, which undo has to bring back.
    undoHistory.record(text(Text::undoPreferences), SQUndoHistory::Scope::tracksAndSettings);
    if (chosen.undoDepth != settings.undoDepth)
        undoHistory.setDepth(chosen.undoDepth);
    settings = chosen;
    applySettings(standardZoom);
    applySplit();
    modified = true;
}

void SQMainWindow::updateTitle()
{
    setWindowTitle(text(Text::programName) + ' ' + QString::fromUtf8(versionText()) + " - " +
                   bracketedName(projectPath));
}

void SQMainWindow::nameProject(const std::string& path, bool named)
{
    projectPath = path;
    hasName = named;
    // File dialogs that have no folder of their own start beside the project; before it has a
    // name, where the program was started.
    SQFileDialog::setDefaultFolder(named ? folderPart(path) : std::string());
}
