#pragma once

#include "platform/ui/form.h"

#include <QLabel>
#include <QPixmap>

// The program's emblem: a blue tile with the program's initial and a rising
// bar chart. The logo panel, the splash and the About box show it.
QPixmap logoEmblem();

// The splash the start-up shows while the firm options and the data modules
// load: borderless, white, above the other windows, centred, with the
// program's emblem, its name and "ZENTARA dla" over the firm's name.
class TSplashForm1 : public ui::Form {
    Q_OBJECT

public:
    explicit TSplashForm1(QWidget* owner = nullptr);

    QLabel* Image1; // the emblem
    QLabel* Label1; // "ZENTARA dla"
    QLabel* lblFirma; // the firm's name

    // Shows the splash and paints it at once, before the start-up goes on
    // without returning to the event loop.
    void ShowNow(const QString& firmName);
};
