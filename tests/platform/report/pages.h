#pragma once

#include "platform/report/document.h"

#include <QStringList>

namespace test {

// Texts of a page's text items, in the order the items were added.
inline QStringList pageTexts(const report::Page& page)
{
    QStringList texts;
    for (const report::Item& item : page.items) {
        if (item.kind == report::ItemKind::Text)
            texts.append(item.text);
    }
    return texts;
}

// The text items a named element left on a page.
inline QList<report::Item> namedTexts(const report::Page& page, const QString& name)
{
    QList<report::Item> found;
    for (const report::Item& item : page.items) {
        if (item.kind == report::ItemKind::Text && item.name() == name)
            found.append(item);
    }
    return found;
}

// The first text item with this text, or null.
inline const report::Item* textItem(const report::Page& page, const QString& text)
{
    for (const report::Item& item : page.items) {
        if (item.kind == report::ItemKind::Text && item.text == text)
            return &item;
    }
    return nullptr;
}

} // namespace test
