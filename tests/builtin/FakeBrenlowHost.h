#pragma once

#include "BrenlowHost.h"
#include "FakeWire.h"
#include "WindowMessage.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

// Stands in for the program: records what the views ask of it and answers every written word
// like a chip with a register file would, posting the reply to the active view as the frame
// does (WM_SPI_DATA, 16 bits, one byte per bit).
class FakeBrenlowHost : public BrenlowHost
{
public:
    // Command byte + 0x10 writes the register that the command byte reads.
    std::array<std::uint8_t, 256> registers{};
    // High byte of every reply: stored by the view, never painted.
    std::uint8_t replyHighByte = 0xA5;

    int firmwareMajor = 5;
    SendResult result = SendResult::Sent;
    std::optional<bool> otherChip = false;

    int wordFormatCalls = 0;
    int wordLength = 32; // as a 32-bit plug-in view left it
    int spiType = 1;
    std::optional<bool> sendFailed;
    std::vector<std::uint16_t> words; // every word handed over, sent or not
    QPointer<QObject> replyTarget;

    void SetWordFormat16() override
    {
        ++wordFormatCalls;
        wordLength = 16;
        spiType = 0;
    }
    int FirmwareMajor() const override { return firmwareMajor; }
    SendResult SendWord16(const BitVector& bits) override
    {
        EXPECT_EQ(bits.size(), 16u);
        std::uint16_t word = 0;
        for (std::size_t i = 0; i < bits.size() && i < 16; ++i) {
            EXPECT_LE(bits[i], 1) << "element " << i;
            if (bits[i])
                word = static_cast<std::uint16_t>(word | (1u << i));
        }
        words.push_back(word);
        // Numbered as the transport numbers the words it writes.
        const std::uint64_t number = FakeWire::Send(result == SendResult::Sent);
        if (result == SendResult::Sent)
            answer(word, number);
        return result;
    }
    void SetSendFailed(bool failed) override { sendFailed = failed; }
    std::optional<bool> OtherChip() const override { return otherChip; }

private:
    // Writes (0x2_, 0x4_, 0x6_, 0xB_) store their data in the register read by the command byte
    // 0x10 lower; every reply carries the addressed register's value in its low byte.
    void answer(std::uint16_t word, std::uint64_t number)
    {
        const std::uint8_t command = static_cast<std::uint8_t>(word >> 8);
        const std::uint8_t kind = command & 0xF0;
        const bool write = kind == 0x20 || kind == 0x40 || kind == 0x60 || kind == 0xB0;
        const std::uint8_t addressed = write ? static_cast<std::uint8_t>(command - 0x10) : command;
        const std::uint8_t data = registers[addressed];
        if (write)
            registers[addressed] = static_cast<std::uint8_t>(word & 0xFF);
        const std::uint16_t reply = static_cast<std::uint16_t>((replyHighByte << 8) | data);
        if (replyTarget) {
            QByteArray bits(16, 0);
            for (int i = 0; i < 16; ++i)
                bits[i] = static_cast<char>((reply >> i) & 1);
            FakeWire::PostReply(replyTarget, number, 16, bits);
        }
    }
};

// Installs a fake host for the life of a scope.
class ScopedBrenlowHost
{
public:
    explicit ScopedBrenlowHost(BrenlowHost* host) { BrenlowHost::setInstance(host); }
    ~ScopedBrenlowHost() { BrenlowHost::setInstance(nullptr); }
    ScopedBrenlowHost(const ScopedBrenlowHost&) = delete;
    ScopedBrenlowHost& operator=(const ScopedBrenlowHost&) = delete;
};
