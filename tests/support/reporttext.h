#pragma once

#include "platform/report/document.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace test {

// The items an element of a layout left on a page, in print order.
QList<report::Item> itemsNamed(const report::Page& page, const QString& name);

// The texts of the items named `name` on every page, in print order.
QStringList itemTexts(const report::Document& document, const QString& name);

// What a person reads on the prepared pages: every text item (rich text and
// RTF as their plain text) in reading order, top to bottom and then left to
// right. Items with the same top share a line, a blank between them; the
// pages follow one another, a form feed between them.
QString reportText(const report::Document& document);

} // namespace test
