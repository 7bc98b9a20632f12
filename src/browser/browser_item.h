#pragma once

#include "browser/thumbnails.h"

#include <QListWidgetItem>

#include <atomic>

enum class ItemKind { transition, effect, importOrExport, file, path };

// What a folder listing keeps of a media file. The file is closed again, so that a folder of any
// size holds no descriptors and no decoders.
struct SQListedFile {
    std::string path;
    std::string importPlugin;
    QString description;
    SQThumbnail thumbnail;
};

// One cell of the browser. Main thread, except for `visible` and the module.
class SQBrowserItem : public QListWidgetItem {
public:
    // The module outlives the item.
    SQBrowserItem(SQModule& module, SQThumbnail thumbnail);
    explicit SQBrowserItem(SQListedFile listed);

    const ItemKind kind;
    SQModule* const module = nullptr; // null for a file
    const std::string file;           // the plug-in, or the media file
    const std::string importPlugin;   // of a media file
    const QString description;        // for the information line
    SQThumbnail thumbnail;

    // Drawn since the last scroll or resize; only such items are animated.
    std::atomic<bool> visible = false;
};

// The module of a plug-in on that page; null when it does not open.
std::unique_ptr<SQModule> openForBrowser(BrowserPage page, const SQModuleListNode& node);
