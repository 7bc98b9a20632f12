/*
 * Gives a test a folder of its own as current directory and KORVANITE_HOME, filled from the built
 * program, and puts files into it. The helpers resolve relative names against the current
 * directory, so they reach the home only while a PrivateHome lives. Both file helpers go through
 * makeRoomFor, which clears the name first.
 */
#include "support/home.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void makeRoomFor(const fs::path& name)
{
    // A bare name such as "a.txt" has an empty parent path, hence the absolute one.
    fs::create_directories(fs::absolute(name).parent_path());
    // The name may be a link into the built program: writing through it would change the file
    // there, and create_symlink fails on a name that exists.
    fs::remove(name);
}

} // namespace

PrivateHome::PrivateHome()
{
    std::string name = fs::temp_directory_path() / "korvanite-test-XXXXXX";
    // mkdtemp replaces the six X in place, so the string has to be writable.
    if (!mkdtemp(name.data()))
        throw std::system_error(errno, std::generic_category(), name);
    folder = name;
    fs::current_path(folder);
    setenv("KORVANITE_HOME", folder.c_str(), 1);

    // Without a built program the iterator is at its end from the start, and the home stays empty.
    std::error_code notBuilt;
    for (const auto& entry : fs::recursive_directory_iterator(PROGRAM_DIR, notBuilt)) {
        // A directory is visited before what it holds, so the folder for each copy or link exists
        // by then.
        const fs::path copy = entry.path().lexically_relative(PROGRAM_DIR);
        if (entry.is_directory())
            fs::create_directory(copy);
        else if (copy.extension() == ".prf") // the program writes it
            fs::copy_file(entry, copy);
        else if (copy != "korva.ini")
            fs::create_symlink(entry, copy);
    }
}

PrivateHome::~PrivateHome()
{
    std::error_code ignored;
    // Leaves the folder before deleting it, and drops errors, since a destructor must not throw.
    fs::current_path(folder.parent_path(), ignored);
    fs::remove_all(folder, ignored);
}

void useNoDevices()
{
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" SCREEN_FILE, 1);
    // The 0 keeps rules that are already set, for someone who wants to see these messages.
    setenv("QT_LOGGING_RULES", "qt.qpa.*=false", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // On a desktop, or with a display that has gone, libraries would reach for its message bus,
    // and libdbus keeps what it read from that to the end.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

void addTestPlugin(const std::string& name)
{
    makeRoomFor(name);
    fs::create_symlink(fs::canonical(fs::path(TEST_PLUGIN_DIR) / name), name);
}

std::string absolutePath(const std::string& name)
{
    return fs::absolute(name);
}

void writeTestFile(const std::string& name, std::string_view content)
{
    makeRoomFor(name);
    std::ofstream(name, std::ios::binary) << content;
}

void writeTestFile(const std::string& name, const Bytes& content)
{
    writeTestFile(name, std::string(content.begin(), content.end()));
}
