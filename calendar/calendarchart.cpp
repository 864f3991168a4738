/*
 * Paints a year of pattern days as raised tiles and lets the user inspect or change one day at a
 * time; two further groups collect the weekly hours and the movable holidays. The grid translates
 * pointer positions into day indexes and emits them, and the chart answers by filling its day
 * panel or opening the day editor. Grid and chart point to the same host-owned year, so the host
 * must keep it alive while it is shown. The grid paints from a cached picture, so it has to be
 * refreshed after a day changes. Saving goes through ApplyDayEdit, which changes the day in place.
 */
#include "calendar/calendarchart.h"

#include "common/globvar.h"
#include "platform/sys/days.h"
#include "platform/sys/formats.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/fontmap.h"
#include "platform/ui/formkit.h"
#include "platform/ui/maskedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Shared by the day editor and the weekly hours; the text of both ends up in ParseWorkingTime.
const QString HoursMask = QStringLiteral("!90:00;1;_");

const QColor Silver(192, 192, 192);
const QColor Grey(128, 128, 128);
const QColor Maroon(128, 0, 0);
const QColor Yellow(255, 255, 0);
const QColor Teal(0, 128, 128);
const QColor Lime(0, 255, 0);
const QColor Aqua(0, 255, 255);
const QColor Red(255, 0, 0);
const QColor Navy(0, 0, 128);
const QColor InactiveBorder(212, 208, 200);

struct TileColours {
    QColor background;
    QColor digits;
};

// The kind decides first, and the weekday matters only for days that are neither working nor
// holiday. A working Saturday is therefore silver, a holiday on a Sunday red, and a free Wednesday
// aqua.
TileColours coloursOf(const PatternDay& day)
{
    switch (day.TypDnia) {
    case pdkWorking:
        return {Silver, Qt::black};
    case pdkHoliday:
        return {Red, Navy};
    default:
        switch (day.date().dayOfWeek()) {
        case Qt::Sunday:
            return {Maroon, Yellow};
        case Qt::Saturday:
            return {Teal, Lime};
        default:
            return {Aqua, Qt::black};
        }
    }
}

// A raised tile: white on the left, black along the bottom and right with a
// grey line inside each, and the day number in "Arial CE" 7 points.
void paintTile(QPainter& painter, const QRect& cell, const TileColours& colours, int dayNumber,
    bool underlined)
{
    painter.fillRect(cell, colours.background);
    const int left = cell.left();
    const int top = cell.top();
    // QRect::right() and bottom() name the last pixel inside the cell (left + width - 1), so the
    // edge lines do not spill onto the neighbouring tiles.
    const int right = cell.right();
    const int bottom = cell.bottom();
    painter.setPen(Qt::white);
    painter.drawLine(left, top, left, bottom);
    // Black is drawn after white, so the shared bottom left corner pixel ends up black.
    painter.setPen(Qt::black);
    painter.drawLine(left, bottom, right, bottom);
    painter.drawLine(right, top, right, bottom);
    painter.setPen(Grey);
    painter.drawLine(left + 1, bottom - 1, right - 1, bottom - 1);
    painter.drawLine(right - 1, top + 1, right - 1, bottom - 1);
    QFont font = ui::formFont(QStringLiteral("Arial CE"), 7);
    font.setUnderline(underlined);
    painter.setFont(font);
    painter.setPen(colours.digits);
    // A single digit starts 3 pixels further right than two digits, which keeps it nearer the
    // middle of the tile.
    const int indent = dayNumber < 10 ? 5 : 2;
    painter.drawText(QRect(left + indent, top + 2, cell.width() - indent, cell.height() - 2),
        Qt::AlignLeft | Qt::AlignTop, QString::number(dayNumber));
}

// Draws two nested rectangles. The 2-pixel pen is centred on its outline, so an inset of 1 covers
// pixels 0 and 1 of the cell and an inset of 3 covers pixels 2 and 3: the bands touch and stay
// inside the cell. Without a brush the tile and its number remain visible.
void paintEditFrame(QPainter& painter, const QRect& cell)
{
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(cell.adjusted(1, 1, -1, -1));
    painter.drawRect(cell.adjusted(3, 3, -3, -3));
}

