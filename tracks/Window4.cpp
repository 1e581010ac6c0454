/*
 * Builds the track editor from a control table and lists movies dropped on it. Construction runs
 * Layout, CreateControls, AddHandlers and Event_Open in that order, since the controls are built
 * on the central widget and must be bound to their members before handlers are connected to them.
 * A drop stores the movie's absolute path in FItemA and calls List, which fills the fields and
 * rows, keeps a ListedMovie snapshot and the track count, then clicks the hidden LayerButton1 to
 * read the layers from the player. Reload lists again from FItemA, or calls Forget when the file
 * can no longer be opened.
 */
#include "tracks/Window4.h"

#include "platform/desktop/MessageBox.h"
#include "platform/movie/EditableMovie.h"
#include "platform/movie/TrackKinds.h"
#include "player/ScriptItems.h"
#include "shell/Dialogs.h"
#include "platform/moviefiles/FileTypes.h"
#include "platform/moviefiles/MovieFiles.h"
#include "widgets/Canvas.h"
#include "widgets/WindowBuilder.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

// The one open editor; a QPointer, so it reads null until Instance creates one and again once that
// window is destroyed.
QPointer<Window4> Window4::instance;

namespace {

// Positions are in content coordinates. DeleteButton1 and ChangeButton1 start disabled;
// ReloadButton1 and LayerButton1 are invisible, so the user cannot click them, and List clicks
// LayerButton1 from code. Both timers start running once built.
const ControlRecord Members[] = {
    {ControlKind::ListBox, "Listbox1", OnContent, 20, 110, 420, 170, "Enabled\tLayer\tTrack\tDuration ", "", 12},
    {ControlKind::Canvas, "CanvasA4", OnContent, 20, 5, 100, 100, "",
     "Drag and drop a movie file (3GP, 3GP2, DV, M4V, MOV, MP4) to edit", 12, true, true, "Dropbox_movie.png"},
    {ControlKind::Label, "StaticText1", OnContent, 140, 15, 80, 22, "File path:", "", 12},
    {ControlKind::TextField, "TextField1", OnContent, 220, 15, 320, 22, "", "", 12, Disabled},
    {ControlKind::Label, "StaticText2", OnContent, 140, 40, 80, 22, "Duration:", "", 12},
    {ControlKind::Label, "StaticText3", OnContent, 140, 65, 80, 22, "Resolution:", "", 12},
    {ControlKind::TextField, "TextField2", OnContent, 220, 40, 180, 22, "", "", 12, Disabled},
    {ControlKind::TextField, "TextField3", OnContent, 220, 65, 180, 22, "", "", 12, Disabled},
    {ControlKind::PushButton, "DeleteButton1", OnContent, 465, 110, 76, 20, "Delete",
     "Click to delete the selected track", 12, Disabled},
    Timer("Timer1", 1000),
    {ControlKind::PushButton, "CloseButton1", OnContent, 464, 250, 76, 20, "Close",
     "Click to close the window and the movie on QuickTime Player", 12},
    {ControlKind::PushButton, "ReloadButton1", OnContent, 464, 220, 76, 20, "Reload", "", 12, true, Invisible},
    Timer("Timer2", 500),
    {ControlKind::PushButton, "LayerButton1", OnContent, 464, 190, 76, 20, "Open", "", 12, true, Invisible},
    {ControlKind::PushButton, "ChangeButton1", OnContent, 465, 140, 76, 20, "Change",
     "Click to change the layer order of the selected track", 12, Disabled},
};

// Indexes the four tab-separated headers of Listbox1, in order.
enum Column { EnabledColumn, LayerColumn, TrackColumn, DurationColumn };

// Even rows are tinted, odd rows white, so that a row reads across.
QColor RowTint(int row)
{
    // Row 0 is tinted, row 1 white, row 2 tinted again.
    return row % 2 == 0 ? QColor(0xF1, 0xF5, 0xFA) : QColor(Qt::white);
}

} // namespace

// An existing editor is returned as it is; only a new one is shown here.
Window4 &Window4::Instance()
{
    if (!instance) {
        instance = new Window4;
        instance->show();
    }
    return *instance;
}

