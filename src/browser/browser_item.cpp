/*
 * Makes browser cells out of plug-in modules and listed media files. openForBrowser() opens the
 * module that a list node names, in the way its page requires. A cell for a module derives its
 * kind, path and description from it and keeps a pointer to it, while a cell for a media file
 * takes over the listing's data and has no module.
 */
#include "browser/browser_item.h"

#include "core/record_bytes.h"
#include "plugins/export_module.h"
#include "plugins/import_module.h"
#include "plugins/module_factory.h"

namespace {

ItemKind kindOf(const SQModule& module)
{
    switch (module.moduleType) {
    case ModuleType::transition: return ItemKind::transition;
    case ModuleType::videoEffect: return ItemKind::effect;
    case ModuleType::motionPath: return ItemKind::path;
    // Every other module type lands here, so a new type needs a case of its own to be shown as
    // anything else.
    default: return ItemKind::importOrExport;
    }
}

QString descriptionOf(SQModule& module)
{
    // A module that gives no information is described by its bare name.
    const auto info = module.moduleInfo();
    if (!info)
        return QString::fromStdString(module.name);
    std::string line = fieldText(info->name);
    if (kindOf(module) != ItemKind::importOrExport) {
        line += " - ";
        for (const auto& part : info->description) {
            // The description comes in several pieces. The first empty one ends it, and pieces
            // after that are not read.
            if (part[0] == '\0')
                break;
            line += fieldText(part);
        }
    }
    return QString::fromStdString(line);
}

std::unique_ptr<SQModule> openImportOrExport(const SQModuleListNode& node)
{
    // The node's word tells the two apart; whatever is not an import plug-in is opened as an
    // export one.
    if (node.word == SQModuleListNode::importWord) {
        auto module = std::make_unique<SQImportModule>(node.file, SQImportModule::Caches::without);
        // Binding is enough for the plug-in itself, as no media file is opened here. A module that
        // fails is destroyed on return, and the caller gets null.
        return module->bind() ? std::move(module) : nullptr;
    }
    auto module = std::make_unique<SQExportModule>(node.file);
    return module->initialize() ? std::move(module) : nullptr;
}

} // namespace

// Within the initialisers, module means the parameter, not the member. The item does not own it.
SQBrowserItem::SQBrowserItem(SQModule& module, SQThumbnail thumbnail)
    : kind(kindOf(module)), module(&module), file(module.sourceFile),
      description(descriptionOf(module)), thumbnail(std::move(thumbnail))
{
}

SQBrowserItem::SQBrowserItem(SQListedFile listed)
    : kind(ItemKind::file), file(std::move(listed.path)),
      importPlugin(std::move(listed.importPlugin)), description(std::move(listed.description)),
      thumbnail(std::move(listed.thumbnail))
{
}

std::unique_ptr<SQModule> openForBrowser(BrowserPage page, const SQModuleListNode& node)
{
    switch (page) {
    case BrowserPage::transitions: return createModule(node.file, ModuleType::transition);
    case BrowserPage::effects: return createModule(node.file, ModuleType::videoEffect);
    case BrowserPage::paths: return createModule(node.file, ModuleType::motionPath);
    // Pages other than the three above depend on the node, not on the page.
    default: return openImportOrExport(node);
    }
}
