#include "core/globals.h"
#include "platform/resources.h"
#include "platform/trace.h"
#include "support/home.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Every test starts in English, in a program folder of its own, and fails when the program asks for
// a text or bitmap that does not exist.
class FreshStart : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        home.emplace();
        selectLanguage(0);
        backgroundColor = Colors::projectDefault;
        setTraceListener([](std::string_view line) {
            EXPECT_FALSE(line.starts_with(missingResourceTrace)) << line;
        });
    }

    void OnTestEnd(const testing::TestInfo&) override { home.reset(); }

    std::optional<PrivateHome> home;
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    useNoDevices();
    const QApplication application(argc, argv);
    QApplication::setStyle("Fusion");
    QApplication::setQuitOnLastWindowClosed(false);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
    return RUN_ALL_TESTS();
}
