/*
 * Translates five flags to and from the characters '0' and '1' in a row's option string, so that a
 * caller can change them without disturbing the characters already at other positions.
 */
#include "payroll/row/listadodatkowaopcje.h"

namespace {

constexpr int firstPosition = 90;
constexpr int lastPosition = 94;

bool included(const QString& options, int position)
{
    // A position past the end counts as excluded, so an empty string reads as five false values.
    return position < options.size() && options.at(position) == QLatin1Char('0');
}

} // namespace

ListaDodatkowaOpcje ListaDodatkowaOpcje::read(const QString& opcjeEtatow)
{
    ListaDodatkowaOpcje o;
    o.ZUS = included(opcjeEtatow, 90);
    o.PDOF = included(opcjeEtatow, 91);
    o.UbZdrow = included(opcjeEtatow, 92);
    o.WynChor = included(opcjeEtatow, 93);
    o.Urlop = included(opcjeEtatow, 94);
    return o;
}

void ListaDodatkowaOpcje::write(QString& opcjeEtatow) const
{
    if (opcjeEtatow.size() <= lastPosition)
        opcjeEtatow = opcjeEtatow.leftJustified(lastPosition + 1, QLatin1Char('0'));
    auto put = [&opcjeEtatow](int position, bool on) {
        opcjeEtatow[position] = on ? QLatin1Char('0') : QLatin1Char('1');
    };
    put(firstPosition, ZUS);
    put(91, PDOF);
    put(92, UbZdrow);
    put(93, WynChor);
    put(lastPosition, Urlop);
}
