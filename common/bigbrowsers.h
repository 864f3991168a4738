#pragma once

#include <QObject>

// The big MDI browsers (employees, payroll rows, civil-law contracts and the
// register browser) are open one at a time: a browser about to open says so
// here, and each of the others that is open closes itself.
class BigBrowserSignals : public QObject {
    Q_OBJECT

signals:
    // The register browser is being created.
    void registerBrowserOpening();
};

BigBrowserSignals& BigBrowsers();