// One sample of the legend: a tile as the grid paints it.
class LegendTile : public QWidget {
public:
    LegendTile(const TileColours& colours, bool underlined, bool framed, QWidget* parent)
        : QWidget(parent)
        , colours_(colours)
        , underlined_(underlined)
        , framed_(framed)
    {
        setFixedSize(CalendarCellWidth, CalendarCellHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintTile(painter, rect(), colours_, 31, underlined_);
        if (framed_)
            paintEditFrame(painter, rect());
    }

private:
    TileColours colours_;
    bool underlined_;
    bool framed_;
};

// Builds the column of samples beside the grid. The samples go through paintTile and
// paintEditFrame like the real cells, so a change of drawing style shows up in both.
QWidget* legend(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("pnlLegenda"));
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->setVerticalSpacing(2);
    // The colour pairs repeat those of coloursOf by hand; a colour changed there has to be changed
    // here too. The last two entries are states rather than kinds, shown on a working day's tile.
    const struct {
        const char* caption;
        TileColours colours;
        bool underlined;
        bool framed;
    } items[] = {
        {"Dzień pracy", {Silver, Qt::black}, false, false},
        {"Sobota", {Teal, Lime}, false, false},
        {"Niedziela", {Maroon, Yellow}, false, false},
        {"Święto", {Red, Navy}, false, false},
        {"Dzień wolny powszedni", {Aqua, Qt::black}, false, false},
        {"W edycji", {Silver, Qt::black}, false, true},
        {"Zmieniony", {Silver, Qt::black}, true, false},
    };
    int row = 0;
    for (const auto& item : items) {
        layout->addWidget(new LegendTile(item.colours, item.underlined, item.framed, box), row, 0);
        layout->addWidget(ui::label(box, QString::fromUtf8(item.caption)), row, 1);
        ++row;
    }
    // Here row is one past the last sample; stretching that empty row takes up the spare height
    // and keeps the samples together at the top.
    layout->setRowStretch(row, 1);
    return box;
}

// Starts from the edit's current palette so that only the background changes and the other colours
// are kept.
void setEditColour(QWidget* edit, const QColor& colour)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, colour);
    edit->setPalette(palette);
}

} // namespace

// ---- CalendarGrid ----

CalendarGrid::CalendarGrid(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pbKalendarz"));
    // Without tracking, Qt delivers move events only while a button is held, and the day panel
    // would not follow the pointer.
    setMouseTracking(true);
    setFixedSize(sizeHint());
    refreshPicture();
}

QSize CalendarGrid::sizeHint() const
{
    return {31 * CalendarCellWidth, 12 * CalendarCellHeight};
}

// Keeps only the pointer. The frame is dropped because its index belonged to the previous year.
void CalendarGrid::setCalendar(const PatternYear* year)
{
    year_ = year;
    framed_ = -1;
    refreshPicture();
}

// The position comes from the day's date, not from its index, so a year with missing days still
// puts each tile in its place. 3 March lands in column 2 of row 2, counted from 0. An index
// without a day gives an empty rectangle.
QRect CalendarGrid::cellOf(int index) const
{
    if (!year_ || index < 0 || index >= int(year_->days.size()))
        return {};
    const QDate date = year_->days[size_t(index)].date();
    return {(date.day() - 1) * CalendarCellWidth, (date.month() - 1) * CalendarCellHeight,
        CalendarCellWidth, CalendarCellHeight};
}

void CalendarGrid::refreshPicture()
{
    picture_ = QPixmap(sizeHint());
    // A new QPixmap has undefined content, so it is filled before any tile is drawn; cells without
    // a date keep this silver.
    picture_.fill(Silver);
    if (year_) {
        QPainter painter(&picture_);
        for (size_t i = 0; i < year_->days.size(); ++i) {
            const PatternDay& day = year_->days[i];
            // cellOf looks only at day and month, so a day of another year would be painted over
            // the tile of this year's same date.
            if (day.date().year() != year_->Rok)
                continue;
            paintTile(painter, cellOf(int(i)), coloursOf(day), day.date().day(), day.Edited);
        }
    }
    update();
}

