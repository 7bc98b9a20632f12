/*
 * Drives a shown browser with mouse events, as a user would, and waits for what they set off. A
 * page button fills the tree and a click on a node there fills the items, so openPage has to come
 * before choose, and open does both. A node's files may still be coming in when choose returns,
 * which is why a test that counts them calls comesToRest first. The browser is given this fixture,
 * the pending request and the settings, and tests read its results from these.
 */
#pragma once

#include "browser/category_tree.h"
#include "browser/item_view.h"
#include "browser/module_browser.h"
#include "support/gui.h"
#include "support/timeline/timeline.h"

#include <QLabel>
#include <gtest/gtest.h>

// A shown browser, with the test's time line in place of the main window.
class Browser : public testing::Test, public TestTimeline {
protected:
    Browser()
    {
        browser.registerPlugins({});
        browser.show();
        settle();
    }

    void pressPageButton(BrowserPage page) { click(browser, static_cast<int>(page)); }

    void clickNode(const QString& name)
    {
        // MatchFixedString alone ignores case; with MatchCaseSensitive, folders such as "Takes"
        // and "takes" stay two nodes.
        const auto found = tree.findItems(name, Qt::MatchFixedString | Qt::MatchCaseSensitive |
                                                    Qt::MatchRecursive);
        if (found.empty())
            throw std::runtime_error("No node " + name.toStdString());
        // visualItemRect is in viewport coordinates, so a node that is scrolled out of sight would
        // give a point outside the viewport.
        tree.scrollToItem(found[0]);
        const QPoint point = tree.visualItemRect(found[0]).center();
        sendMouse(*tree.viewport(), QEvent::MouseButtonPress, point, Qt::LeftButton,
                  Qt::LeftButton);
        sendMouse(*tree.viewport(), QEvent::MouseButtonRelease, point, Qt::LeftButton, {});
    }

    // The title is the last thing to change.
    void choose(const QString& node)
    {
        // Read before the click, since the title may change while the click is handled. Choosing
        // the node that is already chosen leaves the title alone and fails the wait.
        const QString title = browser.windowTitle();
        clickNode(node);
        ASSERT_TRUE(waitUntil([&] { return browser.windowTitle() != title; }));
    }

    void openPage(BrowserPage page)
    {
        pressPageButton(page);
        ASSERT_TRUE(comesToRest());
    }

    void open(BrowserPage page, const QString& node)
    {
        openPage(page);
        choose(node);
    }

    void listVideoLibrary()
    {
        open(BrowserPage::library, "Video");
        ASSERT_TRUE(comesToRest());
    }

    bool comesToRest()
    {
        return waitUntil([&] { return !browser.isWorking(); });
    }

    SQBrowserItem& item(int row) { return *items.browserItems().at(row); }
    QPoint centreOf(int row) { return items.visualItemRect(&item(row)).center(); }

    // Returns the information line.
    QString pointAt(int row)
    {
        // The line is read straight after the event without a wait, so it has to change while the
        // move is handled.
        sendMouse(*items.viewport(), QEvent::MouseMove, centreOf(row), Qt::NoButton, {});
        return infoLine.text();
    }

    void doubleClickItem(int row)
    {
        pointAt(row);
        doubleClick(*items.viewport(), centreOf(row));
    }

    int rowOf(const QString& name)
    {
        // The name is looked up through the information line, so the pointer ends up on the row
        // found. The first line that starts with the name wins.
        for (int row = 0; row < items.count(); ++row) {
            if (pointAt(row).startsWith(name))
                return row;
        }
        throw std::runtime_error("No item " + name.toStdString());
    }

    // Whether the first cell comes to look different.
    bool moves()
    {
        const auto cell = [&] {
            return items.viewport()->grab(items.visualItemRect(&item(0))).toImage();
        };
        const QImage before = cell();
        return waitUntil([&] { return cell() != before; });
    }

    // Built in this order and destroyed in reverse: the browser is given the request, and the
    // references below are looked up inside the browser.
    SQPendingRequest pending;
    SQModuleBrowser browser{&window, *this, pending, settings};
    SQCategoryTree& tree = control<SQCategoryTree>(browser, SQModuleBrowser::treeId);
    SQItemView& items = control<SQItemView>(browser, SQModuleBrowser::itemsId);
    QLabel& infoLine = control<QLabel>(browser, SQModuleBrowser::infoLineId);
};
