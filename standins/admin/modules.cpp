#include "standins/admin/modules.h"

#include <QList>

#include <array>

namespace standin {
namespace {

struct ModuleEntry {
    const char* code;
    int launchPosition;
};

// The family's modules 1 to 8 and the option positions that let a user run them. Only the
// administration module and this system's module have codes here; the siblings are numbers.
constexpr std::array<ModuleEntry, 8> modules = {{
    {"YA", 1},
    {"", 11},
    {"", 21},
    {"", 51},
    {"YD", 31},
    {"", 61},
    {"", 71},
    {"", 41},
}};

constexpr int modulesTextLength = 20;

} // namespace

QString moduleCode(int module)
{
    if (module < firstModule || module > lastModule)
        return {};
    return QString::fromLatin1(modules[size_t(module - 1)].code);
}

int moduleByCode(const QString& code)
{
    for (int m = firstModule; m <= lastModule; ++m) {
        if (!code.isEmpty() && code.compare(moduleCode(m), Qt::CaseInsensitive) == 0)
            return m;
    }
    return 0;
}

int launchPosition(int module)
{
    if (module < firstModule || module > lastModule)
        return 0;
    return modules[size_t(module - 1)].launchPosition;
}

QString modulesText(const QList<int>& list)
{
    QString text(modulesTextLength, u'0');
    for (int module : list) {
        if (module >= 1 && module <= modulesTextLength)
            text[module - 1] = u'1';
    }
    return text;
}

bool modulesTextHas(const QString& text, int module)
{
    return module >= 1 && module <= text.size() && text.at(module - 1) == u'1';
}

QString withModule(const QString& text, int module, bool on)
{
    QString result = text.leftJustified(modulesTextLength, u'0');
    if (module >= 1 && module <= result.size())
        result[module - 1] = on ? u'1' : u'0';
    return result;
}

} // namespace standin