int CalendarGrid::dayAt(const QPoint& point) const
{
    // Negative coordinates are refused first because integer division rounds towards zero: x = -3
    // would otherwise count as column 0.
    if (!year_ || point.x() < 0 || point.y() < 0)
        return -1;
    const int row = point.y() / CalendarCellHeight;
    const int column = point.x() / CalendarCellWidth;
    // The row is tested first, so daysInMonth is asked only about months 1 to 12. The column test
    // rejects cells such as 30 February, where column 29 is not below 28 or 29.
    if (row > 11 || column >= sys::daysInMonth(year_->Rok, row + 1))
        return -1;
    // Still -1 when the date exists but the year holds no day for it.
    return year_->indexOf(QDate(year_->Rok, row + 1, column + 1));
}

void CalendarGrid::setFramedDay(int index)
{
    framed_ = index;
    update();
}

void CalendarGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
    if (framed_ >= 0)
        paintEditFrame(painter, cellOf(framed_));
}

void CalendarGrid::mouseMoveEvent(QMouseEvent* event)
{
    emit dayHovered(dayAt(event->position().toPoint()));
}

void CalendarGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier)
        return;
    const int index = dayAt(event->position().toPoint());
    if (index >= 0)
        emit dayDoubleClicked(index);
}

// ---- CalendarChart ----

CalendarChart::CalendarChart(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CalendarChart"));
    lblRok = ui::named(new QLabel(this), "lblRok");
    lblRok->setAlignment(Qt::AlignCenter);
    QFont yearFont = lblRok->font();
    yearFont.setBold(true);
    lblRok->setFont(yearFont);
    Grid = new CalendarGrid(this);

    gbInformacja
        = ui::named(new QGroupBox(QStringLiteral("Informacja o dniu pracy"), this), "gbInformacja");
    lblDzienTygodnia = ui::named(new QLabel(gbInformacja), "lblDzienTygodnia");
    lblCzasPracy = ui::named(new QLabel(gbInformacja), "lblCzasPracy");
    lblData = ui::named(new QLabel(gbInformacja), "lblData");
    lblRodzajDnia = ui::named(new QLabel(gbInformacja), "lblRodzajDnia");
    auto* info = new QVBoxLayout(gbInformacja);
    for (QLabel* label : {lblDzienTygodnia, lblCzasPracy, lblData, lblRodzajDnia})
        info->addWidget(label);
    info->addStretch();

    gbEdycja
        = ui::named(new QGroupBox(QStringLiteral("Informacja o dniu pracy"), this), "gbEdycja");
    edtCzasPracy = ui::named(new ui::MaskEdit(gbEdycja), "edtCzasPracy");
    edtCzasPracy->setEditMask(HoursMask);
    edtCzasPracy->setFixedWidth(60);
    rbDzienPracy = ui::radio(gbEdycja, "rbDzienPracy", QStringLiteral("Dzień pracy"));
    rbDzienWolny = ui::radio(gbEdycja, "rbDzienWolny", QStringLiteral("Dzień wolny"));
    rbDzienSwiateczny
        = ui::radio(gbEdycja, "rbDzienSwiateczny", QStringLiteral("Dzień świąteczny"));
    btnZapisz = ui::named(new ui::Button(QStringLiteral("&Zapisz"), gbEdycja), "btnZapisz");
    btnZamknij = ui::named(new ui::Button(QStringLiteral("Za&mknij"), gbEdycja), "btnZamknij");
    auto* edit = new QVBoxLayout(gbEdycja);
    edit->addLayout(ui::editRow(gbEdycja, QStringLiteral("Czas pracy:"), edtCzasPracy));
    for (QRadioButton* radio : {rbDzienPracy, rbDzienWolny, rbDzienSwiateczny})
        edit->addWidget(radio);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnZapisz);
    buttons->addWidget(btnZamknij);
    edit->addLayout(buttons);
    edit->addStretch();
    // The editor starts hidden to match editing_ being false; EditDay and endEdit swap the two
    // groups and the flag together.
    gbEdycja->hide();

    auto* chart = new QVBoxLayout;
    chart->addWidget(lblRok);
    chart->addWidget(Grid);
    chart->addStretch();
    auto* panel = new QVBoxLayout;
    panel->addWidget(gbInformacja);
    panel->addWidget(gbEdycja);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(chart);
    layout->addWidget(legend(this));
    layout->addLayout(panel);
    // Equal widths keep the chart from shifting when one group replaces the other.
    for (QGroupBox* group : {gbInformacja, gbEdycja})
        group->setFixedWidth(190);

    connect(Grid, &CalendarGrid::dayHovered, this, [this](int index) { ShowDay(index); });
    connect(Grid, &CalendarGrid::dayDoubleClicked, this, [this](int index) { EditDay(index); });
    // QRadioButton::clicked is not emitted by setChecked, so preselecting a kind in EditDay does
    // not get here; EditDay calls kindChosen itself.
    for (QRadioButton* radio : {rbDzienPracy, rbDzienWolny, rbDzienSwiateczny})
        connect(radio, &QRadioButton::clicked, this, [this] { kindChosen(); });
    ui::on(btnZapisz, &QPushButton::clicked, this, &CalendarChart::btnZapiszClick);
    ui::on(btnZamknij, &QPushButton::clicked, this, &CalendarChart::btnZamknijClick);
}

