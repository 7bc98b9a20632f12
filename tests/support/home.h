#pragma once

#include "platform/files.h"

#include <filesystem>
#include <string>

// A temporary program folder with links to the built one's files. It is the current directory and
// KORVANITE_HOME while it lives, so tests name their files relative to it.
class PrivateHome {
public:
    PrivateHome();
    ~PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    std::filesystem::path folder;
};

// Has Qt and the sound output work without a display and a sound card. Call it before QApplication.
void useNoDevices();

// Puts a plug-in made by korvanite_test_plugin(), such as "imports/ImpProbe.dll", into the home.
void addTestPlugin(const std::string& name);

std::string absolutePath(const std::string& name);

void writeTestFile(const std::string& name, std::string_view content);
void writeTestFile(const std::string& name, const Bytes& content);
