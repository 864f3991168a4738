/*
 * Answers version queries about a file from values built into the program instead of reading the
 * file's own resources. Load compares the given path with the running executable and, on a match,
 * fills the fixed version, the translation and a hash of texts keyed by full query. The data
 * getters check valid_ first, and GetStringValue rebuilds the key that Load stored.
 * GetLegalNoticeLine goes through a temporary object of the same class.
 */
#include "common/versioninfo.h"

#include "platform/sys/error.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString CompanyName = QStringLiteral("Quvomax");
const QString ProductName = QStringLiteral("QUVOMAX Zentara");
const QString LegalNoticePrefix = QStringLiteral("Copyright © 1998-");

constexpr VersionTranslation PolishWindows1250{0x0415, 1250};
constexpr int MaxQueryLength = 255;

// Load and GetStringValue must both build keys here, so that the same cut applies to both. With
// "041504E2" the part before the name takes 25 characters, which leaves 230 for the name.
QString stringQuery(const QString& translation, const QString& name)
{
    return (QStringLiteral("\\StringFileInfo\\") + translation + QLatin1Char('\\') + name)
        .left(MaxQueryLength);
}

bool isProgramFile(const QString& fileName)
{
    // applicationFilePath() needs the application object, so without one no file matches.
    if (!QCoreApplication::instance() || fileName.isEmpty())
        return false;
    // The canonical path is empty for a file that does not exist; the check below keeps two empty
    // paths from counting as equal.
    const QString file = QFileInfo(fileName).canonicalFilePath();
    return !file.isEmpty()
        && file == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
}

QString translationText(const VersionTranslation& translation)
{
    // Padding to four digits matters: 1250 is 4E2 in hexadecimal and must come out as "04E2".
    return QStringLiteral("%1%2")
        .arg(translation.Language, 4, 16, QLatin1Char('0'))
        .arg(translation.CodePage, 4, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace

TVersionInfo::TVersionInfo(const QString& fileName)
    : fileName_(fileName)
{
    Load();
}

void TVersionInfo::Load()
{
    // Everything is cleared before the check, so a repeated Load that finds no match leaves no old
    // values behind.
    valid_ = false;
    fixed_ = {};
    translation_ = {};
    strings_.clear();
    if (!isProgramFile(fileName_))
        return;

    fixed_ = sys::fileVersion();
    translation_ = PolishWindows1250;
    const QString translation = translationText(translation_);
    const auto put = [&](const char* name, const QString& value) {
        strings_.insert(stringQuery(translation, QLatin1String(name)), value);
    };
    put("CompanyName", CompanyName);
    put("FileDescription", ProductName);
    put("FileVersion", fixed_.toString());
    put("LegalCopyright",
        LegalNoticePrefix + QString::number(fixed_.major) + QLatin1Char(' ') + CompanyName);
    put("ProductName", ProductName);
    put("ProductVersion", QStringLiteral("%1.%2").arg(fixed_.major).arg(fixed_.minor));
    valid_ = true;
}

const VersionTranslation* TVersionInfo::GetTranslation() const
{
    return valid_ ? &translation_ : nullptr;
}

QString TVersionInfo::GetTranslationString() const
{
    const VersionTranslation* translation = GetTranslation();
    return translation ? translationText(*translation) : QString();
}

const sys::FileVersion* TVersionInfo::GetFixedFileInfo() const
{
    return valid_ ? &fixed_ : nullptr;
}

sys::FileVersion TVersionInfo::GetFileVersion() const
{
    const sys::FileVersion* fixed = GetFixedFileInfo();
    if (!fixed)
        throw sys::Error(
            QStringLiteral("Plik \"%1\" nie zawiera informacji o wersji.").arg(fileName_));
    return *fixed;
}

QString TVersionInfo::GetStringValue(const QString& name) const
{
    if (!valid_)
        return {};
    return strings_.value(stringQuery(GetTranslationString(), name));
}

QString GetLegalNoticeLine()
{
    const TVersionInfo info(QCoreApplication::applicationFilePath());
    QString year;
    try {
        year = QString::number(info.GetFileVersion().major);
    } catch (const sys::Error&) {
        // Without version data the notice names no year.
    }
    return LegalNoticePrefix + year + QLatin1Char(' ') + CompanyName;
}