void CalendarChart::setCalendar(PatternYear* year)
{
    // An open edit is abandoned unsaved before the pointer changes, because editIndex_ counts into
    // the old year.
    if (editing_)
        endEdit();
    year_ = year;
    Grid->setCalendar(year);
    lblRok->setText(year && !year->isEmpty() ? QString::number(year->Rok) : QString());
    ClearDayPanel();
}

void CalendarChart::refresh()
{
    Grid->refreshPicture();
}

void CalendarChart::ClearDayPanel()
{
    for (QLabel* label : {lblDzienTygodnia, lblCzasPracy, lblData, lblRodzajDnia})
        label->clear();
}

// Also receives the -1 that the grid emits over cells without a day, which empties the panel.
void CalendarChart::ShowDay(int index)
{
    if (!year_ || index < 0 || index >= int(year_->days.size())) {
        ClearDayPanel();
        return;
    }
    const PatternDay& day = year_->days[size_t(index)];
    lblDzienTygodnia->setText(DayNames[sys::dayOfWeek(day.date())]);
    // Hours are shown for working days only. On a free day built by BuildPatternYear the end time
    // is a filler of 23:59, not time worked.
    lblCzasPracy->setText(QStringLiteral("Czas pracy : ")
        + (day.TypDnia == pdkWorking ? day.workingTimeText() : QString()));
    lblData->setText(sys::formatDate(day.TimeOut.date()));
    switch (day.TypDnia) {
    case pdkWorking:
        lblRodzajDnia->setText(QStringLiteral("Dzień pracy"));
        break;
    case pdkHoliday:
        lblRodzajDnia->setText(QStringLiteral("Dzień świąteczny"));
        break;
    default:
        lblRodzajDnia->setText(QStringLiteral("Dzień wolny od pracy"));
        break;
    }
}

bool CalendarChart::EditDay(int index)
{
    if (editing_ || !year_ || index < 0 || index >= int(year_->days.size()))
        return false;
    // Both fields must be set before kindChosen runs: it returns at once while editing_ is false
    // and reads the day at editIndex_.
    editing_ = true;
    editIndex_ = index;
    gbInformacja->hide();
    gbEdycja->show();
    Grid->setFramedDay(index);
    switch (year_->days[size_t(index)].TypDnia) {
    case pdkWorking:
        rbDzienPracy->setChecked(true);
        break;
    case pdkHoliday:
        rbDzienSwiateczny->setChecked(true);
        break;
    // A kind other than working or holiday is offered as a free day.
    default:
        rbDzienWolny->setChecked(true);
        break;
    }
    kindChosen();
    // Emitted last, when the editor is filled and isEditing() already answers true.
    emit editingChanged(true);
    return true;
}

