#include "tracks/Window4.h"

#include "platform/desktop/CautionDialog.h"
#include "platform/desktop/MessageBox.h"
#include "platform/movie/EditableMovie.h"
#include "player/ScriptItems.h"
#include "tracks/Window4b.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

// Removes the selected track from the movie file once the user agrees. The
// file is changed in place through the movie engine's crash-safe save; a
// movie that cannot be changed so stays byte for byte as it was, and the
// user is told which file and why. The track is the one its row showed, or
// none: a movie changed since it was listed is left alone. A deleted track
// is gone for good, so the list is emptied and read again from the file half
// a second later.
void Window4::DeleteButton1_Action()
{
    if (!CautionYesNo(QStringLiteral("Are you sure you want to delete this track?"),
                      QStringLiteral("Once deleted, it cannot be recovered.")))
        return;
    if (FItemA.isEmpty()) {
        MsgBox(QStringLiteral("The path to the imported movie file is invalid."));
        return;
    }
    if (!QFileInfo::exists(FItemA)) {
        MsgBox(QStringLiteral("The imported movie file does not exist."));
        return;
    }
    const int row = ListIndex();
    if (row < 0)
        return;

    std::optional<EditableMovie> movie = OpenAsListed(FItemA, QStringLiteral("no track was deleted"));
    if (!movie)
        return;
    if (!movie->DeleteTrack(row + 1) || !movie->Save()) {
        MsgBox(movie->ErrorString());
        return;
    }
    FItemA.clear();
    Listbox1->clear();
    Timer2->start();
}

std::optional<EditableMovie> Window4::OpenAsListed(const QString &path, const QString &notDone)
{
    EditableMovie movie;
    if (!movie.Open(path)) {
        Forget();
        MsgBox(movie.ErrorString() + QStringLiteral(" Its tracks cannot be listed, and %1.").arg(notDone));
        return std::nullopt;
    }
    if (ListedMovie(path, movie) == listedMovie)
        return movie;
    MsgBox(QStringLiteral("\"%1\" has changed since its tracks were listed, so %2: the file was left as it is. "
                          "Its tracks are listed anew.")
               .arg(QFileInfo(path).fileName(), notDone));
    FItemA = path;
    Reload();
    return std::nullopt;
}

// "Delete" and "Change" act on the selected row, so they are enabled only
// while there is one; the buttons follow the list once a second.
void Window4::Timer1_Action()
{
    const bool rowSelected = Listbox1->topLevelItemCount() > 0 && ListIndex() >= 0;
    DeleteButton1->setEnabled(rowSelected);
    ChangeButton1->setEnabled(rowSelected);
}

// Opens the layer dialog on the selected track with its layer as listed.
void Window4::ChangeButton1_Action()
{
    if (Listbox1->topLevelItemCount() == 0 || ListIndex() < 0)
        return;
    Window4b &dialog = Window4b::Instance(*this);
    dialog.TrackField1->setText(QString::number(ListIndex() + 1));
    dialog.LayerField1->setText(Listbox1->topLevelItem(ListIndex())->text(1));
}

// "Close" also closes the movie that the layer reader opened in the player;
// the close box leaves it open.
void Window4::CloseButton1_Action()
{
    QTCloseAll2({});
    close();
}

void Window4::ReloadButton1_Action()
{
    const QString path = TextField1->text();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    FItemA = path;
    Reload();
}

// The refresh after a delete or a layer change: the movie is listed again
// from its path, and its layers are read once more.
void Window4::Timer2_Action()
{
    ReloadButton1->click();
    LayerButton1->click();
    Timer2->stop();
}
