/*
 * Moves video effects between a clip's chain and the list of available modules, and opens the
 * settings editor on a used one. A used row is an index into clip.effects and an available row one
 * into modules, so both must keep the order of the lists shown.
 */
#include "editors/effect_dialog.h"

#include "editors/effect_editor.h"

namespace {

constexpr int windowId = 19200;

} // namespace

SQVideoEffectDialog::SQVideoEffectDialog(QWidget* owner, const SQProjectSettings& project,
                                         SQObject& clip, const SQModuleList& effectList)
    : SQTwoListDialog(windowId, owner), project(project), clip(clip)
{
    for (const auto& effect : clip.effects)
        listAsUsed(*effect);
    modules = listAvailable<SQVideoEffectModule>(effectList);
}

bool SQVideoEffectDialog::addToClip(int availableRow)
{
    const auto effect = modules.begin() + availableRow;
    (*effect)->effectStart = SQTimecode(project.wholeRate());
    (*effect)->effectEnd = clip.length;
    // After a refusal the module stays in its row. After a success its entry goes, and later rows
    // move up by one.
    if (!clip.addEffect(*effect))
        return false;
    modules.erase(effect);
    return true;
}

void SQVideoEffectDialog::removeFromClip(int usedRow)
{
    modules.push_back(clip.removeEffect(*clip.effects[usedRow]));
}

bool SQVideoEffectDialog::editSettings(int usedRow)
{
    return SQVideoEffectEditor(this, *clip.effects[usedRow], {{clip, project}}).edit();
}
