// The second revision's chip model, alone and behind the views of both builds.

#include "FakeHost.h"
#include "ModuleFixture.h"
#include "NorvaneTestSupport.h"

#include "CColorStatic.h"
#include "SimChipCatalog.h"
#include "SwitchDetectChip.h"

#include <gtest/gtest.h>

using namespace templatea;
using namespace norvanetest;

namespace {

// Writes of all ones keep the bits each register holds; reads answer them.
TEST(NorvaneChipTest, RegistersHoldTheChipsInputsOnly)
{
    // Both catalog names go through MakeSimChip, and the cast asserts that each one yields a
    // SwitchDetectChip, so the same register checks run against both entries.
    for (const char* name : {"norvane", "morvell"}) {
        SCOPED_TRACE(name);
        std::shared_ptr<SimChipModel> model = MakeSimChip(QLatin1String(name));
        auto* chip = dynamic_cast<SwitchDetectChip*>(model.get());
        ASSERT_NE(chip, nullptr);
        const std::pair<std::uint8_t, std::uint32_t> held[] = {
            {0x07, 0x3FFF}, {0x05, 0xFF},     {0x37, 0x3FFF}, {0x35, 0xFF},     {0x03, 0x3FFF},
            {0x0D, 0x3FFFF}, {0x0B, 0xFFFFFF}, {0x09, 0xFFFFFF}, {0x1F, 0xFFFFFF}, {0x3B, 0xFFFFFF},
        };
        for (auto [writeByte, mask] : held) {
            EXPECT_EQ(chip->Transfer((std::uint32_t(writeByte) << 24) | 0xFFFFFF), mask) << int(writeByte);
            EXPECT_EQ(chip->Transfer(std::uint32_t(writeByte - 1) << 24), mask) << int(writeByte);
        }
        // The direct setter is masked like a wire write: 0xFFFFFF stored at index 0x03 keeps only
        // 0x3FFF.
        chip->SetRegister(0x03, 0xFFFFFF);
        EXPECT_EQ(chip->Register(0x03), 0x3FFFu);
        // Test mode and fuses work as in the first revision.
        for (std::uint32_t w : {0x814D8A2Fu, 0x8119C6E3u, 0x817B0352u})
            chip->Transfer(w);
        // The three words are sent in order and their answers ignored; only after all three does
        // 0x80000000 answer 1.
        EXPECT_EQ(chip->Transfer(0x80000000), 1u);
        for (std::uint32_t w : {0xCF000038u, 0xD5000002u, 0xD3000015u, 0xCF00003Du})
            chip->Transfer(w);
        // After the four words, the read word answers 0x15, the data byte carried by 0xD3000015.
        EXPECT_EQ(chip->Transfer(0xC4000000), 0x15u);
    }
}

// The views against the chip: the host callback hands each word to the chip; its answer comes
// back at once, or only after the view's next words have gone out.
class NorvaneChipViewsTest : public ModuleFixture
{
protected:
    // The test calls SetUp again on every pass, so each call rebuilds the chip, empties owed and
    // replaces the callback. holdReplies and current are left for the test to set.
    void SetUp() override
    {
        ModuleFixture::SetUp();
        chip = std::make_shared<SwitchDetectChip>(SwitchDetectChip::Profile::SecondRevision());
        owed.clear();
        // Every word reaches the chip at once and in send order, so the chip never lags the view.
        // Only the reply varies: it is queued when holdReplies is set, handed to current
        // otherwise, or dropped when no view is current.
        FakeHost::SetOnWord([this](std::uint32_t word) {
            const std::uint32_t reply = chip->Transfer(word);
            if (holdReplies)
                owed.push_back(reply);
            else if (current)
                DeliverReply(current, reply);
        });
    }
    // Replays queued replies in send order to current, then empties the queue; when replies are
    // not held the queue is already empty.
    void deliverOwed()
    {
        for (std::uint32_t reply : owed)
            DeliverReply(current, reply);
        owed.clear();
    }

    std::shared_ptr<SwitchDetectChip> chip;
    std::vector<std::uint32_t> owed;
    bool holdReplies = false;
    // Points at the open view only while it lives; the test clears it before the view is
    // destroyed, so the callback never delivers to a freed view.
    QObject* current = nullptr;
};

TEST_F(NorvaneChipViewsTest, EveryWritableRegisterReadsBackWhatWasWritten)
{
    for (const Build& build : Builds()) {
        for (bool late : {false, true}) {
            SCOPED_TRACE(std::string(build.device) + (late ? ", replies after the read" : ", replies at once"));
            SetUp();
            holdReplies = late;
            int roundTrips = 0;
            for (const QString& group : MappedGroups()) {
                auto view = OpenView(build, group);
                current = view.get();
                for (int r = 0; r < view->Model().RegisterCount(); ++r) {
                    const RegisterSpec& reg = view->Model().Spec().regs[r];
                    // Only registers with both Read and Write buttons and no write prefix take
                    // part in the round trip.
                    if (!(reg.buttons & ReadButton) || !(reg.buttons & WriteButton) || !reg.writePrefix.empty())
                        continue;
                    SCOPED_TRACE(group.toStdString() + " / " + reg.title.toStdString());
                    // Collects the bits that have a cell, so the pattern touches only shown bits.
                    // For cells 0 to 7, shown is 0xFF and pattern is 0xA5C3E1 & 0xFF = 0xE1.
                    std::uint32_t shown = 0;
                    for (int bit = 0; bit < reg.Width(); ++bit)
                        if (view->Cell(r, bit))
                            shown |= 1u << bit;
                    const std::uint32_t pattern = 0xA5C3E1u & shown;
                    ViewDriver::ClickCellsTo(view.get(), r, pattern);
                    Act(view.get(), (reg.key + QStringLiteral(".Write")).toStdString());
                    // The cells are flipped to the complement (0xE1 becomes 0x1E) before Read, so
                    // matching cells prove Read repainted them from the chip.
                    ViewDriver::ClickCellsTo(view.get(), r, ~pattern & shown);
                    Act(view.get(), (reg.key + QStringLiteral(".Read")).toStdString());
                    deliverOwed();
                    // The chip register index is the read byte halved.
                    EXPECT_EQ(chip->Register(reg.readByte / 2), pattern);
                    EXPECT_EQ(ViewDriver::ShownCells(view.get(), r), pattern);
                    ++roundTrips;
                }
                current = nullptr;
            }
            // Bit pairs, configuration, AMUX, LPM, three wetting registers, TM1-7, TM8-13, fuse control.
            EXPECT_EQ(roundTrips, 9 * 2 + 1 + 1 + 1 + 3 + 7 + 6 + 5);
        }
    }
}

} // namespace
