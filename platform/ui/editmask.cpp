/*
 * Parses an edit mask once, in the constructor, into a list of places, and answers everything else
 * by walking that list. One walk translates the mask for QLineEdit, others turn edit text into a
 * stored value and back, and firstError() checks what was typed. Edit text and places share their
 * indexes: character i belongs to place i. Text shorter than the mask is read as if filled up with
 * blanks.
 */
#include "platform/ui/editmask.h"

namespace ui {

namespace {

// Splits "mask;save;blank" at the separators that are not escaped.
QStringList splitFields(const QString& text)
{
    // Starting with one empty field means even an empty mask has a field 0 to read.
    QStringList fields{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // An escaped pair is copied whole, backslash included, so "\;" does not end the mask and
        // the constructor can still see the escape. Only the first field knows escapes.
        if (c == QLatin1Char('\\') && i + 1 < text.size() && fields.size() == 1) {
            fields.last() += c;
            // After the third field has begun a semicolon is plain text, so "00;1;;" makes the
            // semicolon itself the blank.
            fields.last() += text.at(++i);
        } else if (c == QLatin1Char(';') && fields.size() < 3) {
            fields.append(QString());
        } else {
            fields.last() += c;
        }
    }
    return fields;
}

} // namespace

EditMask::EditMask(const QString& mask)
    : source_(mask)
{
    const QStringList fields = splitFields(mask);
    // Anything but "0" keeps the literals, an empty field too.
    if (fields.size() > 1)
        saveLiterals_ = fields.at(1).trimmed() != QLatin1String("0");
    if (fields.size() > 2 && !fields.at(2).isEmpty())
        blank_ = fields.at(2).at(0);

    const QString& m = fields.at(0);
    // Running state: each place copies the case in force when it is read, so a case mark affects
    // only the places after it.
    Case letterCase = Case::Keep;
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = m.at(i);
        Place place;
        place.letterCase = letterCase;
        switch (c.unicode()) {
        // The marks that end in continue add no place; they only change how other places or the
        // whole value are treated.
        case '!':
            blanksLeading_ = true;
            continue;
        case '>':
            letterCase = Case::Upper;
            continue;
        case '<':
            // "<>" has to be taken as a pair here; read singly it would switch to lower and then
            // to upper case.
            if (i + 1 < m.size() && m.at(i + 1) == QLatin1Char('>')) {
                letterCase = Case::Keep;
                ++i;
            } else {
                letterCase = Case::Lower;
            }
            continue;
        case '\\':
            // A backslash at the very end has nothing to escape and stands for itself.
            place.literal = i + 1 < m.size() ? m.at(++i) : c;
            break;
        case '0':
            place.kind = Kind::Digit;
            place.required = true;
            break;
        case '9':
            place.kind = Kind::Digit;
            break;
        case '#':
            place.kind = Kind::DigitOrSign;
            break;
        case 'L':
            place.kind = Kind::Letter;
            place.required = true;
            break;
        case 'l':
            place.kind = Kind::Letter;
            break;
        case 'A':
            place.kind = Kind::LetterOrDigit;
            place.required = true;
            break;
        case 'a':
            place.kind = Kind::LetterOrDigit;
            break;
        case 'C':
            place.kind = Kind::Any;
            place.required = true;
            break;
        case 'c':
            place.kind = Kind::Any;
            break;
        case ':':
            place.literal = QLatin1Char(':');
            break;
        case '/':
            place.literal = QLatin1Char('-');
            break;
        case '_':
            place.literal = QLatin1Char(' ');
            break;
        default:
            place.literal = c;
            break;
        }
        // "!90:00" yields five places: an optional digit, a required digit, the colon and two
        // required digits.
        places_.append(place);
    }
}

bool EditMask::fits(const Place& place, QChar c)
{
    switch (place.kind) {
    case Kind::Literal:
        return c == place.literal;
    case Kind::Letter:
        return c.isLetter();
    case Kind::LetterOrDigit:
        return c.isLetterOrNumber();
    case Kind::Any:
        return c.isPrint();
    // Only the ASCII digits pass, while LetterOrDigit accepts whatever Unicode counts as a letter
    // or number.
    case Kind::Digit:
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    case Kind::DigitOrSign:
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')
            || c == QLatin1Char('-');
    }
    return false;
}

QChar EditMask::converted(const Place& place, QChar c)
{
    switch (place.letterCase) {
    case Case::Upper:
        return c.toUpper();
    case Case::Lower:
        return c.toLower();
    case Case::Keep:
        break;
    }
    return c;
}

int EditMask::inputCount() const
{
    int n = 0;
    for (const Place& p : places_)
        n += p.kind != Kind::Literal;
    return n;
}

