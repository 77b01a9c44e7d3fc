#pragma once

#include "CRegisterRowsView.h"

#include <QPointer>
#include <cstdint>

// The base of every view of this plug-in: the host link, the chip's 32-bit word and the
// read/write/"> Seq" pattern of the register-row engine. Created by itself it is the empty
// placeholder form.
class CDorrinBaseView : public CRegisterRowsView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinBaseView(QWidget* parent = nullptr);

    // One word through the host (32 entries, least significant bit first, code 32); its reply
    // is owed to it and shown nowhere. False when the host did not send it or Init never
    // succeeded. May be called from a worker thread.
    bool SendWord(std::uint32_t word);
    // The word's 32 entries with another code (254/255: the dongle's watchdog frames); the
    // host's result.
    bool SendCode(std::uint32_t word, WordCode code);

protected:
    CDorrinBaseView(const regrows::FormSpec& spec, QWidget* parent);

    bool SendFrame(std::uint32_t word) override;
    void OnShowWindow(bool show) override;
    void RecordStep(const QString& entry) override;

    QPointer<QWidget> m_hHostWnd;

private:
    bool Send(std::uint32_t word, WordCode code);
};
