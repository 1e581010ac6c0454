/*
 * Checks the FileTypes catalogue and its IsAccepted decision against expected results. Content
 * builds the first bytes of small sample files, mostly from Box, which frames a payload as a
 * length-prefixed chunk. isAccepted writes one such file per data row into its own temporary
 * folder and compares IsAccepted with that row's expectation. The rows cover extensions alone,
 * content that contradicts the extension, content that cannot be placed, and empty files. A
 * separate test handles folders and missing paths, using the class-level temporary folder.
 */
#include "platform/moviefiles/FileTypes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes the total size (8 header bytes plus the payload) as four big-endian bytes, then the type,
// then the payload; a 64-byte payload gives 72, written as 00 00 00 48.
QByteArray Box(const QByteArray &type, const QByteArray &payload)
{
    QByteArray box;
    const quint32 size = 8 + payload.size();
    // Shifts of 24, 16, 8 and 0 emit the most significant byte first.
    for (int shift = 24; shift >= 0; shift -= 8)
        box.append(char((size >> shift) & 0xff));
    return box + type + payload;
}

// The first bytes of each kind of file, enough for a reader of content.
QByteArray Content(const QString &kind)
{
    // Zero filler used as the payload or tail of several samples, so no sample ends right after
    // its header.
    const QByteArray padding(64, '\0');
    if (kind == "mp4")
        return Box("ftyp", QByteArray("isom\0\0\2\0isommp41", 16)) + Box("mdat", padding);
    if (kind == "qt")
        return Box("ftyp", QByteArray("qt  \0\0\2\0qt  ", 12)) + Box("mdat", padding);
    if (kind == "oldqt")
        return Box("moov", padding);
    if (kind == "3gp")
        return Box("ftyp", QByteArray("3gp4\0\0\2\0isom3gp4", 16)) + Box("mdat", padding);
    if (kind == "3g2")
        return Box("ftyp", QByteArray("3g2a\0\0\2\0isom3g2a", 16)) + Box("mdat", padding);
    if (kind == "m4v")
        return Box("ftyp", QByteArray("M4V \0\0\2\0M4V mp42isom", 20)) + Box("mdat", padding);
    if (kind == "m4a")
        return Box("ftyp", QByteArray("M4A \0\0\2\0M4A mp42isom", 20)) + Box("mdat", padding);
    if (kind == "m4b")
        return Box("ftyp", QByteArray("M4B \0\0\2\0M4B mp42isom", 20)) + Box("mdat", padding);
    if (kind == "dv")
        return QByteArray("\x1f\x07\x00\xbf\xf8\x78\x78\x78", 8) + QByteArray(120, '\xff');
    if (kind == "avi")
        return QByteArray("RIFF\x40\0\0\0AVI LIST", 16) + padding;
    if (kind == "mpeg")
        return QByteArray("\0\0\1\xba\x44\0\4\0\4\1", 10) + padding;
    if (kind == "text")
        return "This is a plain text file, not a movie at all.\n";
    if (kind == "unknown")
        return Box("junk", padding);
    // Any other key, including the empty string used by the empty-file row, yields zero bytes.
    return {};
}

} // namespace

