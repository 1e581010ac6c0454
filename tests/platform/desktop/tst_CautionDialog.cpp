/*
 * Drives CautionYesNo through each way a user can end its modal Yes/No box, and checks both the
 * answer it returns and what the box showed. A zero-delay timer is queued before the blocking
 * call. It fires inside the dialog's own event loop, finds the box as the active modal widget,
 * records its texts and button captions, and then ends it by a button, a key or a close.
 */
#include "platform/desktop/CautionDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

// The modal Yes/No dialog, answered the ways a user can end it.
class TestCautionDialog : public QObject
{
    Q_OBJECT

    // Acts on the dialog once it is open, the way a user would.
    static void WhenOpen(std::function<void(QMessageBox &)> act)
    {
        // A zero delay puts the action on the next pass of the event loop. Once CautionYesNo
        // blocks, that loop is the dialog's own, so the box already exists when the lambda runs.
        QTimer::singleShot(0, [act] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            act(*box);
        });
    }

    // Matches a button on its shown caption and returns null when no caption matches.
    static QAbstractButton *Button(QMessageBox &box, const QString &caption)
    {
        for (QAbstractButton *button : box.buttons()) {
            if (button->text() == caption)
                return button;
        }
        return nullptr;
    }

private slots:
    void answers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes button") << "yes" << true;
        QTest::newRow("No button") << "no" << false;
        QTest::newRow("Return takes the default, Yes") << "return" << true;
        QTest::newRow("Escape counts as No") << "escape" << false;
        QTest::newRow("closing the dialog counts as No") << "close" << false;
    }

    void answers()
    {
        QFETCH(QString, action);
        QFETCH(bool, yes);
        QStringList shown;
        // Capturing by reference is sound here: shown and action outlive the lambda, because
        // CautionYesNo does not return until the box is closed.
        WhenOpen([&](QMessageBox &box) {
            shown << box.text() << box.informativeText();
            for (QAbstractButton *button : box.buttons())
                shown << button->text();
            if (action == "yes")
                Button(box, "Yes")->click();
            else if (action == "no")
                Button(box, "No")->click();
            else if (action == "return")
                QTest::keyClick(&box, Qt::Key_Return);
            else if (action == "escape")
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                box.close();
        });
        // Blocks until the queued action ends the box. Return exercises the default button and
        // Escape exercises the escape button.
        QCOMPARE(CautionYesNo("Quit now?", "Nothing is saved."), yes);
        QCOMPARE(shown.mid(0, 2), QStringList({"Quit now?", "Nothing is saved."}));
        QVERIFY(shown.contains("Yes") && shown.contains("No"));
        // Four entries are the text, the informative text and exactly two button captions, so no
        // third button is shown.
        QCOMPARE(shown.size(), 4);
    }
};

QTEST_MAIN(TestCautionDialog)
#include "tst_CautionDialog.moc"
