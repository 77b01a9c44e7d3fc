#include "CAboutDlg.h"
#include "CMsgBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Literal bytes including embedded NULs.
template <std::size_t N>
QByteArray raw(const char (&bytes)[N])
{
    return QByteArray(bytes, qsizetype(N - 1));
}

QStringList listed(const CAboutDlg& dlg)
{
    QStringList out;
    for (int i = 0; i < dlg.pluginList()->count(); ++i)
        out << dlg.pluginList()->item(i)->text();
    return out;
}
} // namespace

TEST(CMsgBox, ClosesItselfAndOnlyItself)
{
    // Another box with the same caption, as an error box from elsewhere would have.
    QMessageBox other(QMessageBox::Warning, QStringLiteral("Tambor"), QStringLiteral("Failed to send SPI word."));
    other.show();

    CMsgBox box;
    bool sawOurs = false;
    QTimer::singleShot(0, [&] { sawOurs = box.box() && box.box()->isVisible(); });
    const NoticeResult result = box.Show(QStringLiteral("The SPI dongle was connected"), QStringLiteral("Tambor"), 50);
    EXPECT_TRUE(sawOurs);
    EXPECT_EQ(result, NoticeResult::Ok);
    EXPECT_EQ(box.box(), nullptr);
    EXPECT_TRUE(other.isVisible());
    EXPECT_EQ(box.caption(), QStringLiteral("Tambor"));
}

TEST(CMsgBox, WithoutAutoCloseWaitsForTheUser)
{
    CMsgBox box;
    bool openLong = false;
    // Well past the given time the box is still there; then the "user" closes it.
    QTimer::singleShot(300, [&] {
        openLong = box.box() && box.box()->isVisible();
        if (box.box())
            box.box()->done(QMessageBox::Ok);
    });
    box.Show(QStringLiteral("Stay"), QStringLiteral("Tambor"), 1, NoticeButtons::Ok, false);
    EXPECT_TRUE(openLong);
}

TEST(CAboutDlg, ListsDevicesWithTheirLibraryVersions)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("Lunmark.so"), raw("\x7f" "ELF...TAMBOR_FILEVERSION=1.2.3.4\0..."));
    writeFile(dir.filePath("Bare.so"), "no tag here");
    writeFile(dir.filePath("ZelkorBare.so"), raw("TAMBOR_FILEVERSION=\0xTAMBOR_FILEVERSION=5.0.0.1\0"));
    writeFile(dir.filePath("ZelkorRendle.so"), raw("TAMBOR_FILEVERSION=8.1.0.2"));

    struct Row
    {
        const char* name;
        const char* version;
    } rows[] = {
        {"Lunmark", "1.2.3.4"},        // tagged file under its own name
        {"Bare", "5.0.0.1"},           // untagged, found as ZelkorBare
        {"Sollan/Rendle", "8.1.0.2"},  // second device of a plug-in: ZelkorRendle
        {"Missing", "Unknown"},        // neither file exists
    };
    for (const Row& r : rows)
        EXPECT_EQ(CAboutDlg::DeviceVersion(QString::fromLatin1(r.name), dir.path()), QString::fromLatin1(r.version))
            << r.name;

    // In device-name order; a device found only by the second look-up is listed under that
    // library name, also when neither file exists.
    CAboutDlg about({QStringLiteral("Sollan/Rendle"), QStringLiteral("Missing"), QStringLiteral("Lunmark"),
                     QStringLiteral("Bare")},
                    nullptr, dir.path());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Tambor"));
    EXPECT_EQ(listed(about), (QStringList{"ZelkorBare   ver. 5.0.0.1", "Lunmark   ver. 1.2.3.4",
                                          "ZelkorMissing   ver. Unknown", "ZelkorRendle   ver. 8.1.0.2"}));

    CAboutDlg empty({}, nullptr, dir.path());
    EXPECT_EQ(empty.pluginList()->count(), 0);
}
