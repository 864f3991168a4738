#pragma once

#include "declarations/edeklaracje/uqwdeklaracjeintf.h"
#include "declarations/edeklaracje/uqwjpkpublishedintf.h"

#include <QList>
#include <QStringList>
#include <QVariant>

// A scripted sending library for the tests of the sender and the register
// browser: it answers as told and counts what it was asked. Each copy of the
// file loaded under its own path has its own state, reached through the
// export "FakePortvel".
struct FakePortvelState {
    int deklaracjeExports = 0;
    int jpkExports = 0;
    int prepares = 0;
    int sends = 0;
    int clears = 0;
    int statusChecks = 0;
    int xmlExports = 0;
    int errorWindows = 0;

    bool prepareResult = true;
    QString validationErrors;
    QString identityKinds;
    QString taxOfficeCode;
    TDaneWysylki sendResult;
    // When set, the send throws std::runtime_error with this text.
    QString sendThrows;
    TDaneWysylki statusResult;
    bool xmlThrows = false;

    // What the last preparation read, in order.
    QStringList names;
    QVariantList values;
    QList<int> flags;
    QStringList checkedRefIds;
    QStringList xmlFiles;
    QStringList postalCodes;
};

using FakePortvelFunction = FakePortvelState* (*)();
