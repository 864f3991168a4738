/*
 * Reads and writes single flags in a string of characters, turning positions counted from 1 into
 * indexes counted from 0.
 */
#include "hr/opcje.h"

QString BlankOptions()
{
    return QString(OptionsLength, QLatin1Char('0'));
}

bool OptionSet(const QString& options, int position)
{
    return position >= 1 && position <= options.size()
        && options.at(position - 1) == QLatin1Char('1');
}

void SetOption(QString& options, int position, bool on)
{
    if (position < 1)
        return;
    // Position 5 in "11" appends three zeros, then writes index 4.
    if (options.size() < position)
        options.append(QString(position - options.size(), QLatin1Char('0')));
    options[position - 1] = on ? QLatin1Char('1') : QLatin1Char('0');
}
