/*
 * Checks the test helpers that turn a finished report into text which other tests can compare.
 * Small documents are built in memory, item by item and page by page, then read back in two ways.
 * The whole text comes back in reading order, sorted by position, while the texts of items sharing
 * a name come back in the order the items were added.
 */
#include "tests/support/reporttext.h"

#include <gtest/gtest.h>

namespace {

// The box is a fixed 30 by 5, so only left and top decide where a text falls in reading order. An
// item given no name gets the empty one.
report::Item text(double left, double top, const char* s, const char* name = "")
{
    report::Item item = report::Item::makeText(QRectF(left, top, 30, 5), QString::fromUtf8(s));
    item.setName(QString::fromLatin1(name));
    return item;
}

report::Document pages(const QList<QList<report::Item>>& items)
{
    // The outer list becomes the pages in order; an empty inner list still makes a page, which the
    // form feed case relies on.
    report::Document document;
    for (const QList<report::Item>& onPage : items) {
        report::Page page;
        page.items = onPage;
        document.pages << page;
    }
    return document;
}

TEST(ReportText, ReadsThePagesTopToBottomAndLeftToRight)
{
    struct Case {
        const char* what;
        report::Document document;
        QString expected;
    };
    // In the first case "zł" is added first but stands at left 60, top 20, so it comes last. Items
    // with the same top share a line, joined by a space; a new top starts a new line. In the last
    // case the empty second page leaves two form feeds side by side.
    const Case cases[] = {
        {"print order is not reading order",
            pages({{text(60, 20, "zł"), text(10, 10, "Lista Płac"), text(10, 20, "1 234,56")}}),
            QString::fromUtf8("Lista Płac\n1 234,56 zł")},
        {"drawings and empty texts print nothing",
            pages({{report::Item::makeLine(QPointF(0, 5), QPointF(200, 5)), text(10, 10, ""),
                text(40, 10, "RAZEM")}}),
            QStringLiteral("RAZEM")},
        {"rich text and RTF as their plain text",
            pages({{report::Item::makeRichText(
                        QRectF(10, 10, 50, 5), QStringLiteral("<b>Kowalski</b> Jan")),
                report::Item::makeRtf(QRectF(10, 20, 50, 5),
                    QByteArrayLiteral(
                        "{\\rtf1\\ansi\\ansicpg1250 Wyst\\'b9pi\\'b3 b\\'b3\\'b9d.}"))}}),
            QString::fromUtf8("Kowalski Jan\nWystąpił błąd.")},
        {"pages in order, a form feed between them",
            pages({{text(10, 10, "Strona : 1")}, {}, {text(10, 10, "Strona : 3")}}),
            QStringLiteral("Strona : 1\f\fStrona : 3")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::reportText(c.document), c.expected) << c.what;
}

TEST(ReportText, ItemTextsOfANameAcrossThePagesInPrintOrder)
{
    // The "2" stands lower than the "1" but is added first, so sorting by position would give a
    // different list from the expected 2, 1, 3.
    const report::Document document
        = pages({{text(10, 20, "2", "qrlLp"), text(10, 10, "1", "qrlLp"), text(40, 10, "x")},
            {text(10, 10, "3", "qrlLp")}});
    EXPECT_EQ(test::itemTexts(document, QStringLiteral("qrlLp")),
        QStringList({QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")}));
    // A name that no item carries gives an empty list, not an error.
    EXPECT_TRUE(test::itemTexts(document, QStringLiteral("qrlSuma")).isEmpty());
    // The unnamed "x" is on this page too and must not be counted.
    EXPECT_EQ(test::itemsNamed(document.pages[0], QStringLiteral("qrlLp")).size(), 2);
}

} // namespace
