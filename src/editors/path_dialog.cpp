/*
 * Moves motion path modules between a clip and the list of available ones. A module is handed over
 * by move, so it belongs either to the clip or to modules. The base class names rows, and the rows
 * of modules have to match those of the available list.
 */
#include "editors/path_dialog.h"

#include "editors/path_editor.h"

namespace {

constexpr int windowId = 19450;

} // namespace

SQPathDialog::SQPathDialog(QWidget* owner, const SQProjectSettings& project, SQObject& clip,
                           const SQModuleList& pathList)
    : SQTwoListDialog(windowId, owner), project(project), clip(clip)
{
    selectsRemoved = true;
    if (clip.path)
        listAsUsed(*clip.path);
    modules = listAvailable<SQPathModule>(pathList);
}

bool SQPathDialog::addToClip(int availableRow)
{
    if (clip.path)
        return false;
    clip.path = std::move(modules[availableRow]);
    // The move left an empty pointer behind; erasing it keeps the rows after it in step with the
    // list.
    modules.erase(modules.begin() + availableRow);
    return true;
}

void SQPathDialog::removeFromClip(int)
{
    // The module goes to the end of modules, and the move leaves clip.path free for another one.
    modules.push_back(std::move(clip.path));
}

bool SQPathDialog::editSettings(int)
{
    return SQPathEditor(this, *clip.path, {{clip, project}}).edit();
}
