// The tables are written in the run notation of the chip's documentation (LabelRuns), so each
// row can be checked line by line against it.

#include "PallixTables.h"

#include <QStringList>

using microcode::RegisterFormSpec;
using microcode::RegisterRows;

namespace {
// Path set as the fourth field of the two test rows in MainRows; PallixBuild gives the same path
// as its testMarker.
const QString kTestMarker = QStringLiteral("C:\\PallixTM.txt");

// Fills the fields shared by the four Pallix register forms. Only form id, caption, first cell id
// and row function vary; the combo, address and clear ids are 1017, 1039 and 1074 on every form.
// The rows are kept as a function pointer, so a table is built only when that function is called,
// and each call builds a new one.
RegisterFormSpec form(int formId, const char* caption, int firstCellId, RegisterRows (*rows)())
{
    // Fields not set here keep their defaults; ChanConfigForm sets registerLabel and
    // channelRadioIds itself after this returns.
    RegisterFormSpec spec;
    spec.formId = formId;
    spec.caption = QString::fromLatin1(caption);
    spec.firstCellId = firstCellId;
    spec.comboId = 1017;
    spec.addressId = 1039;
    spec.clearId = 1074;
    spec.rows = rows;
    return spec;
}
} // namespace

namespace pallix {

// Twenty rows, one per address from 0x100 to 0x113 with no gap, the 20 words of PallixBuild's
// channelFile. Each label lists runs separated by '; ', a bit or bit range followed by its name,
// and a '{a..b}' in a name has as many numbers as its range has bits. 'as entry N' names the row
// at zero-based position N of this list; here each such N is the matching uc0 row: 1 ctrl reg uc0,
// 5 status reg uc0, 10 uc0 entry point, 15 uc0 irq status.
RegisterRows ChannelRows()
{
    return {
        {"flash enable", 0x100, "0 checksum failure; 1 checksum irq en; 2 x; 3 en dual/uc; 4 pre flash enable; 5 flash enable; 6 checksum disable; 7-15 x"},
        {"ctrl reg uc0", 0x101, "0-7 Control Reg/Bit {0..7}; 8-15 Control Reg Shared/Bit {0..7}"},
        {"ctrl reg uc1", 0x102, "as entry 1"},
        {"start config reg - part 1", 0x103, "0-7 start{1..8} sens/uc0; 8-15 start{1..8} sens/uc1"},
        {"start config reg - part 2", 0x104, "0 smart start/uc0; 1 smart start/uc1; 2-15 x"},
        {"status reg uc0", 0x105, "0-15 status register Bit {0..15}"},
        {"status reg uc1", 0x106, "as entry 5"},
        {"code width", 0x107, "0-9 code width/bit {0..9}; 10-15 x"},
        {"checksum h", 0x108, "0-15 checksum high/bit {0..15}"},
        {"checksum l", 0x109, "0-15 checksum low/bit {0..15}"},
        {"uc0 entry point", 0x10A, "0-9 entry point address bit {0..9}; 10-15 x"},
        {"uc1 entry point", 0x10B, "as entry 10"},
        {"diag routine addr", 0x10C, "0-5 diag routine addr uc0 bit {0..5}; 6-11 diag routine addr uc1 bit {0..5}; 12-15 x"},
        {"driver disabled routine addr", 0x10D, "0-5 driver routine addr uc0 bit {0..5}; 6-11 driver routine addr uc1 bit {0..5}; 12-15 x"},
        {"sw interrupt routine addr", 0x10E, "0-5 sw int addr/uc0/bit {0..5}; 6-11 sw int addr/uc1/bit {0..5}; 12 sw-irq rising edge start uc0; 13 sw-irq falling edge start uc0; 14 sw-irq rising edge start uc1; 15 sw-irq falling edge start uc1"},
        {"uc0 irq status", 0x10F, "0-9 iret address bit {0..9}; 10-12 irq/source/bit {0..2}; 13 interrupt routine in progress; 14-15 x"},
        {"uc1 irq status", 0x110, "as entry 15"},
        {"counter34 prescaler", 0x111, "0-3 counter 3 period uc0/bit {0..3}; 4-7 counter 4 period uc0/bit {0..3}; 8-11 counter 3 period uc1/bit {0..3}; 12-15 counter 4 period uc1/bit {0..3}"},
        {"dac rxtx cr config", 0x112, "0 CR shared uc0; 1 CR shared uc1; 2 oc dac/sel/uc0; 3 oc dac/sel/uc1; 4 dac56/sel/uc0; 5 dac56/sel/uc1; 6-7 x; 8-10 rxtx/link sel/uc0; 11-13 rxtx/link sel/uc1; 14-15 x"},
        {"unlock word", 0x113, "0-15 unlock word/Bit {0..15}"},
    };
}

// Addresses run from 0x1A0 to 0x1B7 without a gap (24 rows), then 0x1BD, 0x1BD again, 0x1BE and
// 0x3FF, 28 rows in all. Only the two test rows carry a fourth field, kTestMarker; the others
// leave it out.
RegisterRows MainRows()
{
    return {
        {"Clock Prescaler", 0x1A0, "0-5 ck_per; 6-15 x"},
        {"Flags Direction", 0x1A1, "0-15 flag/dir/{0..15}"},
        {"Flags Polarity", 0x1A2, "0-15 flag/pol/{0..15}"},
        {"Flags Source", 0x1A3, "0-15 flag/src/{0..15}"},
        {"Offset Compensation Prescaler", 0x1A4, "0-7 ck/ofscmp/per; 8-15 x"},
        {"Driver Config Part 1", 0x1A5, "0 Irq/uc/en; 1 Irq/uc0/ch1/en; 2 Irq/uc1/ch1/en; 3 Irq/uc0/ch2/en; 4 Irq/uc1/ch2/en; 5 Irq/uc0/ch3/en; 6 Irq/uc1/ch3/en; 7 Iret/en; 8 Vccp/irq/en; 9 Vcc5/irq/en; 10 Vboost/irq/en; 11 Drv/en/irq/en; 12 Over/temp/irq/en; 13-15 x"},
        {"Driver Config Part 2", 0x1A6, "0 Vboost/disable/en; 1 Vboost/mon/en; 2-14 x; 15 vccp/ext en"},
        {"PLL Config", 0x1A7, "0 PLL factor; 1 PLL spread disable; 2-15 x"},
        {"Backup Clock Status", 0x1A8, "0 loss/of/clock; 1 switch/to/clock/pin; 2 uc/irq/en; 3 uc0/ch1/irq/en; 4 uc1/ch1/irq/en; 5 uc0/ch2/irq/en; 6 uc1/ch2/irq/en; 7 uc0/ch3/irq/en; 8 uc1/ch3/irq/en; 9-13 x; 14 cksys missing disable driver; 15 Timing violation"},
        {"SPI Config", 0x1A9, "0-4 watchdog; 5 irq/en; 6 protocol mode; 7 MISO slewrate; 8-15 x"},
        {"Trace Start", 0x1AA, "0-9 start address; 10-15 x"},
        {"Trace Stop", 0x1AB, "0-9 stop address; 10-15 x"},
        {"Trace Config", 0x1AC, "0-7 Post trigger length; 8-10 uc/select; 11-14 x; 15 Trace enable"},
        {"Device Lock", 0x1AD, "0 Dev lock; 1-3 Dram{1..3} private area lock; 4-15 x"},
        {"Reset Behaviour", 0x1AE, "0 diag/uc0/ch1/RB; 1 diag/uc1/ch1/RB; 2 diag/uc0/ch2/RB; 3 diag/uc1/ch2/RB; 4 diag/uc0/ch3/RB; 5 diag/uc1/ch3/RB; 6-7 x; 8 SR/uc0/ch1/RB; 9 SR/uc1/ch1/RB; 10 SR/uc0/ch2/RB; 11 SR/uc1/ch2/RB; 12 SR/uc0/ch3/RB; 13 SR/uc1/ch3/RB; 14 x; 15 Driver enable/RB"},
        {"Device Unlock", 0x1AF, "0-15 Unlock Password"},
        {"Global Reset Register 1", 0x1B0, "0-15 Global Reset Code 1"},
        {"Global Reset Register 2", 0x1B1, "0-15 Global Reset Code 2"},
        {"Driver Status", 0x1B2, "0 Uv/vccp; 1 Uv/vcc5; 2 Uv/boost; 3 Over/temp; 4 DrvEn/value; 5 DrvEn/latch; 6 cksys missing; 7-15 x"},
        {"SPI Error Code", 0x1B3, "0 word/error; 1 frame/error; 2 cksys/missing; 3-15 x"},
        {"Interrupt Register Part 1", 0x1B4, "0 halt/uc0/ch1; 1 halt/uc1/ch1; 2 halt/uc0/ch2; 3 halt/uc1/ch2; 4 halt/uc0/ch3; 5 halt/uc1/ch3; 6-7 x; 8 irq/uc0/ch1; 9 irq/uc1/ch1; 10 irq/uc0/ch2; 11 irq/uc1/ch2; 12 irq/uc0/ch3; 13 irq/uc1/ch3; 14-15 x"},
        {"Interrupt Register Part 2", 0x1B5, "0-7 x; 8 drv/irq; 9 SPI/irq; 10 cksys missing; 11-13 checksum ch{1..3}; 14-15 x"},
        {"Identifier Revision", 0x1B6, "0-3 Sw/id; 4-7 Mask/id; 8-15 Device/id"},
        {"Reset Source", 0x1B7, "0 resetb; 1 Po/resetb; 2 Spi/reset; 3-15 x"},
        // Bit 8 names the field; the other bits draw an arrow across the row to it.
        {"BIST Interface", 0x1BD, "0 /---------->; 1-7 /------------; 8 BIST activation password; 9-14 /------------; 15 /<----------"},
        // The chip's documentation gives this test register the address of "BIST Interface".
        {"Test Reg1", 0x1BD, "0-15 Test reg/1", kTestMarker},
        {"Test Reg2", 0x1BE, "0 JTAG/mode; 1 SCAN/mode; 2 Test/mode; 3-15 x", kTestMarker},
        {"Selection Register", 0x3FF, "0-2 CRAM/ch{1..3}/select; 3-7 x; 8 common page select; 9-15 x"},
    };
}

// Seventy-three rows, one per address from 0x154 to 0x19C (0x19C - 0x154 + 1 = 73), the count
// PallixBuild uses for both ioFile and ioVariantFile, and no row here carries a marker. The 'as
// entry' rows copy by zero-based position: each fbk_sens part 1 copies entry 0 and each part 2
// entry 1. The uc0 out_acc rows copy entry 12 and the uc1 rows entry 13, since those labels name
// the uc but not the channel.
RegisterRows IoRows()
{
    return {
        {"fbk_sens_uc0_ch1 part 1", 0x154, "0-6 Hs{1..7}/Vds/sens; 7 x; 8-14 Hs{1..7}/Vsrc/sens; 15 x"},
        {"fbk_sens_uc0_ch1 part 2", 0x155, "0-7 Ls{1..8}/Vds/sens; 8-15 x"},
        {"fbk_sens_uc1_ch1 part 1", 0x156, "as entry 0"},
        {"fbk_sens_uc1_ch1 part 2", 0x157, "as entry 1"},
        {"fbk_sens_uc0_ch2 part 1", 0x158, "as entry 0"},
        {"fbk_sens_uc0_ch2 part 2", 0x159, "as entry 1"},
        {"fbk_sens_uc1_ch2 part 1", 0x15A, "as entry 0"},
        {"fbk_sens_uc1_ch2 part 2", 0x15B, "as entry 1"},
        {"fbk_sens_uc0_ch3 part 1", 0x15C, "as entry 0"},
        {"fbk_sens_uc0_ch3 part 2", 0x15D, "as entry 1"},
        {"fbk_sens_uc1_ch3 part 1", 0x15E, "as entry 0"},
        {"fbk_sens_uc1_ch3 part 2", 0x15F, "as entry 1"},
        {"out_acc_uc0_ch1", 0x160, "0-6 Acc/uc0/hs{1..7}; 7 x; 8-15 Acc/uc0/ls{1..8}"},
        {"out_acc_uc1_ch1", 0x161, "0-6 Acc/uc1/hs{1..7}; 7 x; 8-15 Acc/uc1/ls{1..8}"},
        {"out_acc_uc0_ch2", 0x162, "as entry 12"},
        {"out_acc_uc1_ch2", 0x163, "as entry 13"},
        {"out_acc_uc0_ch3", 0x164, "as entry 12"},
        {"out_acc_uc1_ch3", 0x165, "as entry 13"},
        {"cur_block_access part 1", 0x166, "0-3 acc/uc0/ch1/curr{1..4}; 4 acc/uc0/ch1/curr5L; 5 acc/uc0/ch1/curr5HN; 6 acc/uc0/ch1/curr6L; 7 acc/uc0/ch1/curr6HN; 8-11 acc/uc1/ch1/curr{1..4}; 12 acc/uc1/ch1/curr5L; 13 acc/uc1/ch1/curr5HN; 14 acc/uc1/ch1/curr6L; 15 acc/uc1/ch1/curr6HN"},
        {"cur_block_access part 2", 0x167, "0-3 acc/uc0/ch2/curr{1..4}; 4 acc/uc0/ch2/curr5L; 5 acc/uc0/ch2/curr5HN; 6 acc/uc0/ch2/curr6L; 7 acc/uc0/ch2/curr6HN; 8-11 acc/uc1/ch2/curr{1..4}; 12 acc/uc1/ch2/curr5L; 13 acc/uc1/ch2/curr5HN; 14 acc/uc1/ch2/curr6L; 15 acc/uc1/ch2/curr6HN"},
        {"cur_block_access part 3", 0x168, "0-3 acc/uc0/ch3/curr{1..4}; 4 acc/uc0/ch3/curr5L; 5 acc/uc0/ch3/curr5HN; 6 acc/uc0/ch3/curr6L; 7 acc/uc0/ch3/curr6HN; 8-11 acc/uc1/ch3/curr{1..4}; 12 acc/uc1/ch3/curr5L; 13 acc/uc1/ch3/curr5HN; 14 acc/uc1/ch3/curr6L; 15 acc/uc1/ch3/curr6HN"},
        {"fw_link", 0x169, "0-6 Ls{1..7}/link/en; 7 x; 8 Hs7/link/en; 9-10 x; 11-14 Flag{0..3}/link/en; 15 x"},
        {"fw_ext_req", 0x16A, "0-6 Hs{1..7}/fw/en; 7-15 x"},
        {"vds_thresholds_hs, part 1", 0x16B, "0-3 Vds/thr/Hs1; 4-7 Vds/thr/Hs2; 8-11 Vds/thr/Hs3; 12-15 Vds/thr/Hs4"},
        {"vds_thresholds_hs, part 2", 0x16C, "0-3 Vds/thr/Hs5; 4-7 Vds/thr/Hs6; 8-11 Vds/thr/Hs7; 12-15 x"},
        {"vsrc_thresholds_hs, part 1", 0x16D, "0-3 Vsrc/thr/Hs1; 4-7 Vsrc/thr/Hs2; 8-11 Vsrc/thr/Hs3; 12-15 Vsrc/thr/Hs4"},
        {"vsrc_thresholds_hs, part 2", 0x16E, "0-3 Vsrc/thr/Hs5; 4-7 Vsrc/thr/Hs6; 8-11 Vsrc/thr/Hs7; 12-15 x"},
        {"vds_threshold_ls_1", 0x16F, "0-3 Vds/thr/Ls1; 4-7 Vds/thr/Ls2; 8-11 Vds/thr/Ls3; 12-15 Vds/thr/Ls4"},
        {"vds_threshold_ls_2", 0x170, "0-3 Vds/thr/Ls5; 4-7 Vds/thr/Ls6; 8-11 Vds/thr/Ls7; 12-15 Vds/thr/Ls8"},
        {"hs_slewrate", 0x171, "0-1 slewrate/hs1; 2-3 slewrate/hs2; 4-5 slewrate/hs3; 6-7 slewrate/hs4; 8-9 slewrate/hs5; 10-11 slewrate/hs6; 12-13 slewrate/hs7; 14-15 x"},
        {"ls_slewrate, part1", 0x172, "0-1 slewrate/ls1; 2-3 slewrate/ls2; 4-5 slewrate/ls3; 6-7 slewrate/ls4; 8-9 slewrate/ls5; 10-11 slewrate/ls6; 12-15 x"},
        {"ls_slewrate, part2", 0x173, "0-1 slewrate/ls7/falling; 2-3 slewrate/ls7/rising; 4-5 slewrate/ls8/falling; 6-7 slewrate/ls8/rising; 8-15 x"},
        {"offset_compensation12", 0x174, "0-4 offset cur1; 5 sign offset cur1; 6-7 x; 8-12 offset cur2; 13 sign offset cur2; 14-15 x"},
        {"offset_compensation34", 0x175, "0-4 offset cur3; 5 sign offset cur3; 6-7 x; 8-12 offset cur4; 13 sign offset cur4; 14-15 x"},
        {"offset_compensation56", 0x176, "0-4 offset cur5; 5 sign offset cur5; 6-7 x; 8-12 offset cur6; 13 sign offset cur6; 14-15 x"},
        {"adc12_result", 0x177, "0-7 conv/1/value; 8-15 conv/2/value"},
        {"adc34_result", 0x178, "0-7 conv/3/value; 8-15 conv/4/value"},
        {"adc56_result", 0x179, "0-7 conv/5/value; 8-15 conv/6/value"},
        {"current_filter12", 0x17A, "0-4 Filter/length/1; 5-6 x; 7 Filter/type/1; 8-12 Filter/length/2; 13-14 x; 15 Filter/type/2"},
        {"current_filter34", 0x17B, "0-4 Filter/length/3; 5-6 x; 7 Filter/type/3; 8-12 Filter/length/4; 13-14 x; 15 Filter/type/4"},
        {"current_filter5l5h", 0x17C, "0-4 Filter/length/5L; 5-6 x; 7 Filter/type/5L; 8-12 Filter/length/5H; 13-14 x; 15 Filter/type/5H"},
        {"current_filter6l6h", 0x17D, "0-4 Filter/length/6L; 5-6 x; 7 Filter/type/6L; 8-12 Filter/length/6H; 13-14 x; 15 Filter/type/6H"},
        {"current_filter5neg6neg", 0x17E, "0-4 Filter/length/5Neg; 5-6 x; 7 Filter/type/5Neg; 8-12 Filter/length/6Neg; 13-14 x; 15 Filter/type/6Neg"},
        {"boost_dac", 0x17F, "0-7 boost threshold; 8-15 x"},
        {"boost_dac_access", 0x180, "0 uc0/ch1/acc; 1 uc1/ch1/acc; 2 uc0/ch2/acc; 3 uc1/ch2/acc; 4 uc0/ch3/acc; 5 uc1/ch3/acc; 6-15 x"},
        {"boost_filter", 0x181, "0-11 Boost/fbk/filter; 12 filter/type; 13-15 x"},
        {"vds7_dcdc_config", 0x182, "0-7 vds7/dcdc/timeout; 8 vds7/to/en; 9 Cur/dcdc7/fbk/sel; 10 ls7/vds/hispeed/en; 11-13 x; 14-15 dcdc7/mode"},
        {"vds8_dcdc_config", 0x183, "0-7 vds8/dcdc/timeout; 8 vds8/to/en; 9 Cur/dcdc8/fbk/sel; 10 ls8/vds/hispeed/en; 11-13 x; 14-15 dcdc8/mode"},
        {"batt_result", 0x184, "0-5 batt/result; 6-15 x"},
        {"dac12_value", 0x185, "0-7 DAC/1/value; 8-15 DAC/2/value"},
        {"dac34_value", 0x186, "0-7 DAC/3/value; 8-15 DAC/4/value"},
        {"dac5l5h_value", 0x187, "0-7 DAC/5L/value; 8-15 DAC/5H/value"},
        {"dac5neg_value", 0x188, "0-3 DAC/5Neg/value; 4-7 X; 8-15 x"},
        {"dac6l6h_value", 0x189, "0-7 DAC/6L/value; 8-15 DAC/6H/value"},
        {"dac6neg_value", 0x18A, "0-3 DAC/6Neg/value; 4-15 x"},
        {"bias_config, part 1", 0x18B, "0-6 hs{1..7}/en/pu; 7-8 x; 9 hs2/en/s_pu; 10 x; 11 hs4/en/s_pu; 12-15 x"},
        {"bias_config, part 2", 0x18C, "0-7 ls{1..8}/en/pd; 8-15 x"},
        {"bootstrap_charged", 0x18D, "0-6 hs{1..7}/bs/charged; 7 x; 8-14 hs{1..7}/src/1V; 15 x"},
        {"bootstrap_timer", 0x18E, "0-9 x; 10-15 bootstrap/init/timer"},
        {"hs1_ls_act", 0x18F, "0-7 hs1/ls{1..8}/act; 8-14 x; 15 hs1/ls act/dis"},
        {"hs2_ls_act", 0x190, "0-7 hs2/ls{1..8}/act; 8-14 x; 15 hs2/ls act/dis"},
        {"hs3_ls_act", 0x191, "0-7 hs3/ls{1..8}/act; 8-14 x; 15 hs3/ls act/dis"},
        {"hs4_ls_act", 0x192, "0-7 hs4/ls{1..8}/act; 8-14 x; 15 hs4/ls act/dis"},
        {"hs5_ls_act", 0x193, "0-7 hs5/ls{1..8}/act; 8-14 x; 15 hs5/ls act/dis"},
        {"hs6_ls_act", 0x194, "0-7 hs6/ls{1..8}/act; 8-14 x; 15 hs6/ls act/dis"},
        {"hs7_ls_act", 0x195, "0-7 hs7/ls{1..8}/act; 8-14 x; 15 hs7/ls act/dis"},
        {"dac_settling_time", 0x196, "0-5 dac/settling/time; 6-15 x"},
        {"oa_out1_config", 0x197, "0 oa1/en; 1-2 oa1/gain; 3-5 oa_sel1; 6 oa1/g1; 7-15 x"},
        {"oa_out2_config", 0x198, "0 oa2/en; 1-2 oa2/gain; 3-5 oa_sel2; 6 oa2/g1; 7-15 x"},
        {"oa_out3_config", 0x199, "0 oa3/en; 1-2 oa3/gain; 3-5 oa_sel3; 6 oa3/g1; 7-15 x"},
        {"meas_func1", 0x19A, "0-2 oa_cur; 3 x; 4-6 s_hs_sel; 7 x; 8-11 d_ls_sel; 12-13 x; 14 cur_volt; 15 volt_pol"},
        {"meas_func2", 0x19B, "0-2 volt_att; 3-6 fc_hp1/_sel; 7-9 gain_hp1/_sel; 10-13 fc_hp2/_sel; 14 offset/_hp1_sel; 15 offset/_hp2_sel"},
        {"meas_func3", 0x19C, "0-5 dac_fb/_sel; 6-7 x; 8-9 fc_lp_sel; 10-15 x"},
    };
}

// Builds the 64 diagnosis rows for 0x1C0 to 0x1FF in loops rather than as a literal list: three
// rows per LS output, three per HS output, three per uc and channel pair of error tables, and one
// option row. Labels come from eight shared strings, so changing one set changes every row that
// uses it.
RegisterRows DiagRows()
{
    // Bit label sets of the four families.
    const QString set1 = QStringLiteral("0-6 Disable/window; 7-12 Filter/length; 13 Filter/type; 14-15 X");
    const QString set2 = QStringLiteral("0-3 Error table; 4-15 X");
    const QString set3 = QStringLiteral("0 inv; 1-5 output routing; 6-14 X; 15 LS ovr");
    const QString set4 = QStringLiteral("0-3 Error table/vds; 4-7 Error table/src; 8-15 X");
    const QString set5 = QStringLiteral("0 inv; 1-5 output routing; 6-10 dead/time; 11-13 X; 14 HS/Vds/ref; 15 HS/ovr");
    // set6 gives three bits to each of Hs1 to Hs5 with bit = 3 * (h - 1): Hs1 takes 0, 1 and 2 and
    // Hs5 takes 12, 13 and 14, leaving bit 15 for the X run added after the loop.
    QStringList runs6;
    for (int h = 1; h <= 5; ++h) {
        const int bit = 3 * (h - 1);
        runs6 << QStringLiteral("%1 Vds/Hs%2").arg(bit).arg(h) << QStringLiteral("%1 Vsrc/Hs%2").arg(bit + 1).arg(h)
              << QStringLiteral("%1 cmd/Hs%2").arg(bit + 2).arg(h);
    }
    runs6 << QStringLiteral("15 X");
    // Joined with '; ' into the same run notation as the literal sets: '0 Vds/Hs1; 1 Vsrc/Hs1; 2
    // cmd/Hs1; 3 Vds/Hs2; ... 15 X'.
    const QString set6 = runs6.join(QStringLiteral("; "));
    // Hs6 and Hs7 take three bits each in the order set6 uses, written out, with the cksys missing
    // bit at 15.
    const QString set7 = QStringLiteral("0 Vds/Hs6; 1 Vsrc/Hs6; 2 cmd/Hs6; 3 Vds/Hs7; 4 Vsrc/Hs7; 5 cmd/Hs7; 6-14 X; 15 cksys missing");
    QStringList runs8;
    for (int l = 1; l <= 8; ++l) {
        // Two bits per LS output: Ls1 takes 0 and 1 and Ls8 takes 14 and 15, so set8 fills all 16
        // bits and needs no filler run.
        const int bit = 2 * (l - 1);
        runs8 << QStringLiteral("%1 Vds/Ls%2").arg(bit).arg(l) << QStringLiteral("%1 cmd/Ls%2").arg(bit + 1).arg(l);
    }
    const QString set8 = runs8.join(QStringLiteral("; "));

    // The loops below push rows in ascending address order, each block starting where the last
    // ended.
    RegisterRows rows;
    // Eight LS outputs at three consecutive addresses each: n = 1 starts at 0x1C0 and n = 8 takes
    // 0x1D5 to 0x1D7. Config2 uses set2 and the output config set3.
    for (int n = 1; n <= 8; ++n) {
        const int at = 0x1C0 + 3 * (n - 1);
        rows.push_back({QStringLiteral("ls%1_diag_config1").arg(n), at, set1});
        rows.push_back({QStringLiteral("ls%1_diag_config2").arg(n), at + 1, set2});
        rows.push_back({QStringLiteral("ls%1_output_config").arg(n), at + 2, set3});
    }
    // Seven HS outputs start at 0x1D8, right after the last LS row, and n = 7 takes 0x1EA to
    // 0x1EC. They share set1 with the LS rows but use set4 and set5.
    for (int n = 1; n <= 7; ++n) {
        const int at = 0x1D8 + 3 * (n - 1);
        rows.push_back({QStringLiteral("hs%1_diag_config1").arg(n), at, set1});
        rows.push_back({QStringLiteral("hs%1_diag_config2").arg(n), at + 1, set4});
        rows.push_back({QStringLiteral("hs%1_output_config").arg(n), at + 2, set5});
    }
    for (int k = 1; k <= 3; ++k) {
        for (int u = 0; u <= 1; ++u) {
            // Channel k is the outer loop and uc u the inner, six addresses per channel and three
            // per uc: k = 1, u = 0 starts at 0x1ED, k = 1, u = 1 at 0x1F0, and k = 3, u = 1 at
            // 0x1FC, whose third row sits at 0x1FE.
            const int at = 0x1ED + 6 * (k - 1) + 3 * u;
            rows.push_back({QStringLiteral("err_uc%1ch%2_1").arg(u).arg(k), at, set6});
            rows.push_back({QStringLiteral("err_uc%1ch%2_2").arg(u).arg(k), at + 1, set7});
            rows.push_back({QStringLiteral("err_uc%1ch%2_3").arg(u).arg(k), at + 2, set8});
        }
    }
    // Closes the block at 0x1FF: 24 LS, 21 HS and 18 error rows plus this one make 64, the length
    // of PallixBuild's diagFile from 0x1C0.
    rows.push_back({QStringLiteral("diagnosis_option"), 0x1FF, QStringLiteral("0 Diag option; 1-15 X")});
    return rows;
}

// The only Pallix register form that sets registerLabel and radio ids: three ids, 1018 to 1020,
// the same count as PallixBuild's channels. Its first cell id is 1001, while the other three forms
// start at 1023.
RegisterFormSpec ChanConfigForm()
{
    RegisterFormSpec spec = form(701, "Channel Configuration", 1001, &ChannelRows);
    spec.registerLabel = true;
    spec.channelRadioIds = {1018, 1019, 1020};
    return spec;
}

// The main, I/O and diagnosis forms share first cell id 1023 and differ in form id, caption and
// row function; the ids 702 to 704 are the ones their view classes pass to CBaseView.
RegisterFormSpec MainConfigForm()
{
    return form(702, "Main Configuration", 1023, &MainRows);
}

RegisterFormSpec IoConfigForm()
{
    return form(703, "IO Configuration", 1023, &IoRows);
}

RegisterFormSpec DiagConfigForm()
{
    return form(704, "Diagnosis Configuration", 1023, &DiagRows);
}

// Twelve fields, each a caption and two control ids: three code RAMs, three data RAMs, the main
// registers, three channels, the I/O and the diagnosis registers. Only Data Ram 2 and Data Ram 3
// pass a fourth value, false; the others omit it.
microcode::MicroCodeFormSpec MicroCodeForm()
{
    microcode::MicroCodeFormSpec f;
    f.fields = {
        {QStringLiteral("Code Ram 1"), 1040, 1056},
        {QStringLiteral("Code Ram 2"), 1041, 1057},
        {QStringLiteral("Code Ram 3"), 1049, 1065},
        {QStringLiteral("Data Ram 1"), 1046, 1061},
        {QStringLiteral("Data Ram 2"), 1047, 1062, false},
        {QStringLiteral("Data Ram 3"), 1055, 1068, false},
        {QStringLiteral("Main Configuration Registers"), 1043, 1058},
        {QStringLiteral("Channel 1 Configuration Registers"), 1044, 1059},
        {QStringLiteral("Channel 2 Configuration Registers"), 1045, 1060},
        {QStringLiteral("Channel 3 Configuration Registers "), 1051, 1066},
        {QStringLiteral("IO Configuration Registers"), 1048, 1063},
        {QStringLiteral("Diagnosis Configuration Registers"), 1050, 1067},
    };
    // Ids of the form's buttons, status list and flash option, none of them equal to a field id
    // above.
    f.downloadAllId = 1042;
    f.saveId = 1052;
    f.loadId = 1053;
    f.statusListId = 1054;
    f.enableFlashId = 1064;
    f.enableFlashCaption = QStringLiteral("Enable Flash on All Channels");
    f.startPulseId = 1069;
    // Fifteen choices: Off first, then the numbers from 0.2 to 50 in ascending order.
    f.startPulseItems = {"Off", "0.2", "0.5", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "20", "50"};
    f.startPulseByText = true;
    // The resetb and drven lines each get separate high and low control ids.
    f.resetbHighId = 1077;
    f.resetbLowId = 1079;
    f.drvenHighId = 1080;
    f.drvenLowId = 1082;
    f.resetDownloadEnableId = 1076;
    return f;
}

// Three column ids and three radio ids, the same count as PallixBuild's data RAM files. The
// read-all button is captioned Read All, the text Istrel also sets on Quarrow's form.
microcode::DataRamFormSpec DataRamForm()
{
    microcode::DataRamFormSpec f;
    f.readAllId = 1070;
    f.readAllCaption = QStringLiteral("Read All");
    f.columnIds = {1072, 1078, 1081};
    f.radioIds = {1086, 1087, 1088};
    f.writeId = 1083;
    f.valueId = 1085;
    f.addressId = 1084;
    f.sendSequenceId = 1075;
    f.stopSequenceId = 1091;
    f.sequenceComboId = 1089;
    f.faultLedId = 1090;
    return f;
}

} // namespace pallix
