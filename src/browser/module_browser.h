#pragma once

#include "core/pending_request.h"
#include "core/project_settings.h"
#include "platform/frame.h"
#include "plugins/plugin_scan.h"

// The window that shows what can go onto the time line. Closing only hides it.
class SQModuleBrowser : public SQFrame {
public:
    // owner and mainWindow are the same window.
    SQModuleBrowser(QWidget* owner, SQCommandTarget& mainWindow, SQPendingRequest& pending,
                    const SQProjectSettings& project);

    void registerPlugins(const std::function<void(const std::string&)>& announce);
    const SQPluginLists& plugins() const;

    void startAnimation();
    void stopAnimation();

    // Ends the worker for good and waits for it.
    void shutDown();
};
