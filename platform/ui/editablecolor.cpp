/*
 * Changes only the Base role of the widget's palette, reading the shade from the application
 * palette at each call.
 */
#include "platform/ui/editablecolor.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace ui {

void paintEditable(QWidget* edit, bool editable)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base,
        QApplication::palette().color(editable ? QPalette::Base : QPalette::Button));
    edit->setPalette(palette);
}

} // namespace ui