QString EditMask::qtInputMask() const
{
    // Characters with a meaning of their own in QLineEdit's masks; as literals they need a
    // backslash.
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><!\\{}[];");
    QString out;
    Case letterCase = Case::Keep;
    for (const Place& p : places_) {
        // A case mark is written only when an input place needs another case than the one in
        // force. Literals do not trigger one, as they are never converted.
        if (p.kind != Kind::Literal && p.letterCase != letterCase) {
            letterCase = p.letterCase;
            out += letterCase == Case::Upper ? QLatin1Char('>')
                : letterCase == Case::Lower  ? QLatin1Char('<')
                                             : QLatin1Char('!');
        }
        switch (p.kind) {
        case Kind::Literal:
            if (special.contains(p.literal))
                out += QLatin1Char('\\');
            out += p.literal;
            break;
        case Kind::Letter:
            out += p.required ? QLatin1Char('A') : QLatin1Char('a');
            break;
        case Kind::LetterOrDigit:
            out += p.required ? QLatin1Char('N') : QLatin1Char('n');
            break;
        case Kind::Any:
            out += p.required ? QLatin1Char('X') : QLatin1Char('x');
            break;
        case Kind::Digit:
            // Qt's digits mean the reverse of ours: 9 is required and 0 optional. "00-000"
            // therefore becomes "99-999;_".
            out += p.required ? QLatin1Char('9') : QLatin1Char('0');
            break;
        case Kind::DigitOrSign:
            out += QLatin1Char('#');
            break;
        }
    }
    out += QLatin1Char(';');
    out += blank_;
    return out;
}

QString EditMask::emptyText() const
{
    QString out;
    for (const Place& p : places_)
        out += p.kind == Kind::Literal ? p.literal : blank_;
    return out;
}

QString EditMask::valueFromEditText(const QString& editText) const
{
    QString out;
    bool typed = false;
    for (qsizetype i = 0; i < places_.size(); ++i) {
        const Place& p = places_.at(i);
        const QChar c = i < editText.size() ? editText.at(i) : blank_;
        if (p.kind == Kind::Literal) {
            if (saveLiterals_)
                out += p.literal;
        } else if (isBlank(c)) {
            // A blank between typed characters stays as a space, so the later characters keep
            // their positions when the value is laid into the mask again.
            out += QLatin1Char(' ');
        } else {
            out += converted(p, c);
            typed = true;
        }
    }
    // Without this test an untouched "00-000" would store its lone "-" instead of the empty value.
    if (!typed)
        return {};
    return out.trimmed();
}

// Returns exactly `length` characters: a longer value loses its end, a shorter one is filled with
// spaces. Under "!90:00", "8:30" becomes " 8:30", which puts the colon back in its place.
QString EditMask::padded(const QString& value, qsizetype length) const
{
    const QString cut = value.left(length);
    const QString pad(length - cut.size(), QLatin1Char(' '));
    return blanksLeading_ ? pad + cut : cut + pad;
}

// The text must be at least as long as the mask; the caller pads it first. A space at a literal's
// place is accepted, since padding may fall there.
bool EditMask::literalsInPlace(const QString& text) const
{
    for (qsizetype i = 0; i < places_.size(); ++i) {
        const Place& p = places_.at(i);
        if (p.kind == Kind::Literal && text.at(i) != p.literal && text.at(i) != QLatin1Char(' '))
            return false;
    }
    return true;
}

QString EditMask::editTextFromValue(const QString& value) const
{
    if (value.isEmpty())
        return emptyText();
    const QString withLiterals = padded(value, places_.size());
    // "12345" under "00-000" has "3" where the hyphen belongs and holds no hyphen, so it is read
    // without literals and gives "12-345".
    bool useLiterals = literalsInPlace(withLiterals);
    if (!useLiterals) {
        bool holdsLiteral = false;
        for (const Place& p : places_)
            holdsLiteral = holdsLiteral || (p.kind == Kind::Literal && value.contains(p.literal));
        useLiterals = holdsLiteral && saveLiterals_;
    }
    const QString v = useLiterals ? withLiterals : padded(value, inputCount());

    QString out;
    // Position in v, apart from the place index: it passes over a literal only when v contains
    // literals. v was padded to match, so it has a character for each step.
    qsizetype at = 0;
    for (const Place& p : places_) {
        if (p.kind == Kind::Literal) {
            out += p.literal;
            if (useLiterals)
                ++at;
            continue;
        }
        const QChar c = v.at(at++);
        out += isBlank(c) ? blank_ : converted(p, c);
    }
    return out;
}

int EditMask::firstError(const QString& editText) const
{
    bool typed = false;
    // Looks for one typed character first; with none the text is valid even where places are
    // required.
    for (qsizetype i = 0; i < places_.size() && !typed; ++i)
        typed = places_.at(i).kind != Kind::Literal && i < editText.size()
            && !isBlank(editText.at(i));
    if (!typed)
        return -1;
    for (qsizetype i = 0; i < places_.size(); ++i) {
        const Place& p = places_.at(i);
        if (p.kind == Kind::Literal)
            continue;
        const QChar c = i < editText.size() ? editText.at(i) : blank_;
        // A blank breaks only a required place, while a typed character must fit its kind. For
        // "00-000", "12-3__" returns 4, the first digit left out.
        if (isBlank(c) ? p.required : !fits(p, c))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace ui