Window4 *Window4::Opened()
{
    return instance;
}

// Each step uses what the one before it built, so this order must be kept.
Window4::Window4()
{
    Layout();
    CreateControls();
    AddHandlers();
    Event_Open();
}

void Window4::Layout()
{
    setObjectName(QStringLiteral("Window4"));
    SetUpDialog(*this, {ContentWidth, ContentHeight}, QStringLiteral(": Editing tracks"));
}

void Window4::CreateControls()
{
    // Layout must run first: the controls go on the window's central widget, which is dereferenced
    // here.
    QWidget &content = *centralWidget();
    BuildControls(content, Members);
    // An empty list makes no control a tab stop.
    SetTabStops(content, {});
    // Binds each member to the built control of its name; Listbox1_Open, AddHandlers and every
    // handler use these pointers.
    BIND_CONTROL(content, Listbox1);
    BIND_CONTROL(content, CanvasA4);
    BIND_CONTROL(content, StaticText1);
    BIND_CONTROL(content, TextField1);
    BIND_CONTROL(content, StaticText2);
    BIND_CONTROL(content, StaticText3);
    BIND_CONTROL(content, TextField2);
    BIND_CONTROL(content, TextField3);
    BIND_CONTROL(content, DeleteButton1);
    BIND_CONTROL(content, Timer1);
    BIND_CONTROL(content, CloseButton1);
    BIND_CONTROL(content, ReloadButton1);
    BIND_CONTROL(content, Timer2);
    BIND_CONTROL(content, LayerButton1);
    BIND_CONTROL(content, ChangeButton1);
    // The fields take no input, yet read black on white.
    for (QLineEdit *field : {TextField1, TextField2, TextField3})
        ShowBlackOnWhiteWhenDisabled(*field);
    // Needs Listbox1 bound above.
    Listbox1_Open();
    // Only files that FileTypes::IsAccepted passes can be dropped.
    CanvasA4->AcceptFileDrop(&FileTypes::IsAccepted);
}

void Window4::AddHandlers()
{
    // Timer1 ticks every 1000 ms and Timer2 every 500 ms, as their records set.
    connect(CanvasA4, &Canvas::DropObject, this, &Window4::CanvasA4_DropObject);
    connect(DeleteButton1, &QPushButton::clicked, this, &Window4::DeleteButton1_Action);
    connect(Timer1, &QTimer::timeout, this, &Window4::Timer1_Action);
    connect(CloseButton1, &QPushButton::clicked, this, &Window4::CloseButton1_Action);
    connect(ReloadButton1, &QPushButton::clicked, this, &Window4::ReloadButton1_Action);
    connect(Timer2, &QTimer::timeout, this, &Window4::Timer2_Action);
    connect(LayerButton1, &QPushButton::clicked, this, &Window4::LayerButton1_Action);
    connect(ChangeButton1, &QPushButton::clicked, this, &Window4::ChangeButton1_Action);
}

// Four columns of 60, 50 and 100 pixels and the rest, which the user can
// resize; the rows stay in track order.
void Window4::Listbox1_Open()
{
    QHeaderView *header = Listbox1->header();
    // Interactive sections let the user drag column widths; the stretched last section gives
    // Duration all the remaining width.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    header->resizeSection(EnabledColumn, 60);
    header->resizeSection(LayerColumn, 50);
    header->resizeSection(TrackColumn, 100);
    Listbox1->setFrameShape(QFrame::StyledPanel);
}

void Window4::Event_Open()
{
    // Timer2 is built running; stopping it here keeps it from ticking until something starts it
    // again, while Timer1 keeps ticking every second.
    Timer2->stop();
}

int Window4::ListIndex() const
{
    const QList<QTreeWidgetItem *> selected = Listbox1->selectedItems();
    // Only the first selected item counts; row r shows track r + 1.
    return selected.isEmpty() ? -1 : Listbox1->indexOfTopLevelItem(selected.first());
}

