#pragma once

#include <QList>
#include <QString>

namespace ui {

// The forms' edit masks: "mask;save;blank", e.g. "!0000;1;_",
// "!90:00;1;_", "00-000;1;_" (postal code), "99-99-9999".
//
// Mask characters:
//   0 digit required          9 digit optional          # digit, + or - optional
//   L letter required         l letter optional
//   A letter or digit required a letter or digit optional
//   C any character required  c any character optional
//   >  upper-case what follows   <  lower-case what follows   <> no conversion
//   !  optional characters are blanks at the start of the value, not the end
//   \x the character x itself    :  time separator    /  date separator ("-")
//   _  a blank                   any other character stands for itself
// The second field "1" keeps the literals in the stored value, "0" drops them
// (default "1"); the third field is the blank shown in empty places
// (default "_").
//
// The edit text has one character per mask place: what was typed, or the
// blank. The stored value is the typed characters (blanks as spaces) with or
// without the literals, trimmed of blanks at both ends. An edit text with
// nothing typed is valid and stores the empty value, so a field can always
// be cleared.
class EditMask {
public:
    EditMask() = default;
    explicit EditMask(const QString& mask);

    bool isEmpty() const { return places_.isEmpty(); }
    const QString& source() const { return source_; }
    bool savesLiterals() const { return saveLiterals_; }
    bool blanksLeading() const { return blanksLeading_; }
    QChar blank() const { return blank_; }
    // Number of places, i.e. the length of the edit text.
    int length() const { return static_cast<int>(places_.size()); }

    // The same mask in QLineEdit's input-mask grammar, which does the typing.
    QString qtInputMask() const;
    // Literals in their places, the blank elsewhere.
    QString emptyText() const;

    QString valueFromEditText(const QString& editText) const;
    // Lays a stored value into the mask. A value shorter than the mask is
    // padded with blanks at the end, or at the start under "!". It is read
    // with literals when they then stand in their places, else without them
    // when it holds none of them, else as the mask saves it.
    QString editTextFromValue(const QString& value) const;

    // Index of the first place that breaks the mask (a required place left
    // blank, a character of the wrong kind), or -1 when the text is valid.
    int firstError(const QString& editText) const;
    bool isValid(const QString& editText) const { return firstError(editText) < 0; }

private:
    enum class Kind { Literal, Letter, LetterOrDigit, Any, Digit, DigitOrSign };
    enum class Case { Keep, Upper, Lower };
    struct Place {
        Kind kind = Kind::Literal;
        bool required = false;
        Case letterCase = Case::Keep;
        QChar literal;
    };

    bool isBlank(QChar c) const { return c == blank_ || c == QLatin1Char(' '); }
    static bool fits(const Place& place, QChar c);
    static QChar converted(const Place& place, QChar c);
    int inputCount() const;
    QString padded(const QString& value, qsizetype length) const;
    bool literalsInPlace(const QString& text) const;

    QString source_;
    QList<Place> places_;
    bool saveLiterals_ = true;
    bool blanksLeading_ = false;
    QChar blank_ = QLatin1Char('_');
};

} // namespace ui