// Working is the fallback when neither of the other two buttons is checked.
int CalendarChart::chosenKind() const
{
    if (rbDzienWolny->isChecked())
        return pdkFree;
    if (rbDzienSwiateczny->isChecked())
        return pdkHoliday;
    return pdkWorking;
}

// Brings the hours edit in line with the chosen kind. Choosing working reloads the hours from the
// stored day, so hours typed but not saved are lost by switching to another kind and back.
void CalendarChart::kindChosen()
{
    if (!editing_)
        return;
    if (chosenKind() == pdkWorking) {
        edtCzasPracy->setEnabled(true);
        setEditColour(edtCzasPracy, palette().color(QPalette::Base));
        edtCzasPracy->setValue(year_->days[size_t(editIndex_)].workingTimeText());
        edtCzasPracy->setFocus();
    } else {
        edtCzasPracy->setValue(QString());
        edtCzasPracy->setEnabled(false);
        setEditColour(edtCzasPracy, InactiveBorder);
    }
}

// Writes the edit into the host's year. ApplyDayEdit throws before it touches the day, so after
// bad hours the lines below do not run and the user can correct the text.
void CalendarChart::btnZapiszClick()
{
    if (!editing_)
        return;
    const int kind = chosenKind();
    if (kind != pdkWorking)
        edtCzasPracy->setValue(QString());
    PatternDay& day = year_->days[size_t(editIndex_)];
    // Hours that are no time stop here, with the editor still open.
    const DayEditResult result = ApplyDayEdit(day, kind, edtCzasPracy->value());
    // When only the start moved to midnight, neither the kind nor the Edited mark changed, so the
    // cached picture is still right.
    if (result.changed)
        Grid->refreshPicture();
    // endEdit resets editIndex_ to -1, so the index is kept for showing the saved day afterwards.
    const int index = editIndex_;
    endEdit();
    ShowDay(index);
    // Sent after the editor has closed, so a host reacting to it finds isEditing() false. Saving a
    // day that needed no write emits nothing.
    if (result.stored)
        emit dayStored(result.changed);
}

void CalendarChart::btnZamknijClick()
{
    if (editing_)
        endEdit();
}

// The common way out for saving, cancelling and changing the year; it does not touch the day. The
// fields are reset before the signal so that listeners see the closed state.
void CalendarChart::endEdit()
{
    gbEdycja->hide();
    gbInformacja->show();
    Grid->setFramedDay(-1);
    editing_ = false;
    editIndex_ = -1;
    emit editingChanged(false);
}

// ---- WeekHoursGroup ----

