#pragma once

#include "platform/movie/EditableMovie.h"
#include "tracks/ListedMovie.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <optional>

class Canvas;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;

// The track editor: a movie dropped on its drop box is listed with its path,
// duration and picture size, one row per track in track order (row r is track
// r + 1) with the track's enabled state, layer, media type and duration. The
// selected track can be deleted from the file, or its layer changed in the
// layer dialog; either empties the list, and the list is read again from the
// file half a second later. One track editor at most is open; it is discarded
// when closed.
class Window4 : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int ContentWidth = 566;
    static constexpr int ContentHeight = 290;

    // Shows the open track editor, or opens a new one over the main window.
    static Window4 &Instance();
    // The open track editor, or nullptr.
    static Window4 *Opened();

    // The movie file being edited, as an absolute path; empty when unset:
    // before a listing, and from a delete or a layer change until the refresh.
    QString FItemA;

    Canvas *CanvasA4 = nullptr;
    QTreeWidget *Listbox1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QLineEdit *TextField1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QLabel *StaticText3 = nullptr;
    QLineEdit *TextField2 = nullptr;
    QLineEdit *TextField3 = nullptr;
    QPushButton *DeleteButton1 = nullptr;
    QTimer *Timer1 = nullptr;
    QPushButton *CloseButton1 = nullptr;
    QPushButton *ReloadButton1 = nullptr;
    QTimer *Timer2 = nullptr;
    QPushButton *LayerButton1 = nullptr;
    QPushButton *ChangeButton1 = nullptr;

    // The selected row, counted from 0; -1 when none is.
    int ListIndex() const;

    // The movie at `path`, read for an edit of the track in a row: given only
    // while it still is the movie as listed, so that a row's number names the
    // track the row showed. Otherwise the user is told why, with `notDone`:
    // a movie changed since it was listed is listed anew, and one that can no
    // longer be opened is forgotten.
    std::optional<EditableMovie> OpenAsListed(const QString &path, const QString &notDone);

    // The handlers, run by their controls; public so that a test can run a
    // timer's tick at once.
    void CanvasA4_DropObject(const QStringList &paths);
    void DeleteButton1_Action();
    void Timer1_Action();
    void CloseButton1_Action();
    void ReloadButton1_Action();
    void Timer2_Action();
    void LayerButton1_Action();
    void ChangeButton1_Action();

private:
    Window4();

    void Layout();
    void CreateControls();
    void AddHandlers();
    void Listbox1_Open();
    void Event_Open();

    void Reload();
    // Drops the listed movie, which can no longer be read: the list, the
    // fields and the buttons show none.
    void Forget();
    void List(const EditableMovie &movie);

    // The number of tracks of the movie last listed; bounds the layer reader.
    qint32 nTracks = 0;
    // What the list showed of it.
    ListedMovie listedMovie;

    static QPointer<Window4> instance;
};
