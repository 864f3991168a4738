/*
 * Turns a prepared report into strings a test can compare. For the full text, each page's items
 * are reduced to plain text, those with nothing to read are dropped, and the rest are sorted by
 * position and joined. Lookups by name do none of this: they keep the stored order and return the
 * text as the item holds it, markup included.
 */
#include "tests/support/reporttext.h"

#include "platform/rtf/rtf.h"

#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace test {

namespace {

// The plain text an item prints; empty for a drawing.
QString plainText(const report::Item& item)
{
    switch (item.kind) {
    case report::ItemKind::Text:
        return item.text;
    case report::ItemKind::RichText: {
        QTextDocument document;
        document.setHtml(item.text);
        return document.toPlainText();
    }
    case report::ItemKind::Rtf: {
        QTextDocument document;
        rtf::read(item.text.toLatin1(), document);
        return document.toPlainText();
    }
    default:
        return {};
    }
}

QString pageText(const report::Page& page)
{
    std::vector<const report::Item*> texts;
    for (const report::Item& item : page.items)
        if (!plainText(item).isEmpty())
            texts.push_back(&item);
    // Stable, so items at the same position keep their stored order. Tops are compared exactly:
    // the slightest difference puts two items on separate lines.
    std::stable_sort(texts.begin(), texts.end(), [](const report::Item* a, const report::Item* b) {
        if (a->rect.top() != b->rect.top())
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QString text;
    for (size_t i = 0; i < texts.size(); ++i) {
        // The separator depends on the item before: A and B with top 10 and C with top 20 give "A
        // B", a line break, then "C".
        if (i > 0)
            text += texts[i]->rect.top() == texts[i - 1]->rect.top() ? QLatin1Char(' ')
                                                                     : QLatin1Char('\n');
        text += plainText(*texts[i]);
    }
    return text;
}

} // namespace

QList<report::Item> itemsNamed(const report::Page& page, const QString& name)
{
    QList<report::Item> found;
    for (const report::Item& item : page.items)
        if (item.name() == name)
            found << item;
    return found;
}

QStringList itemTexts(const report::Document& document, const QString& name)
{
    QStringList found;
    for (const report::Page& page : document.pages)
        for (const report::Item& item : itemsNamed(page, name))
            found << item.text;
    return found;
}

QString reportText(const report::Document& document)
{
    QStringList pages;
    for (const report::Page& page : document.pages)
        pages << pageText(page);
    return pages.join(QLatin1Char('\f'));
}

} // namespace test
