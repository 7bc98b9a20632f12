/*
 * Sixty characters of two bytes each must survive the split: lines are decoded one by one, so a
 * character cut in two would come back damaged.
 */
#include "common/module_info.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(ModuleInfo, SpreadsTheDescriptionOverItsLinesInWholeCharacters)
{
    const QString description = QString("ü").repeated(60);
    const SQModuleInfo info = makeModuleInfo("Name", description.toStdString(), 0);
    QString joined;
    for (const auto& line : info.description)
        joined += QString::fromUtf8(line);
    EXPECT_EQ(joined, description);
}

} // namespace
