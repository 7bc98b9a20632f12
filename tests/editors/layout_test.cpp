/*
 * Opens the effect, path, transition, overlay and title editors one after another, in English and
 * in German, and measures whether they fit a small desktop. expectFitsAndClose does the measuring
 * and also closes the window, which lets the edit call that opened it return.
 */
#include "core/globals.h"
#include "editors/editor_test.h"
#include "platform/paths.h"

namespace {

// 1366 x 768, less a task bar and a title bar.
constexpr QSize roomOnSmallDesktop(1366, 690);

class EditorLayout : public EditorTest, public testing::WithParamInterface<int> {};

void expectFitsAndClose(QWidget& window)
{
    constexpr int titlePreview = 18799;
    QRect covered = window.geometry();
    // Where a title preview stands in a second window, it must not overlap the editor, and the
    // rectangle around both has to fit.
    if (const QWidget* preview = shownWindow(titlePreview)) {
        EXPECT_FALSE(preview->geometry().intersects(covered));
        covered |= preview->geometry();
    }
    EXPECT_LE(covered.width(), roomOnSmallDesktop.width()) << window.windowTitle().toStdString();
    EXPECT_LE(covered.height(), roomOnSmallDesktop.height()) << window.windowTitle().toStdString();
    window.close();
}

TEST_P(EditorLayout, EveryEditorHasItsTextsAndFitsASmallDesktop)
{
    selectLanguage(GetParam());
    const SQClip clip = addColor(overlayTrack, "0xff0000", 0, 50);
    for (const SQModuleListNode& plugin : timeline.plugins.effectList) {
        addEffect(*clip, fileNamePart(plugin.file));
        // Effects stay in the chain from pass to pass, so the new one is in the last row.
        const int row = int(clip->effects.size()) - 1;
        const auto shown = inSettingsOf(19200, row, 19100, expectFitsAndClose);
        editEffects(nullptr, project, *clip, {});
    }
    addPath(*clip, "vptFly.dll");
    const auto path = inSettingsOf(19450, 0, 19400, expectFitsAndClose);
    editPath(nullptr, project, *clip, {});

    const WhenShown transition(18300, expectFitsAndClose);
    editTransition(nullptr, *timeline.addTransition("vidtrans\\trnWipe.dll", 0, 50),
                   timeline.videoPane);
    const WhenShown overlay(18900, expectFitsAndClose);
    editOverlay(nullptr, *clip, timeline.videoPane);
    const WhenShown title(18700, expectFitsAndClose);
    editNewTitle(nullptr, project);
}

INSTANTIATE_TEST_SUITE_P(InBothLanguages, EditorLayout,
                         testing::Values(SQ_LANGUAGE_ENGLISH, SQ_LANGUAGE_GERMAN));

} // namespace
