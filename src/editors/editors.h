#pragma once

#include "core/project_settings.h"
#include "platform/files.h"
#include "plugins/plugin_scan.h"

class QWidget;
class SQObject;
class SQPathModule;
class SQTransitionModule;
class SQVideoEffectModule;
class SQVideoPane;

// Each of these runs a modal editor. Those that take a clip answer whether they have changed it.

// The caller holds the workers during these. A transition with a dialog of its own gets that.
bool editTransition(QWidget* owner, SQObject& clip, SQVideoPane& videoPane);
bool editOverlay(QWidget* owner, SQObject& clip, SQVideoPane& videoPane);
bool editTitle(QWidget* owner, const SQProjectSettings& project, SQObject& clip,
               const SQObject* nextClip);

// The settings block of a new title; none when the user cancels.
std::optional<Bytes> editNewTitle(QWidget* owner, const SQProjectSettings& project);

// These hold the workers themselves whenever they change the clip.
bool editEffects(QWidget* owner, const SQProjectSettings& project, SQObject& clip,
                 const SQModuleList& effectList);
bool editPath(QWidget* owner, const SQProjectSettings& project, SQObject& clip,
              const SQModuleList& pathList);

// A module without a clip, on the sample pictures; nothing is kept. The workers are held here while
// a transition's own dialog runs.
void tryOut(QWidget* owner, SQTransitionModule& module);
void tryOut(QWidget* owner, SQVideoEffectModule& module);
void tryOut(QWidget* owner, SQPathModule& module);