// Each dropped movie is listed in turn, replacing the one before; a file that
// is no movie is passed over without a word. A movie of sound alone has
// tracks to list too.
void Window4::CanvasA4_DropObject(const QStringList &paths)
{
    for (const QString &path : paths) {
        // A file that is not a movie gives no value and is skipped; when several movies are
        // dropped, the last one that opens stays listed.
        const std::optional<EditableMovie> movie = OpenMovieWithLength(path);
        if (!movie)
            continue;
        // Stored before List, which shows FItemA and keeps it in the snapshot.
        FItemA = QFileInfo(path).absoluteFilePath();
        List(*movie);
    }
}

// Lists the movie again from its file. One that can no longer be listed says
// why, and the window forgets it: its old texts would show a movie that is
// not there.
void Window4::Reload()
{
    // Nothing is listed, so there is nothing to read again.
    if (FItemA.isEmpty())
        return;
    QString why;
    // On failure, why holds the reason, which the message below repeats.
    if (const std::optional<EditableMovie> movie = OpenMovieWithLength(FItemA, &why)) {
        List(*movie);
        return;
    }
    Forget();
    MsgBox(why + QStringLiteral(" Its tracks cannot be listed."));
}

// The buttons follow at once: nothing is left for them to act on.
void Window4::Forget()
{
    FItemA.clear();
    Listbox1->clear();
    for (QLineEdit *field : {TextField1, TextField2, TextField3})
        field->clear();
    TextField1->setToolTip(QString());
    nTracks = 0;
    // A default ListedMovie equals no movie, so no later read can pass as the listed one.
    listedMovie = {};
    // Run at once instead of waiting up to a second for Timer1's tick.
    Timer1_Action();
}

void Window4::List(const EditableMovie &movie)
{
    Listbox1->clear();
    TextField1->setText(FItemA);
    TextField1->setToolTip(FItemA);
    const QSize picture = movie.PictureSize();
    // An empty picture size reads No picture; 640 by 480 reads 640 x 480 pixels.
    TextField3->setText(picture.isEmpty() ? QStringLiteral("No picture")
                                          : QStringLiteral("%1 x %2 pixels").arg(picture.width()).arg(picture.height()));
    TextField2->setText(FormatDuration(movie.Duration()));

    // Taken from the same movie object as the rows, so the snapshot and the rows describe the same
    // tracks.
    listedMovie = ListedMovie(FItemA, movie);
    nTracks = movie.TrackCount();
    // Track number maps to row number - 1; the layer column stays empty until LayerButton1_Action
    // fills it.
    for (int number = 1; number <= nTracks; ++number) {
        const MovieTrack track = movie.Track(number);
        auto *row = new QTreeWidgetItem(Listbox1);
        row->setText(EnabledColumn, track.enabled ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
        row->setText(TrackColumn, ListedTrackKind(track.mediaType));
        row->setText(DurationColumn, FormatDuration(track.duration));
        // The row was just appended, so its index is number - 1: track 1 is tinted, track 2 white.
        const QColor tint = RowTint(Listbox1->indexOfTopLevelItem(row));
        for (int column = EnabledColumn; column <= DurationColumn; ++column)
            row->setBackground(column, tint);
        row->setTextAlignment(EnabledColumn, Qt::AlignCenter);
        row->setTextAlignment(LayerColumn, Qt::AlignCenter);
    }
    // click() runs LayerButton1_Action before List returns, even though the button is invisible.
    LayerButton1->click();
}

// The layers come from the player, which opens the movie at the listed path.
void Window4::LayerButton1_Action()
{
    const QString path = TextField1->text();
    // A listed file that has gone leaves the layer column empty.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    FItemA = path;
    // Opens the listed file in the player before asking it for each track's layer.
    QTLayer({path});
    // Bounded by both the track count and the rows shown: with 3 tracks, rows 0 to 2 get the
    // layers for tracks 1, 2 and 3.
    for (int number = 1; number <= nTracks && number <= Listbox1->topLevelItemCount(); ++number)
        Listbox1->topLevelItem(number - 1)->setText(LayerColumn, QTLayer2({QString::number(number)}));
}
