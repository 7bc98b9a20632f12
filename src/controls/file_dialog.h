#pragma once

#include <optional>
#include <string>
#include <vector>

class QWidget;

// Qt's own file dialog, as window 17039. The initial name may be a file, a folder with a mask such
// as "/films/*.kpf", or empty; one without a folder that exists starts in the default folder. Names
// come back absolute, and one too long for a stored field is refused with a message.
class SQFileDialog {
public:
    static constexpr int id = 17039;
    static constexpr std::size_t longestPath = 299;

    explicit SQFileDialog(QWidget* owner) : owner(owner) {}

    std::optional<std::string> open(const std::string& initialName) const;

    // None when the user cancels.
    std::vector<std::string> openSeveral(const std::string& initialName) const;

    // A caller that writes under another name than the chosen one asks for itself.
    enum class Replacing { askFirst, callerAsks };
    std::optional<std::string> save(const std::string& initialName, Replacing replacing) const;

    // The open project's folder; empty for the folder that the program was started from, which is
    // where a name typed on the command line is looked for too. Main thread only.
    static void setDefaultFolder(std::string folder);

private:
    QWidget* owner;
};
