#pragma once

#include "CBase24View.h"
#include "DaisyChain.h"

#include <array>
#include <cstdint>
#include <deque>

class QCheckBox;

namespace jorvane {
struct ChainRegister;
}

// The "Daisy Chain" group: 2, 3, 4 or 6 gate drivers in one chain. Each device reads or writes
// a register of its own; SEND clocks one frame per device in a single chained transfer, and
// the reply is painted into the rows of the devices that read. Reads are not repeated: the
// chip answers one frame late, so a second SEND shows the current data. The host knows this
// view by its class name (it reconnects some dongles for wide transfers before showing it).
class CJorvaneDaisyChainView : public CBase24View
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CJorvaneDaisyChainView(QWidget* parent = nullptr);

    enum Command { Send, SetAllToRead, SetAllToWrite, ClearAllBits, CopyDevice1, ExpandWindow };

    int ChainLength() const { return m_chainLength; }
    // The register list entry of device k (0-based), as the view applied it.
    std::uint32_t DeviceAddress(int device) const { return m_deviceAddress.at(std::size_t(device)); }

    void RunCommand(int command) override;
    void PaintReply() override;

protected:
    void OnInitialUpdate() override;

private:
    static regrows::FormSpec DaisyForm();
    static int RegisterField(int device) { return 2 * device; }
    static int OperationField(int device) { return 2 * device + 1; }
    static constexpr int kLengthField = 2 * jorvane::DaisyChain::kMaxDevices;

    void OnFieldChosen(int field, int position);
    // The register device k's list has selected; null when none.
    const jorvane::ChainRegister* SelectedRegister(int device) const;
    // A register list's selection takes effect on the device: cell names, cleared cells, word.
    void ApplySelection(int device);
    void SelectRegister(int device, int position);
    void SetOperation(int device, int operation);
    void SetChainLength(int length);
    void LinkToggled(bool checked);
    void SendToChain();
    void FitWindowToForm();

    // What a SEND asked of the chain, kept until its reply is painted.
    struct Transfer
    {
        std::uint64_t tag = 0;
        int length = 0;
        std::array<bool, jorvane::DaisyChain::kMaxDevices> reads{};
    };

    std::array<std::uint32_t, jorvane::DaisyChain::kMaxDevices> m_deviceAddress{};
    int m_chainLength = 3;
    std::deque<Transfer> m_transfers;
    std::uint64_t m_lastTag = 0;
    QCheckBox* m_linkAll = nullptr;
    QCheckBox* m_crcError = nullptr;
};