WeekHoursGroup::WeekHoursGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("Dni i godziny pracy standardowe"), parent)
{
    setObjectName(QStringLiteral("gbDniPracy"));
    chbStandardowe
        = ui::checkBox(this, "chbStandardowe", QStringLiteral("Standardowe godziny pracy"), true);
    chbStandardowe->hide();
    // Both name lists run Monday to Sunday, the same order as WeekDayCaptions and the indexes of
    // WeekHours.
    static const char* const boxNames[]
        = {"chbPn", "chbWt", "chbSr", "chbCz", "chbPt", "chbSo", "chbN"};
    static const char* const editNames[] = {
        "edtCzasPn", "edtCzasWt", "edtCzasSr", "edtCzasCz", "edtCzasPt", "edtCzasSo", "edtCzasN"};
    auto* days = new QGridLayout;
    days->addWidget(ui::label(this, QStringLiteral("Czas pracy")), 1, 0);
    for (size_t i = 0; i < chbDni.size(); ++i) {
        chbDni[i] = ui::checkBox(this, boxNames[i], WeekDayCaptions[i]);
        edtCzas[i] = ui::named(new ui::MaskEdit(this), editNames[i]);
        edtCzas[i]->setEditMask(HoursMask);
        edtCzas[i]->setFixedWidth(52);
        days->addWidget(chbDni[i], 0, int(i) + 1);
        days->addWidget(edtCzas[i], 1, int(i) + 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chbStandardowe);
    layout->addLayout(days);

    // Only Monday and Tuesday react to their hours being committed; for the other days the user
    // sets the tick, or Monday's rule does.
    ui::on(edtCzas[0], &ui::MaskEdit::valueCommitted, this, &WeekHoursGroup::MondayHoursExit);
    ui::on(edtCzas[1], &ui::MaskEdit::valueCommitted, this, &WeekHoursGroup::TuesdayHoursExit);
    ui::on(chbStandardowe, &QCheckBox::toggled, this, &WeekHoursGroup::chbStandardoweClick);
}

// Returns the texts as typed, including those of unticked days; PatternInputError judges them
// later.
WeekHours WeekHoursGroup::settings() const
{
    WeekHours week;
    for (size_t i = 0; i < chbDni.size(); ++i) {
        week.checked[i] = chbDni[i]->isChecked();
        week.hours[i] = edtCzas[i]->value();
    }
    return week;
}

// Relies on the Monday rule, which fills only empty edits: the full 8-hour week results when
// Tuesday to Friday hold no hours yet.
void WeekHoursGroup::SetStandardWeek()
{
    chbDni[0]->setChecked(true);
    edtCzas[0]->setValue(QStringLiteral("08:00"));
    MondayHoursExit();
}

void WeekHoursGroup::MondayHoursExit()
{
    const QString monday = edtCzas[0]->value();
    if (monday.isEmpty())
        return;
    chbDni[0]->setChecked(true);
    for (size_t i = 1; i <= 4; ++i) {
        // A day with hours of its own is skipped entirely, its tick included. With Monday 08:00
        // and Wednesday 06:00, Tuesday, Thursday and Friday receive 08:00 and Wednesday stays as
        // it was.
        if (!edtCzas[i]->value().isEmpty())
            continue;
        chbDni[i]->setChecked(true);
        edtCzas[i]->setValue(monday);
    }
}

// Works in one direction only: emptying the hours leaves the tick in place.
void WeekHoursGroup::TuesdayHoursExit()
{
    if (!edtCzas[1]->value().isEmpty())
        chbDni[1]->setChecked(true);
}

// Changes only whether the days can be edited and how they look. Ticks and hours are kept, and
// settings() still returns them.
void WeekHoursGroup::chbStandardoweClick()
{
    const bool on = chbStandardowe->isChecked();
    for (size_t i = 0; i < chbDni.size(); ++i) {
        chbDni[i]->setEnabled(on);
        edtCzas[i]->setEnabled(on);
        setEditColour(edtCzas[i], on ? QColor(Qt::white) : Silver);
    }
}

// ---- MovableHolidaysGroup ----

MovableHolidaysGroup::MovableHolidaysGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("Proszę uzupełnić datę ruchomych świąt :"), parent)
{
    setObjectName(QStringLiteral("gbSwieta"));
    edtWielkanoc = ui::named(new ui::DateEdit(this), "edtWielkanoc");
    edtBozeCialo = ui::named(new ui::DateEdit(this), "edtBozeCialo");
    auto* layout = new QGridLayout(this);
    layout->addWidget(
        ui::label(this, QStringLiteral("Święta wielkanocne pierwszy dzień świąt (N) :")), 0, 0);
    layout->addWidget(edtWielkanoc, 0, 1);
    layout->addWidget(ui::label(this, QStringLiteral("Święto Bożego Ciała :")), 1, 0);
    layout->addWidget(edtBozeCialo, 1, 1);
    ui::on(edtWielkanoc, &ui::DateEdit::dateCommitted, this, &MovableHolidaysGroup::EasterExit);
}

MovableHolidays MovableHolidaysGroup::holidays() const
{
    return {edtWielkanoc->date(), edtBozeCialo->date()};
}

void MovableHolidaysGroup::SetEaster(const QDate& easter)
{
    edtWielkanoc->setDate(easter);
    EasterExit();
}

// Overwrites a Corpus Christi date entered by hand. Easter on 31 March 2024 gives 30 May 2024; an
// invalid Easter passes on an invalid date.
void MovableHolidaysGroup::EasterExit()
{
    edtBozeCialo->setDate(CorpusChristiOf(edtWielkanoc->date()));
}
