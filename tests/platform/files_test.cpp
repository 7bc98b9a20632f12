/*
 * Checks how stored file names are resolved, folders searched, the program folder entered, files
 * replaced and profile sections kept apart, mostly on small files that the tests write themselves.
 */
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "support/file_size_limit.h"
#include "support/home.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const Bytes oldContent{1, 2, 3};

// The default mask takes names without a dot too, so a count of 1 proves that nothing else was
// left in the folder.
std::vector<std::string> namesIn(const std::string& folder, const std::string& mask = "*.*")
{
    std::vector<std::string> names;
    for (const auto& entry : searchFolder(folder, mask))
        names.push_back(entry.name);
    return names;
}

} // namespace

TEST(Paths, StoredSpellingsFindTheirFiles)
{
    writeTestFile("Deep/Folder/ImpOne.dll", "");
    writeTestFile("odd\\name", "");
    // Letter case follows the disk as far as the path exists: Deep is found, and the missing rest
    // keeps its spelling. A backslash that is part of a real name is not taken for a separator.
    const std::pair<const char*, const char*> cases[] = {
        {"deep\\folder\\impone.DLL", "Deep/Folder/ImpOne.dll"},
        {"odd\\name", "odd\\name"},
        {"deep\\Missing\\x", "Deep/Missing/x"},
    };
    for (const auto& [name, path] : cases)
        EXPECT_EQ(resolvePath(name), path);
    EXPECT_EQ(fileNamePart("a/b\\c.d"), "c.d");
    EXPECT_EQ(fileNamePart("a\\"), "");
    EXPECT_EQ(folderPart("plain"), "");
}

TEST(Paths, SearchAnswersInNameOrderIgnoringCase)
{
    for (const char* name : {"f/impb.dll", "f/ImpC.DLL", "f/Impa.dll/inside", "f/other"})
        writeTestFile(name, "");
    ASSERT_EQ(mkfifo("f/pipe", 0600), 0);

    using Names = std::vector<std::string>;
    EXPECT_EQ(namesIn("F", "Imp*.dll"), (Names{"Impa.dll", "impb.dll", "ImpC.DLL"}));
    const auto all = searchFolder("f", "*.*");
    ASSERT_EQ(all.size(), 5u);
    // Without regard to case the order is Impa.dll, impb.dll, ImpC.DLL, other, pipe, so indexes 3
    // and 4 are the plain file and the pipe.
    EXPECT_EQ(all[0].kind, SQFolderEntry::Kind::folder);
    EXPECT_EQ(all[3].kind, SQFolderEntry::Kind::file);
    EXPECT_EQ(all[4].kind, SQFolderEntry::Kind::other);
    // Opening a pipe that nobody writes to could wait for ever, so it has to be refused.
    EXPECT_FALSE(readFile("f/pipe"));
    EXPECT_TRUE(namesIn("missing").empty());
}

TEST(ProgramFolder, IsTheNamedOneOrTheExecutablesWhereverTheProgramStarts)
{
    const fs::path named = fs::canonical(fs::current_path());
    const fs::path executable = fs::canonical("/proc/self/exe").parent_path();
    const auto enteredFrom = [](const char* home) -> std::optional<fs::path> {
        // Starting from the root makes sure that a right answer comes from the call and not from
        // where the test already was.
        fs::current_path("/");
        if (home)
            setenv("KORVANITE_HOME", home, 1);
        else
            unsetenv("KORVANITE_HOME");
        if (!enterProgramFolder())
            return std::nullopt;
        return fs::canonical(fs::current_path());
    };
    EXPECT_EQ(enteredFrom(named.c_str()), named);
    EXPECT_EQ(enteredFrom(nullptr), executable);
    // An empty name counts as none, while a missing folder fails without falling back to the
    // executable's.
    EXPECT_EQ(enteredFrom(""), executable);
    EXPECT_EQ(enteredFrom((named / "missing").c_str()), std::nullopt);
}

TEST(ReplaceFile, KeepsPermissionsAndLinks)
{
    writeTestFile("f/real", oldContent);
    const auto permissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions("f/real", permissions);
    fs::create_symlink("f/real", "link");

    // The result is an error code, so false means success.
    EXPECT_FALSE(replaceFile("link", Bytes{9}));
    EXPECT_EQ(readFile("f/real"), Bytes{9});
    EXPECT_TRUE(fs::is_symlink("link"));
    EXPECT_EQ(fs::status("f/real").permissions(), permissions);
    EXPECT_EQ(namesIn("f").size(), 1u);
}

TEST(ReplaceFile, AFailedWriteIsReportedAndLeavesTheEarlierFileWhole)
{
    writeTestFile("f/project", oldContent);
    {
        const FileSizeLimit fullDisk(100);
        // 5000 bytes cannot fit under the limit of 100, so the write breaks off.
        EXPECT_EQ(replaceFile("f/project", Bytes(5000)), std::errc::file_too_large);
    }
    EXPECT_EQ(readFile("f/project"), oldContent);
    EXPECT_EQ(namesIn("f").size(), 1u);
    EXPECT_EQ(replaceFile("missing/project", oldContent), std::errc::no_such_file_or_directory);
    EXPECT_EQ(replaceFile("f", oldContent), std::errc::is_a_directory);
}

TEST(Profile, KeepsToItsOwnSection)
{
    writeTestFile("p.ini", "[App/2]\r\nLanguage=1\r\n[Other]\nKey=theirs\n");
    const SQProfile profile("p.ini", "App/2");
    EXPECT_EQ(profile.value("Language"), "1");
    EXPECT_FALSE(profile.value("Key"));

    // The value holds an equals sign itself, so only the first one may end the key.
    profile.setValue("Key", "/a=b/ä");
    profile.setValue("Language", "0");
    EXPECT_EQ(profile.value("Key"), "/a=b/ä");
    EXPECT_EQ(profile.value("Language"), "0");
    EXPECT_EQ(SQProfile("p.ini", "Other").value("Key"), "theirs");
}