// The folder member lives as long as the test object and is used only by the folder test;
// isAccepted makes a fresh folder per row instead.
class TestFileTypes : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    // All() is compared in the order it returns, while Accepted() is sorted first, so only its
    // membership is checked.
    void elevenTypesAndTheSixAccepted()
    {
        QStringList all, accepted;
        for (const FileType &type : FileTypes::All())
            all << type.name;
        for (const FileType &type : FileTypes::Accepted())
            accepted << type.name;
        QCOMPARE(all, QStringList({"special/any", "special/folder", "video/3gpp", "video/3gpp2", "video/avi",
                                   "video/mp4", "video/mpeg", "video/quicktime", "video/x-dv", "video/x-m4v",
                                   "video/x-mpeg"}));
        accepted.sort();
        QCOMPARE(accepted, QStringList({"video/3gpp", "video/3gpp2", "video/mp4", "video/quicktime", "video/x-dv",
                                        "video/x-m4v"}));

        // Four-character codes keep their trailing blank.
        QCOMPARE(FileTypes::VideoAvi.macType, QString("VfW "));
        QCOMPARE(FileTypes::VideoXM4v.macType, QString("M4V "));
        QCOMPARE(FileTypes::VideoXM4v.macCreator, QString("hook"));
        // x-MPEG lists the MPEG extensions without ".mpe".
        QStringList mpeg = FileTypes::VideoMpeg.ExtensionList();
        mpeg.removeOne(".mpe");
        QCOMPARE(FileTypes::VideoXMpeg.ExtensionList(), mpeg);
    }

    // Columns are the file name, a key passed to Content, and the expected result; the first group
    // should pass, the second fails on its extension alone, and the third fails because name or
    // content disagree.
    void isAccepted_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("MPEG-4") << "clip.mp4" << "mp4" << true;
        QTest::newRow("QuickTime") << "clip.mov" << "qt" << true;
        QTest::newRow("QuickTime, upper-case name") << "CLIP.MOV" << "qt" << true;
        QTest::newRow("QuickTime without ftyp, .qt") << "clip.qt" << "oldqt" << true;
        QTest::newRow("QuickTime, .moov") << "clip.moov" << "oldqt" << true;
        QTest::newRow("QuickTime, .mqv") << "clip.mqv" << "qt" << true;
        QTest::newRow("3GPP") << "clip.3gp" << "3gp" << true;
        QTest::newRow("3GPP, .3gpp") << "clip.3gpp" << "3gp" << true;
        QTest::newRow("3GPP2") << "clip.3g2" << "3g2" << true;
        QTest::newRow("3GPP2, .3gp2") << "clip.3gp2" << "3g2" << true;
        QTest::newRow("M4V") << "clip.m4v" << "m4v" << true;
        QTest::newRow("DV") << "clip.dv" << "dv" << true;
        QTest::newRow("DV, .dif") << "clip.dif" << "dv" << true;
        QTest::newRow("MPEG-4 boxes named .mov") << "renamed.mov" << "mp4" << true;
        // A chunk type no sample uses is not held against an accepted .mov name.
        QTest::newRow("content the reader cannot place") << "odd.mov" << "unknown" << true;
        // The brand names what an MPEG-4 file mostly holds, not its kind.
        QTest::newRow("MPEG-4 branded as sound, .mp4") << "brand.mp4" << "m4a" << true;
        QTest::newRow("MPEG-4 branded as sound, .m4v") << "brand.m4v" << "m4a" << true;
        QTest::newRow("MPEG-4 branded as a book, .mp4") << "book.mp4" << "m4b" << true;
        QTest::newRow("MPEG-4 branded as a book, .mov") << "book.mov" << "m4b" << true;

        QTest::newRow("AVI") << "clip.avi" << "avi" << false;
        QTest::newRow("AVI, .vfw") << "clip.vfw" << "avi" << false;
        QTest::newRow("MPEG") << "clip.mpg" << "mpeg" << false;
        QTest::newRow("MPEG, .mpe") << "clip.mpe" << "mpeg" << false;
        QTest::newRow("x-MPEG, .m1v") << "clip.m1v" << "mpeg" << false;
        // Same bytes as the first MPEG-4 row, so the missing extension alone decides the
        // rejection.
        QTest::newRow("no extension") << "clip" << "mp4" << false;

        QTest::newRow("AVI named .mov") << "avi.mov" << "avi" << false;
        QTest::newRow("text named .mp4") << "text.mp4" << "text" << false;
        QTest::newRow("MPEG named .m4v") << "mpeg.m4v" << "mpeg" << false;
        QTest::newRow("MPEG-4 named .avi") << "mp4.avi" << "mp4" << false;
        QTest::newRow("MPEG-4 named .txt") << "mp4.txt" << "mp4" << false;
        // Same bytes as the sound-branded rows above that pass; only the .m4a name differs.
        QTest::newRow("MPEG-4 branded as sound, .m4a") << "song.m4a" << "m4a" << false;
        // The empty key makes Content return nothing, so the file exists with zero bytes.
        QTest::newRow("empty file") << "empty.mov" << "" << false;
    }

    void isAccepted()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, content);
        QFETCH(bool, accepted);

        // A folder per row, removed when the row ends, so no file from an earlier row is left
        // behind.
        QTemporaryDir rowFolder;
        QVERIFY(rowFolder.isValid());
        const QString path = QDir(rowFolder.path()).filePath(fileName);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Content(content));
        file.close();
        // The file is closed first so every written byte is on disk before IsAccepted reads it.
        QCOMPARE(FileTypes::IsAccepted(path), accepted);
    }

    void foldersAndMissingFilesAreNotAccepted()
    {
        // A directory with an accepted extension must still be rejected, as must a path that was
        // never created.
        QVERIFY(QDir(folder.path()).mkpath("folder.mov"));
        QVERIFY(!FileTypes::IsAccepted(QDir(folder.path()).filePath("folder.mov")));
        QVERIFY(!FileTypes::IsAccepted(QDir(folder.path()).filePath("missing.mov")));
    }
};

QTEST_MAIN(TestFileTypes)
#include "tst_FileTypes.moc"
