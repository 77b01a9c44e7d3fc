#pragma once

#include "ChipHost.h"
#include "FakeHost.h"

#include "CDataRamPanel.h"
#include "CMicrocodeBaseView.h"
#include "FakeClock.h"
#include "MicrocodeModule.h"
#include "RecordingNotifier.h"
#include "TestEnvironment.h"
#include "WidgetDriver.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// Views of the microcode plug-ins with a simulated chip behind the fake host, the messages
// of the program recorded, and image files written into a temporary folder. The views age the
// frames they wait for by `clock`, which stands still unless a test moves it: a reply that comes
// is never given up because the machine was slow, and one a test means to lose is lost on
// purpose (ChipHost::DropReply).
class MicrocodeChipViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::reset();
        microcode::Module().Reset();
        microcode::MicrocodeModule::Init(&host, &ChipHost::Send);
        microcode::Module().SetDigitalOutputFunction(&MicrocodeChipViews::RecordOutputs);
        microcode::Module().InitDataWordFunction(&MicrocodeChipViews::RecordDataWord);
        Outputs().clear();
        DataWords().clear();
    }
    void TearDown() override
    {
        ChipHost::Reset(nullptr, nullptr);
        microcode::Module().Reset();
    }

public:
    // Opens a view as the host does and puts `chip` behind it. Public: the tests' case tables
    // take its address.
    template <class View>
    std::unique_ptr<CMicrocodeBaseView> open(MicrocodeChip* chip)
    {
        auto view = std::make_unique<View>();
        view->Replies().SetClock(clock.Fn());
        view->InitialUpdate();
        if (auto* dataRam = qobject_cast<CDataRamPanel*>(view->Panel()))
            dataRam->SetClock(clock.Fn());
        view->show();
        QCoreApplication::processEvents();
        host.messages.clear();
        ChipHost::Reset(chip, view.get());
        return view;
    }

    // An image file of `words`, one line each, CR LF.
    QString image(const QString& name, const std::vector<std::uint16_t>& words)
    {
        QByteArray bytes;
        for (std::uint16_t w : words)
            bytes += QByteArray::number(w, 2).rightJustified(16, '0') + "\r\n";
        return file(name, bytes);
    }
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static std::vector<std::uint16_t> words(int count, std::uint16_t seed)
    {
        std::vector<std::uint16_t> w(static_cast<std::size_t>(count));
        std::uint32_t x = seed * 2654435761u + 1;
        for (auto& v : w) {
            x = x * 1103515245u + 12345u;
            v = std::uint16_t(x >> 11);
        }
        return w;
    }

    static void RecordOutputs(std::uint32_t values, std::uint32_t mask) { Outputs().emplace_back(values, mask); }
    static void RecordDataWord(std::uint8_t kind, std::uint32_t value) { DataWords().emplace_back(kind, value); }
    static std::vector<std::pair<std::uint32_t, std::uint32_t>>& Outputs()
    {
        static std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;
        return calls;
    }
    static std::vector<std::pair<std::uint32_t, std::uint32_t>>& DataWords()
    {
        static std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;
        return calls;
    }

    FakeClock clock;
    FakeHostWindow host;
    RecordingNotifier notes;
    ScopedNotifier scopedNotes{&notes};
    QTemporaryDir folder;
};
